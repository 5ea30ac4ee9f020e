// Opening, creating, saving and closing documents: the actions the menus, shortcuts, tab
// strip and drop routing call.
import { invoke, shellMode } from '../../bridge/bridge';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { openFileDialog, saveFileDialog } from '../shell/dialogs';
import { TEXT_EXTENSIONS } from '../shell/file-classes';
import { getPreferences } from '../settings/preferences';
import {
  documentIdForPath,
  fileDocument,
  fileNameOf,
  findDocument,
  isDirty,
  isOpenableTextFile,
  isProjectFile,
  joinPath,
  nextUntitledName,
  pathKey,
  projectFolderOf,
  relativePathIn,
  samePath,
  untitledId,
  type Document,
} from './document-model';
import { activeDocument, getDocumentState, noteRename, replaceDocument, updateDocumentState } from './document-store';
import {
  applyClosePlan,
  closeQuestion,
  documentsToConfirm,
  outsideChangeQuestion,
  keepMyChanges,
  planReloadChanged,
  planTabMenuClose,
  reloadFromDisk,
  type ClosePlan,
  type TabMenuAction,
} from './tab-menu';
import { WriteTracker } from './disk-poll-model';
import { askUser, askUserChoice, askUserSaveChoice } from './ask-user';
import { runUnsavedChangesStep } from './unsaved-changes';
import { workspaceHooks } from './workspace-hooks';

const CLOSE_TITLE = 'Unsaved changes';
const SAVE_TITLE = 'Save file — .cbs, .cbi, .json, or any extension';

// Our own writes, so the disk poll can tell them from changes made outside.
export const documentWrites = new WriteTracker(pathKey);

function projectsFolder(): string {
  return workspaceHooks.projectsFolder?.() ?? getPreferences().tools.projectsRoot;
}

// Where a new or unsaved file is offered: the project folder, else the projects folder.
function suggestedFolder(): string {
  const projectPath = getDocumentState().projectPath;
  return projectPath ? projectFolderOf(projectPath) : projectsFolder();
}

function suggestedPath(folder: string, name: string): string {
  return folder ? joinPath(folder, name) : name;
}

export async function writeDocumentFile(path: string, content: string): Promise<void> {
  documentWrites.begin(path);
  try {
    await guardedWrite(() => invoke('save_source_file', { path, content }));
  } finally {
    documentWrites.end(path);
  }
}

function selectDocument(id: string | null): void {
  updateDocumentState((current) => ({ activeId: id, helpActive: id === null ? current.helpActive : false }));
}

export function activateDocument(id: string): void {
  if (getDocumentState().activeId !== id) workspaceHooks.forgetArtifact?.();
  selectDocument(id);
}

// Reads the files in order and merges them into the tab list. Returns the documents opened.
export async function openTextFiles(paths: readonly string[]): Promise<Document[]> {
  const textPaths = paths.filter((path) => isOpenableTextFile(fileNameOf(path)));
  if (textPaths.length === 0) {
    log('info', 'Drop a text source, C64 sprite, charset, tile map, or shape set file here.');
    return [];
  }
  workspaceHooks.closeAllWorkshops?.();

  const reads = await Promise.all(
    textPaths.map(async (path) => {
      try {
        return { path, text: await invoke<string>('read_source_file', { path }) };
      } catch (error) {
        log('error', `Could not open ${fileNameOf(path)}: ${String(error)}`);
        return null;
      }
    }),
  );

  const opened: Document[] = [];
  const keptEdits: string[] = [];
  let lastId: string | null = null;
  updateDocumentState((current) => {
    const documents = current.documents.slice();
    for (const read of reads) {
      if (!read) continue;
      const fresh = fileDocument(read.path, read.text, current.projectPath);
      const index = documents.findIndex((document) => document.id === fresh.id || samePathOf(document, read.path));
      if (index < 0) {
        documents.push(fresh);
        opened.push(fresh);
        lastId = fresh.id;
        continue;
      }
      const existing = documents[index];
      lastId = existing.id;
      if (isDirty(existing)) {
        if (existing.savedContent !== read.text) keptEdits.push(existing.name);
        opened.push(existing);
      } else if (existing.savedContent !== read.text || existing.externalContent !== undefined) {
        documents[index] = { ...existing, content: read.text, savedContent: read.text, externalContent: undefined, ignoredExternalContent: undefined };
        opened.push(documents[index]);
      } else {
        opened.push(existing);
      }
    }
    return lastId === null ? { documents } : { documents, activeId: lastId, helpActive: false };
  });

  if (keptEdits.length === 1) log('info', `${keptEdits[0]} has unsaved edits, so the version on disk was not loaded.`);
  else if (keptEdits.length > 1) log('info', `${keptEdits.length} open files have unsaved edits, so the versions on disk were not loaded.`);

  if (opened.length > 0) {
    workspaceHooks.forgetArtifact?.();
    const last = opened[opened.length - 1];
    log('success', opened.length === 1 ? `Opened ${last.path}` : `Opened ${opened.length} text files.`);
  }
  return opened;
}

