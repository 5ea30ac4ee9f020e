// What the project tree does: open, edit, rename, delete and create files, and choose the
// run target. Manifest changes go through the project store.
import { trashedText } from './trash-texts';
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { activateDocument, openTextFiles } from '../documents/document-actions';
import { documentIdForPath, fileNameOf, fileDocument, findDocument, type Document } from '../documents/document-model';
import { getDocumentState, noteRename, updateDocumentState } from '../documents/document-store';
import { workspaceHooks } from '../documents/workspace-hooks';
import { setBuildIdle } from '../build/build-state';
import { afterDelete, getProjectState, noteAssetRename, setProjectFiles, toAbsolutePath, updateManifest } from '../project/project';
import type { ProjectManifest } from '../project/manifest-model';
import { saveFileDialog } from '../shell/dialogs';
import { isMusicFile, isOpenableTextFile, isTuneFile } from '../shell/file-classes';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { assetHooks } from './asset-hooks';
import { acceptedNewName, entryName, newFileName, type AssetKind } from './tree-model';

const isDesktop = () => shellMode === 'desktop';

function absolute(relativePath: string): string | null {
  const { projectPath } = getProjectState();
  return projectPath === null ? null : toAbsolutePath(projectPath, relativePath);
}

function sameFolderPath(path: string, name: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? name : path.slice(0, cut + 1) + name;
}

export function selectDocument(id: string): void {
  activateDocument(id);
}

export function editDocument(id: string): void {
  activateDocument(id);
  workspaceHooks.closeAllWorkshops?.();
}

export function editAsset(kind: AssetKind, relativePath: string): void {
  if (assetHooks.openAsset) assetHooks.openAsset(kind, relativePath);
  else log('info', `${entryName(relativePath)} opens in its workshop, which this build does not have yet.`);
}

export const isMusicWorkshopFile = (path: string) => isMusicFile(path) || isTuneFile(path);

export function isOpenableProjectFile(path: string): boolean {
  return isOpenableTextFile(path) || isMusicWorkshopFile(path);
}

export async function openProjectFile(relativePath: string): Promise<void> {
  if (isMusicWorkshopFile(relativePath) && !isOpenableTextFile(relativePath)) {
    if (assetHooks.openMusicFile) assetHooks.openMusicFile(relativePath);
    else log('info', `${entryName(relativePath)} opens in the Music Workshop, which this build does not have yet.`);
    return;
  }
  const path = absolute(relativePath);
  if (path && isOpenableTextFile(path)) await openTextFiles([path]);
}

// ---- Renaming ---------------------------------------------------------------------------

function withRenamedMain(manifest: ProjectManifest, oldRelative: string, newRelative: string): ProjectManifest {
  return manifest.main.toLowerCase() === oldRelative.toLowerCase() ? { ...manifest, main: newRelative } : manifest;
}

export async function renameDocument(document: Document, text: string): Promise<void> {
  const name = acceptedNewName(text, document.name);
  if (!name) return;
  if (!document.path) {
    const id = `untitled:${name}`;
    updateDocumentState((current) => ({
      documents: current.documents.map((entry) => (entry.id === document.id ? { ...entry, id, name } : entry)),
      activeId: current.activeId === document.id ? id : current.activeId,
    }));
    noteRename(document.id, id);
    log('success', `Named new file ${name}. Save it to choose its location.`);
    return;
  }
  const nextPath = sameFolderPath(document.path, name);
  try {
    await guardedWrite(() => invoke('rename_project_file', { path: document.path, nextPath }));
  } catch (error) {
    log('error', `Could not rename ${document.name}: ${errorText(error)}`);
    return;
  }
  const renamed = fileDocument(nextPath, document.savedContent, getDocumentState().projectPath);
  noteRename(document.id, renamed.id);
  updateDocumentState((current) => ({
    documents: current.documents.map((entry) => (entry.id === document.id ? { ...entry, id: renamed.id, path: nextPath, name, relativePath: renamed.relativePath } : entry)),
    activeId: current.activeId === document.id ? renamed.id : current.activeId,
  }));
  const { files } = getProjectState();
  if (document.relativePath && renamed.relativePath) {
    const oldRelative = document.relativePath;
    setProjectFiles(files.map((file) => (file === oldRelative ? renamed.relativePath! : file)));
    if (getProjectState().manifest.main.toLowerCase() === oldRelative.toLowerCase()) {
      await updateManifest((manifest) => withRenamedMain(manifest, oldRelative, renamed.relativePath!));
    }
  }
  log('success', `Renamed ${document.name} to ${name}`);
}

