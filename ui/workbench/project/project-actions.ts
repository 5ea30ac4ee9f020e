// What the user does to the open project besides opening it: save, rename, choose the active
// target and the run target, and keep the entry point valid after builds and deletes.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { askUser, askUserText } from '../documents/ask-user';
import { markSaved, writeDocumentFile } from '../documents/document-actions';
import { fileDocument, fileNameOf, samePath } from '../documents/document-model';
import { activeDocument, updateDocumentState } from '../documents/document-store';
import { searchEmulators } from '../build/tool-check';
import { getPreferences, setRecentProjects } from '../settings/preferences';
import { saveFileDialog } from '../shell/dialogs';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import {
  afterDeleteMessage,
  deletesEntryPoint,
  entryPointRepairMessage,
  mainAfterDelete,
  resolveEntryPoint,
  type EntryPoint,
} from './entry-point';
import { serialiseManifest, withActiveTarget, withFolderFill, withMain, withName, withoutTarget } from './manifest-model';
import { rememberProject, writeGitkeeps } from './project-open';
import { projectFolderOf, toAbsolutePath, toRelativePath } from './project-paths';
import { adoptProject, getProjectState, setProjectManifest, updateManifest, writeManifest } from './project-store';
import { renameRecent } from './recent-projects';
import { targetLabel } from './targets';

export const MAIN_SOURCE = 'src/main.cbs';

// "Space Race!" → "space-race.glimby"; nothing usable → "glimby-project.glimby".
export function suggestedManifestName(name: string): string {
  const stem = name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  return `${stem || 'glimby-project'}.glimby`;
}

async function listedFiles(projectPath: string): Promise<string[]> {
  try {
    const files = await invoke<unknown>('list_project_files', { projectPath });
    return Array.isArray(files) ? files.filter((file): file is string => typeof file === 'string') : [];
  } catch {
    // A folder that does not exist yet holds nothing.
    return [];
  }
}

// The first save of a project made in memory: the active document's text becomes
// src/main.cbs. Other open documents stay open, and an existing src/main.cbs is replaced
// only when the user agrees.
async function writeFirstMain(projectPath: string): Promise<void> {
  const mainPath = toAbsolutePath(projectPath, MAIN_SOURCE);
  const active = activeDocument();
  const exists = (await listedFiles(projectPath)).some((file) => file.toLowerCase() === MAIN_SOURCE);
  if (exists) {
    const question = active
      ? `${mainPath} already exists. Replace it with the text of ${active.name}?`
      : `${mainPath} already exists. Replace it with an empty file?`;
    if (!(await askUser(question, 'Replace'))) return;
  }
  const text = active?.content ?? '';
  await writeDocumentFile(mainPath, text);
  if (active && active.path === null) {
    markSaved(active.id, mainPath, text);
  } else {
    const saved = fileDocument(mainPath, text, projectPath);
    updateDocumentState((current) => ({
      documents: [...current.documents.filter((document) => !(document.path && samePath(document.path, mainPath))), saved],
      activeId: saved.id,
      helpActive: false,
    }));
  }
}

// Project ▸ Save. Documents are not saved by it, except the first save's src/main.cbs.
export async function saveProject(): Promise<void> {
  const { manifest, projectPath: current } = getProjectState();
  let projectPath = current;
  if (projectPath === null) {
    const root = getPreferences().tools.projectsRoot;
    const name = suggestedManifestName(manifest.name);
    projectPath = await saveFileDialog({
      purpose: 'saveProject',
      defaultPath: root ? `${root}/${name}` : name,
      filters: [{ name: 'Glimby project', extensions: ['glimby'] }],
    });
    if (!projectPath) {
      if (shellMode === 'preview') log('info', 'Save Project is available in the installed desktop application.');
      return;
    }
    if (!projectPath.toLowerCase().endsWith('.glimby')) projectPath += '.glimby';
  }
  try {
    if (current === null) {
      await writeFirstMain(projectPath);
      await writeGitkeeps(projectPath);
      setProjectManifest(withMain(getProjectState().manifest, MAIN_SOURCE));
    }
    const filled = withFolderFill(getProjectState().manifest, projectFolderOf(projectPath));
    if (current === null) {
      const text = serialiseManifest(filled);
      const path = projectPath;
      await guardedWrite(() => invoke('save_source_file', { path, content: text }));
      adoptProject(filled, projectPath, await listedFiles(projectPath), text);
    } else {
      setProjectManifest(filled);
      await writeManifest();
    }
  } catch (error) {
    log('error', `Could not save project: ${errorText(error)}`);
    return;
  }
  rememberProject(projectPath, getProjectState().manifest.name);
  log('success', `Saved project ${projectPath}`);
}

