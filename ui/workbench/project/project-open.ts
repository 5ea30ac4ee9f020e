// Opening a project: from disk (openProject), through the unsaved-changes step
// (switchToProject), from the Project menu, the recent list, and silently at start.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { confirmWorkspaceSwitch } from '../documents/document-actions';
import { fileDocument, fileNameOf, type Document } from '../documents/document-model';
import { updateDocumentState } from '../documents/document-store';
import { getPreferences, setLastProject, setRecentProjects } from '../settings/preferences';
import { leftAloneMessage } from '../shell/drop-routing';
import { isSourceFile, TEXT_EXTENSIONS } from '../shell/file-classes';
import { openFileDialog } from '../shell/dialogs';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { resolveEntryPoint } from './entry-point';
import { normaliseManifest, parseManifest, serialiseManifest, type ProjectManifest } from './manifest-model';
import { openReport } from './open-report';
import { projectFolderOf, toAbsolutePath } from './project-paths';
import { adoptProject } from './project-store';
import { addRecent, isRecent, removeRecent } from './recent-projects';
import { samePath } from '../documents/document-model';

// Folders that get an empty ".gitkeep" whenever a project is opened, saved first or created
// (writing one creates a missing folder).
export const GITKEEP_FOLDERS = ['sprites', 'charsets', 'tiles', 'shapes', 'sound', 'music', 'generated', 'build'] as const;

export async function writeGitkeeps(projectPath: string): Promise<void> {
  await guardedWrite(() =>
    Promise.all(GITKEEP_FOLDERS.map((folder) => invoke('save_source_file', { path: toAbsolutePath(projectPath, `${folder}/.gitkeep`), content: '' }))),
  );
}

export function rememberProject(projectPath: string, name: string): void {
  setLastProject(projectPath);
  setRecentProjects(addRecent(getPreferences().recentProjects, projectPath, name));
}

async function listFiles(projectPath: string): Promise<string[]> {
  const files = await invoke<unknown>('list_project_files', { projectPath });
  return Array.isArray(files) ? files.filter((file): file is string => typeof file === 'string') : [];
}

// Whether the folder the manifest lies in still holds a project worth opening.
async function holdsUsableProject(projectPath: string, manifest: ProjectManifest): Promise<boolean> {
  try {
    return resolveEntryPoint(manifest.main, await listFiles(projectPath), projectPath).relativePath !== null;
  } catch {
    return false;
  }
}

// A project copied or moved away from its recorded folder while its old folder still holds
// it is opened from the recorded folder, as long as that is the one the user knows (recent).
async function followMovedProject(projectPath: string, manifest: ProjectManifest, verbose: boolean): Promise<string> {
  const recorded = typeof manifest.folder === 'string' ? manifest.folder.replace(/[\\/]+$/, '') : '';
  const own = projectFolderOf(projectPath);
  if (recorded === '' || samePath(recorded, own)) return projectPath;
  if (!isRecent(getPreferences().recentProjects, projectPath)) return projectPath;
  if (await holdsUsableProject(projectPath, manifest)) return projectPath;
  const movedPath = `${recorded}/${fileNameOf(projectPath)}`;
  try {
    await invoke<string>('read_source_file', { path: movedPath });
  } catch {
    return projectPath;
  }
  if (verbose) log('info', `${manifest.name} has moved; opening it from ${recorded}.`);
  return movedPath;
}

interface SourceRead {
  documents: Document[];
  failures: string[];
  sourceCount: number;
}

async function readSources(projectPath: string, files: readonly string[], main: string): Promise<SourceRead> {
  const sources = files.filter((file) => isSourceFile(file));
  const reads = await Promise.all(
    sources.map(async (relative) => {
      const path = toAbsolutePath(projectPath, relative);
      try {
        return { document: fileDocument(path, await invoke<string>('read_source_file', { path }), projectPath) };
      } catch (error) {
        return { failure: `${relative}: ${errorText(error)}` };
      }
    }),
  );
  const documents = reads.flatMap((read) => (read.document ? [read.document] : []));
  const failures = reads.flatMap((read) => (read.failure ? [read.failure] : []));
  const mainPath = main === '' ? null : toAbsolutePath(projectPath, main);
  const mainIndex = mainPath === null ? -1 : documents.findIndex((document) => document.path !== null && samePath(document.path, mainPath));
  if (mainIndex > 0) documents.unshift(...documents.splice(mainIndex, 1));
  return { documents, failures, sourceCount: sources.length };
}