function samePathOf(document: Document, path: string): boolean {
  return document.path !== null && samePath(document.path, path);
}

export async function openFileWithDialog(): Promise<void> {
  const chosen = await openFileDialog({
    purpose: 'openSource',
    defaultPath: projectsFolder() || undefined,
    filters: [
      { name: 'Glimby files', extensions: ['glimby', 'cbs', 'cbi', 'bas', '64c'] },
      { name: 'Text files', extensions: [...TEXT_EXTENSIONS] },
    ],
  });
  if (!chosen || chosen.length === 0) {
    if (shellMode === 'preview') log('info', 'Open is available in the installed desktop application.');
    return;
  }
  const project = chosen.find((path) => isProjectFile(fileNameOf(path)));
  if (project) {
    await openProjectFile(project, chosen.length - 1);
    return;
  }
  const rest = workspaceHooks.openAssetFiles ? await workspaceHooks.openAssetFiles(chosen) : chosen;
  if (rest.length > 0) await openTextFiles(rest);
}

async function openProjectFile(path: string, otherFiles: number): Promise<void> {
  await workspaceHooks.switchToProject?.(path, otherFiles);
}

export async function openPath(path: string): Promise<void> {
  if (isProjectFile(fileNameOf(path))) {
    await openProjectFile(path, 0);
    return;
  }
  await openTextFiles([path]);
}

export async function newDocument(): Promise<void> {
  const name = nextUntitledName(getDocumentState().documents);
  if (shellMode === 'preview') {
    const document: Document = { id: untitledId(name), path: null, name, content: '', savedContent: '' };
    updateDocumentState((current) => ({ documents: [...current.documents, document], activeId: document.id, helpActive: false }));
    workspaceHooks.forgetArtifact?.();
    log('info', `Created ${name}. Save it to choose its location.`);
    return;
  }
  const path = await saveFileDialog({ purpose: 'saveSource', defaultPath: suggestedPath(suggestedFolder(), name) });
  if (!path) return;
  const existing = findDocument(getDocumentState().documents, documentIdForPath(path));
  if (existing) {
    activateDocument(existing.id);
    log('info', `${existing.name} is already open.`);
    return;
  }
  try {
    await writeDocumentFile(path, '');
  } catch (error) {
    log('error', `Could not save file: ${String(error)}`);
    return;
  }
  const document = fileDocument(path, '', getDocumentState().projectPath);
  updateDocumentState((current) => ({
    documents: [...current.documents.filter((d) => d.id !== document.id), document],
    activeId: document.id,
    helpActive: false,
  }));
  workspaceHooks.forgetArtifact?.();
  workspaceHooks.setBuildIdle?.();
  log('success', `Created ${path}`);
}

// Gives the document the identity of its new path and marks the written text as saved.
export function markSaved(id: string, path: string, written: string): void {
  updateDocumentState((current) => {
    const index = current.documents.findIndex((document) => document.id === id);
    if (index < 0) return {};
    const nextId = documentIdForPath(path);
    noteRename(id, nextId);
    const saved: Document = {
      ...current.documents[index],
      id: nextId,
      path,
      name: fileNameOf(path),
      relativePath: relativePathIn(current.projectPath, path),
      savedContent: written,
      externalContent: undefined,
      ignoredExternalContent: undefined,
    };
    // Saving over another open file replaces that tab: its disk text is gone.
    const documents = current.documents
      .map((document, i) => (i === index ? saved : document))
      .filter((document, i) => i === index || document.id !== nextId);
    const activeId = current.activeId === id || current.activeId === nextId ? nextId : current.activeId;
    const pendingReveal = current.pendingReveal?.id === id ? { ...current.pendingReveal, id: nextId } : current.pendingReveal;
    return { documents, activeId, pendingReveal };
  });
}