export async function renameAsset(kind: AssetKind, relativePath: string, text: string): Promise<void> {
  if (assetHooks.renameAsset) return assetHooks.renameAsset(kind, relativePath, text);
  const name = acceptedNewName(text, entryName(relativePath));
  if (!name) return;
  if (!isDesktop()) {
    log('info', 'Rename is available in the installed desktop application.');
    return;
  }
  const path = absolute(relativePath);
  if (!path) return;
  const nextRelative = sameFolderPath(relativePath, name);
  try {
    await guardedWrite(() => invoke('rename_project_file', { path, nextPath: sameFolderPath(path, name) }));
  } catch (error) {
    log('error', `Could not rename ${relativePath}: ${errorText(error)}`);
    return;
  }
  noteAssetRename();
  const { files } = getProjectState();
  setProjectFiles(files.map((file) => (file === relativePath ? nextRelative : file)));
  assetHooks.assetRenamed?.(kind, relativePath, nextRelative);
  const written = await updateManifest((manifest) => ({
    ...manifest,
    assets: { ...manifest.assets, [kind]: (manifest.assets[kind] ?? []).map((entry) => (entry === relativePath ? nextRelative : entry)) },
  }));
  if (written) log('success', `Renamed ${relativePath} to ${nextRelative}`);
}

// ---- Deleting ---------------------------------------------------------------------------

export async function deleteDocument(document: Document): Promise<void> {
  if (document.path && isDesktop()) {
    try {
      await guardedWrite(() => invoke('delete_project_file', { path: document.path }));
    } catch (error) {
      log('error', `Could not delete ${document.name}: ${errorText(error)}`);
      return;
    }
  }
  updateDocumentState((current) => {
    const documents = current.documents.filter((entry) => entry.id !== document.id);
    const activeId = current.activeId === document.id ? documents[0]?.id ?? null : current.activeId;
    return { documents, activeId };
  });
  if (document.relativePath) {
    const relative = document.relativePath;
    setProjectFiles(getProjectState().files.filter((file) => file !== relative));
    await afterDelete([relative]);
  }
  log('success', trashedText(document.name));
}

export async function deleteAsset(kind: AssetKind, relativePath: string): Promise<void> {
  if (assetHooks.deleteAsset) return assetHooks.deleteAsset(kind, relativePath);
  const path = absolute(relativePath);
  if (path && isDesktop()) {
    try {
      await guardedWrite(() => invoke('delete_project_file', { path }));
    } catch (error) {
      log('error', `Could not delete ${relativePath}: ${errorText(error)}`);
      return;
    }
  }
  setProjectFiles(getProjectState().files.filter((file) => file !== relativePath));
  await updateManifest((manifest) => ({
    ...manifest,
    assets: { ...manifest.assets, [kind]: (manifest.assets[kind] ?? []).filter((entry) => entry !== relativePath) },
  }));
  assetHooks.assetDeleted?.(kind, relativePath);
  log('success', trashedText(relativePath));
}

export async function deleteFile(relativePath: string): Promise<void> {
  if (!isDesktop()) {
    log('info', 'Delete files is available in the installed desktop application.');
    return;
  }
  const path = absolute(relativePath);
  if (!path) return;
  try {
    await guardedWrite(() => invoke('delete_project_file', { path }));
  } catch (error) {
    log('error', `Could not delete ${relativePath}: ${errorText(error)}`);
    return;
  }
  await afterDelete([relativePath]);
  setProjectFiles(getProjectState().files.filter((file) => file !== relativePath));
  const open = findDocument(getDocumentState().documents, documentIdForPath(path));
  if (open) {
    updateDocumentState((current) => {
      const documents = current.documents.filter((entry) => entry.id !== open.id);
      return { documents, activeId: current.activeId === open.id ? documents[0]?.id ?? null : current.activeId };
    });
  }
  log('success', trashedText(relativePath));
}

// ---- New File ---------------------------------------------------------------------------

async function fileExists(path: string): Promise<boolean> {
  try {
    await invoke('read_source_file', { path });
    return true;
  } catch (error) {
    // Only "not there" counts as free; a file that cannot be read as text still exists.
    return !/No such file|os error 2|not found/i.test(errorText(error));
  }
}

export async function newFileInFolder(folder: string): Promise<void> {
  const { projectPath, files } = getProjectState();
  if (projectPath === null || !isDesktop()) {
    log('info', 'Create a project before creating a file in a folder.');
    return;
  }
  const name = newFileName([...getDocumentState().documents.map((document) => document.name), ...files]);
  const folderPath = toAbsolutePath(projectPath, folder);
  const separator = projectPath.includes('\\') ? '\\' : '/';
  const path = await saveFileDialog({ purpose: 'saveSource', defaultPath: `${folderPath}${separator}${name}` });
  if (!path) return;
  const open = findDocument(getDocumentState().documents, documentIdForPath(path));
  if (open) {
    activateDocument(open.id);
    log('info', `${open.name} is already open.`);
    return;
  }
  // An existing file is opened, never emptied.
  if (await fileExists(path)) {
    await openTextFiles([path]);
    log('info', `${fileNameOf(path)} already exists, so it was opened instead of being replaced by an empty file.`);
    return;
  }
  try {
    await guardedWrite(() => invoke('save_source_file', { path, content: '' }));
  } catch (error) {
    log('error', `Could not create file: ${errorText(error)}`);
    return;
  }
  const document = fileDocument(path, '', projectPath);
  updateDocumentState((current) => ({ documents: [...current.documents, document], activeId: document.id, helpActive: false }));
  setBuildIdle();
  if (document.relativePath) setProjectFiles([...getProjectState().files.filter((file) => file !== document.relativePath), document.relativePath].sort());
  log('success', `Created ${path}`);
}