// Opens the project whose manifest is at `requestedPath`. Returns false when the manifest
// could not be read or adopted (logged when verbose).
export async function openProject(requestedPath: string, verbose = true): Promise<boolean> {
  let projectPath = requestedPath;
  let manifest: ProjectManifest;
  let normalisedText: string;
  try {
    const text = await invoke<string>('read_source_file', { path: requestedPath });
    const read = parseManifest(text);
    if (!read.ok) throw read.error;
    projectPath = await followMovedProject(requestedPath, read.manifest, verbose);
    manifest = normaliseManifest(read.manifest, fileNameOf(projectPath));
    normalisedText = serialiseManifest(manifest);
    // Rewritten only when normalising changed its content, not its spacing.
    if (normalisedText !== serialiseManifest(read.manifest)) {
      await guardedWrite(() => invoke('save_source_file', { path: projectPath, content: normalisedText }));
    }
    await writeGitkeeps(projectPath);
  } catch (error) {
    if (verbose) log('error', `Could not open project: ${errorText(error)}`);
    return false;
  }
  rememberProject(projectPath, manifest.name);
  let files: string[] = [];
  let listError: string | null = null;
  try {
    files = await listFiles(projectPath);
  } catch (error) {
    listError = errorText(error);
  }
  adoptProject(manifest, projectPath, files, normalisedText);
  const sources = await readSources(projectPath, files, manifest.main);
  updateDocumentState(() => ({
    documents: sources.documents,
    activeId: sources.documents[0]?.id ?? null,
    helpActive: false,
    pendingReveal: null,
  }));
  if (verbose) {
    for (const line of openReport(manifest.name, listError, sources.sourceCount, sources.failures)) log(line.kind, line.text);
  }
  return true;
}

// The unsaved-changes step, then openProject. Null when the user kept the workspace.
export async function switchToProject(projectPath: string, otherFiles = 0): Promise<boolean | null> {
  if (!(await confirmWorkspaceSwitch(`opening ${fileNameOf(projectPath)}`))) return null;
  if (otherFiles > 0) log('info', leftAloneMessage(otherFiles));
  return openProject(projectPath, true);
}

// Project ▸ Open.
export async function openProjectWithDialog(): Promise<void> {
  const chosen = await openFileDialog({
    purpose: 'openProject',
    defaultPath: getPreferences().tools.projectsRoot || undefined,
    filters: [
      { name: 'Glimby files', extensions: ['glimby', 'cbs', 'cbi', 'bas', '64c'] },
      { name: 'Text files', extensions: [...TEXT_EXTENSIONS] },
    ],
  });
  if (!chosen || chosen.length === 0) {
    if (shellMode === 'preview') log('info', 'Open Project is available in the installed desktop application.');
    return;
  }
  if (!chosen[0].toLowerCase().endsWith('.glimby')) {
    log('error', 'Choose a .glimby project file.');
    return;
  }
  await switchToProject(chosen[0]);
}

// An entry of the recent list; one that no longer opens leaves the list.
export async function openRecentProject(projectPath: string): Promise<void> {
  if (shellMode === 'preview') {
    log('info', 'Recent projects are available in the installed desktop application.');
    return;
  }
  if ((await switchToProject(projectPath)) === false) {
    setRecentProjects(removeRecent(getPreferences().recentProjects, projectPath));
  }
}

// At start in the desktop shell: the last project, quietly.
export async function restoreLastProject(): Promise<void> {
  const last = getPreferences().lastProject;
  if (shellMode !== 'desktop' || !last) return;
  if (await openProject(last, false)) {
    log('success', 'Restored the last open project.');
    return;
  }
  setLastProject(null);
  setRecentProjects(removeRecent(getPreferences().recentProjects, last));
  log('info', 'The last project could not be restored; it may have been moved or deleted.');
}
