// The New Project dialog's state and the creation of a project on disk.
import { useSyncExternalStore } from 'react';
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { confirmWorkspaceSwitch } from '../documents/document-actions';
import { fileDocument, untitledId, type Document } from '../documents/document-model';
import { updateDocumentState } from '../documents/document-store';
import { getPreferences } from '../settings/preferences';
import { chooseFolderDialog } from '../shell/dialogs';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { serialiseManifest, type ProjectManifest } from './manifest-model';
import {
  newProjectManifest,
  newProjectPaths,
  normaliseParent,
  starterSource,
  validateNewProject,
  type NewProjectFields,
} from './new-project-model';
import { GITKEEP_FOLDERS, rememberProject } from './project-open';
import { adoptProject } from './project-store';

export interface NewProjectDialogState extends NewProjectFields {
  open: boolean;
  error: string;
  busy: boolean;
}

const closed: NewProjectDialogState = { open: false, name: '', parent: '', target: 'c64', empty: false, error: '', busy: false };
let state = closed;
const listeners = new Set<() => void>();
// The parent folder of the last project created since the program started.
let rememberedParent = '';

function set(patch: Partial<NewProjectDialogState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function getNewProjectDialog(): NewProjectDialogState {
  return state;
}

export function useNewProjectDialog(): NewProjectDialogState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => state,
    () => state,
  );
}

export function openNewProjectDialog(): void {
  set({
    open: true,
    name: 'Untitled Project',
    parent: rememberedParent || getPreferences().tools.projectsRoot,
    target: 'c64',
    empty: false,
    error: '',
    busy: false,
  });
}

export function closeNewProjectDialog(): void {
  set({ ...closed });
}

export function editNewProject(patch: Partial<NewProjectFields>): void {
  set(patch);
}

export async function browseForParent(): Promise<void> {
  try {
    const chosen = await chooseFolderDialog({ purpose: 'newProjectParent', defaultPath: state.parent || undefined, preferDefault: true });
    if (chosen) set({ parent: chosen });
  } catch (error) {
    set({ error: `Could not choose folder: ${errorText(error)}` });
  }
}

async function listing(manifestPath: string): Promise<string[] | null> {
  try {
    const files = await invoke<unknown>('list_project_files', { projectPath: manifestPath });
    return Array.isArray(files) ? files.filter((file): file is string => typeof file === 'string') : [];
  } catch {
    return null;
  }
}

// Why a project cannot be made there, or null: an existing project is never written over.
export async function existingProjectProblem(parent: string, name: string): Promise<string | null> {
  const { folder, manifestPath } = newProjectPaths(parent, name);
  const files = await listing(manifestPath);
  if (files === null || files.length === 0) return null;
  if (files.some((file) => file.toLowerCase() === `${name.toLowerCase()}.glimby`)) return `A project already exists at ${manifestPath}.`;
  return `The folder ${folder} already exists and is not empty. Choose another name or parent folder.`;
}

// "Create Project": validates, keeps the dialog open with the first problem, else closes it
// and creates the project.
export async function submitNewProject(): Promise<void> {
  if (state.busy) return;
  const invalid = validateNewProject(state, shellMode === 'desktop');
  if (invalid) {
    set({ error: invalid });
    return;
  }
  const name = state.name.trim();
  const { parent, target, empty } = state;
  if (shellMode === 'desktop') {
    set({ busy: true });
    const problem = await existingProjectProblem(parent, name);
    set({ busy: false });
    if (problem) {
      set({ error: problem });
      return;
    }
  }
  closeNewProjectDialog();
  await createProject(parent, name, target, empty);
}

// Writes the folders, the starter source and the manifest, then adopts the project.
// A failed write stops the creation and is reported; files already written stay.
export async function createProject(parent: string, name: string, target: string, empty: boolean): Promise<boolean> {
  if (!(await confirmWorkspaceSwitch('creating a new project'))) return false;
  const { folder, manifestPath, mainPath } = newProjectPaths(parent, name);
  const manifest = newProjectManifest(name, target, folder, empty);
  const manifestText = serialiseManifest(manifest);
  const source = empty ? '' : starterSource(target);
  if (shellMode !== 'desktop') {
    createInMemory({ ...manifest }, source, empty);
    return true;
  }
  const writes: [string, string][] = [
    empty ? [`${folder}/src/.gitkeep`, ''] : [mainPath, source],
    ...GITKEEP_FOLDERS.map((sub): [string, string] => [`${folder}/${sub}/.gitkeep`, '']),
    [manifestPath, manifestText],
  ];
  for (const [path, content] of writes) {
    try {
      await guardedWrite(() => invoke('save_source_file', { path, content }));
    } catch (error) {
      log('error', `Could not create project ${name}: ${path}: ${errorText(error)}`);
      return false;
    }
  }
  adoptProject(manifest, manifestPath, [], manifestText);
  const documents = empty ? [] : [fileDocument(mainPath, source, manifestPath)];
  updateDocumentState(() => ({ documents, activeId: documents[0]?.id ?? null, helpActive: false, pendingReveal: null }));
  rememberProject(manifestPath, name);
  rememberedParent = normaliseParent(parent);
  log('success', empty ? `Created empty project ${name}. Add a source file under src/ to build it.` : 'Created a new Untitled Project.');
  return true;
}

// The browser preview has no disk: the project lives in memory until the desktop app saves it.
function createInMemory(manifest: ProjectManifest, source: string, empty: boolean): void {
  delete manifest.folder;
  adoptProject(manifest, null);
  const documents: Document[] = empty ? [] : [{ id: untitledId('main.cbs'), path: null, name: 'main.cbs', content: source, savedContent: source }];
  updateDocumentState(() => ({ documents, activeId: documents[0]?.id ?? null, helpActive: false, pendingReveal: null }));
  log('success', empty ? `Created empty project ${manifest.name}. Add a source file under src/ to build it.` : 'Created a new Untitled Project.');
}

// For tests only.
export function forgetRememberedParent(): void {
  rememberedParent = '';
}