// Project ▸ Rename project…: the display name only; folder and file keep their names.
export async function renameProject(): Promise<void> {
  const { manifest, projectPath } = getProjectState();
  const answer = await askUserText('Rename project', manifest.name);
  const name = answer?.trim() ?? '';
  if (name === '' || name === manifest.name) return;
  if (projectPath !== null) {
    setRecentProjects(renameRecent(getPreferences().recentProjects, projectPath, name));
    if (!(await updateManifest((current) => withName(current, name), 'Could not save project rename'))) return;
  } else {
    setProjectManifest(withName(manifest, name));
  }
  log('success', `Renamed project to ${name}`);
}

// From the Target menu.
export async function setActiveTarget(id: string): Promise<void> {
  const { manifest, projectPath } = getProjectState();
  const next = withActiveTarget(manifest, id);
  void searchEmulators(getPreferences().tools);
  if (next === manifest) return;
  if (projectPath === null) {
    setProjectManifest(next);
    return;
  }
  if (await updateManifest(() => next, 'Could not save build target')) log('info', `Build target set to ${targetLabel(id)}.`);
}

// From the Target menu's remove buttons. The last target cannot go.
export async function removeTarget(id: string): Promise<void> {
  const { manifest, projectPath } = getProjectState();
  const next = withoutTarget(manifest, id);
  if (next === manifest) return;
  const switched = next.target !== manifest.target;
  if (switched) void searchEmulators(getPreferences().tools);
  const message = `Removed ${targetLabel(id)} from the project's targets.${switched ? ` Build target set to ${targetLabel(next.target)}.` : ''}`;
  if (projectPath === null) {
    setProjectManifest(next);
    log('info', message);
    return;
  }
  if (await updateManifest(() => next, 'Could not remove the build target')) log('info', message);
}

// From the explorer's run button and the Startup file choice.
export async function setRunTarget(absolutePath: string): Promise<void> {
  const { projectPath } = getProjectState();
  if (projectPath === null) {
    log('info', 'Save the project first, then choose a run target.');
    return;
  }
  const main = toRelativePath(projectPath, absolutePath) ?? fileNameOf(absolutePath);
  if (await updateManifest((manifest) => withMain(manifest, main))) log('success', `${fileNameOf(absolutePath)} will be built when you run.`);
}

export function resolveProjectEntryPoint(): EntryPoint {
  const { manifest, files, projectPath } = getProjectState();
  return resolveEntryPoint(manifest.main, files, projectPath);
}

// Run by Build when the file that answers to `main` is not the one it names.
export async function repairEntryPoint(): Promise<EntryPoint> {
  const entry = resolveProjectEntryPoint();
  const { manifest, projectPath } = getProjectState();
  if (projectPath === null || entry.relativePath === null || entry.relativePath === manifest.main) return entry;
  const old = manifest.main;
  const next = entry.relativePath;
  if (await updateManifest((current) => withMain(current, next), 'Could not update the project entry point')) {
    log('info', entryPointRepairMessage(old, next));
  }
  return entry;
}

// After the explorer deleted files: a deleted startup file hands over to the next source.
export async function afterDelete(deleted: readonly string[]): Promise<void> {
  const { manifest, files } = getProjectState();
  if (!deletesEntryPoint(manifest.main, deleted)) return;
  const next = mainAfterDelete(files, deleted);
  if (await updateManifest((current) => withMain(current, next))) log('info', afterDeleteMessage(next));
}