/**
 * Before a save over a file that changed on disk outside (the banner is up): Overwrite writes,
 * Reload takes the disk text and drops the edits, Cancel leaves everything as it is.
 */
async function askOverOutsideChange(document: Document): Promise<'write' | 'reload' | 'cancel'> {
  if (document.externalContent === undefined) return 'write';
  const choice = await askUserChoice({
    title: `${document.name} changed outside`,
    text: outsideChangeQuestion(document.name),
    cancel: 'cancel',
    buttons: [
      { answer: 'reload', label: 'Reload' },
      { answer: 'overwrite', label: 'Overwrite' },
      { answer: 'cancel', label: 'Cancel', primary: true },
    ],
  });
  if (choice === 'reload') replaceDocument(document.id, reloadFromDisk);
  return choice === 'overwrite' ? 'write' : choice;
}

// Writes one document. Returns its path once it is on disk, else null.
async function saveDocument(id: string, askForPath: boolean): Promise<string | null> {
  const document = getDocumentState().documents.find((d) => d.id === id);
  if (!document) return null;
  if (!askForPath && (await askOverOutsideChange(document)) !== 'write') return null;
  let path = askForPath ? null : document.path;
  if (!path) {
    const folder = document.path ? projectFolderOf(document.path) : projectsFolder();
    path = await saveFileDialog({ purpose: 'saveSource', title: SAVE_TITLE, defaultPath: suggestedPath(folder, document.name) });
  }
  if (!path) {
    if (shellMode === 'preview') {
      replaceDocument(id, (d) => ({ ...d, savedContent: d.content }));
      log('success', 'Saved in browser preview memory.');
    }
    return null;
  }
  const written = document.content;
  try {
    await writeDocumentFile(path, written);
  } catch (error) {
    log('error', `Could not save file: ${String(error)}`);
    return null;
  }
  markSaved(id, path, written);
  log('success', `Saved ${path}`);
  return path;
}

// Saves one document where it is (asking for a path only when it has none). Returns the
// path it was written to, or null when the save was abandoned or failed.
export async function saveDocumentById(id: string): Promise<string | null> {
  return saveDocument(id, false);
}

export async function saveActive(): Promise<void> {
  const document = activeDocument();
  if (document) await saveDocument(document.id, false);
}

export async function saveActiveAs(): Promise<void> {
  const document = activeDocument();
  if (document) await saveDocument(document.id, true);
}

// Asks once per dirty document: Save writes it first (a save that fails or is abandoned keeps
// the tab), Don't Save lets it go, and one Cancel abandons the whole plan.
async function carryOutClose(plan: ClosePlan): Promise<boolean> {
  for (const document of documentsToConfirm(plan, getDocumentState().documents)) {
    const choice = await askUserSaveChoice(closeQuestion(document.name), CLOSE_TITLE);
    if (choice === 'cancel') return false;
    if (choice === 'save' && (await saveDocument(document.id, false)) === null) return false;
  }
  const before = getDocumentState();
  updateDocumentState((current) => {
    const after = applyClosePlan(plan, {
      documents: current.documents,
      activeId: current.activeId,
      helpOpen: current.helpName !== null,
      helpActive: current.helpActive,
    });
    return {
      documents: after.documents,
      activeId: after.activeId,
      helpActive: after.helpActive,
      helpName: after.helpOpen ? current.helpName : null,
    };
  });
  if (plan.closeHelp && before.helpName !== null) workspaceHooks.closeHelp?.();
  if (plan.closeIds.length > 0) workspaceHooks.forgetArtifact?.();
  return true;
}

export async function closeDocument(id: string): Promise<boolean> {
  return carryOutClose({ closeIds: [id], closeHelp: false });
}

export async function closeActive(): Promise<void> {
  const state = getDocumentState();
  if (state.helpActive && state.helpName !== null) {
    closeHelpTab();
    return;
  }
  if (state.activeId !== null) await closeDocument(state.activeId);
}

export function closeHelpTab(): void {
  updateDocumentState(() => ({ helpName: null, helpActive: false }));
  workspaceHooks.closeHelp?.();
}

export async function runTabMenuAction(action: TabMenuAction): Promise<void> {
  if (action === 'reloadChanged') {
    await reloadChangedDocuments();
    return;
  }
  const state = getDocumentState();
  const plan = planTabMenuClose(action, {
    documents: state.documents,
    activeId: state.activeId,
    helpOpen: state.helpName !== null,
    helpActive: state.helpActive,
  });
  await carryOutClose(plan);
}

export async function reloadChangedDocuments(): Promise<void> {
  const plan = planReloadChanged(getDocumentState().documents);
  if (plan.changedIds.length === 0) return;
  if (plan.question && !(await askUser(plan.question, 'Reload'))) return;
  for (const id of plan.changedIds) replaceDocument(id, reloadFromDisk);
}

// The banner's buttons act on the active document; "Reload file" discards edits without asking.
export function reloadActiveFromDisk(): void {
  const document = activeDocument();
  if (document) replaceDocument(document.id, reloadFromDisk);
}

export function keepActiveChanges(): void {
  const document = activeDocument();
  if (document) replaceDocument(document.id, keepMyChanges);
}

// The editor reports every edit here.
export function setDocumentContent(id: string, content: string): void {
  replaceDocument(id, (document) => (document.content === content ? document : { ...document, content }));
}

export function hasUnsavedDocuments(): boolean {
  return getDocumentState().documents.some(isDirty);
}

// The unsaved-changes step that every project switch passes through. True: go ahead.
export async function confirmWorkspaceSwitch(action?: string): Promise<boolean> {
  const goAhead = await runUnsavedChangesStep(action, (id) => saveDocumentForStep(id));
  if (!goAhead) return false;
  updateDocumentState(() => ({ documents: [], activeId: null, pendingReveal: null }));
  workspaceHooks.clearWorkspace?.();
  workspaceHooks.closeAllWorkshops?.();
  workspaceHooks.forgetArtifact?.();
  return true;
}

// Saving inside the unsaved-changes step: asks for a path only when the document has none,
// and reports failures in its own words.
export async function saveDocumentForStep(id: string): Promise<boolean> {
  const document = getDocumentState().documents.find((d) => d.id === id);
  if (!document) return true;
  // Reloaded, the document holds the disk's text: nothing is left to save.
  const outside = await askOverOutsideChange(document);
  if (outside !== 'write') return outside === 'reload';
  let path = document.path;
  if (!path) path = await saveFileDialog({ purpose: 'saveSource', defaultPath: suggestedPath(projectsFolder(), document.name) });
  if (!path) return false;
  const written = document.content;
  try {
    await writeDocumentFile(path, written);
  } catch (error) {
    log('error', `Could not save ${document.name}: ${String(error)}`);
    return false;
  }
  markSaved(id, path, written);
  return true;
}

// Puts the caret at a place in a document (by id or by path), opening the file if need be.
export async function revealLocation(target: string, line: number, startColumn?: number, endColumn?: number): Promise<void> {
  let document = findDocument(getDocumentState().documents, target) ?? findDocument(getDocumentState().documents, documentIdForPath(target));
  if (!document && !/^(file|untitled|browser):/.test(target)) {
    const opened = await openTextFiles([target]);
    document = opened[opened.length - 1];
  }
  if (!document) return;
  const id = document.id;
  updateDocumentState(() => ({ pendingReveal: { id, line, startColumn, endColumn } }));
  activateDocument(id);
}

export function setDocumentProject(projectPath: string | null): void {
  updateDocumentState((current) => ({
    projectPath,
    documents: current.documents.map((document) => {
      const relativePath = relativePathIn(projectPath, document.path);
      return document.relativePath === relativePath ? document : { ...document, relativePath };
    }),
  }));
}
