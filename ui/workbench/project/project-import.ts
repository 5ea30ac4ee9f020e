// Import into the project (File ▸ Import into project… and drops while a project is open):
// each file goes to the folder of its kind, sources open as documents, assets join the
// manifest, and the manifest is written once at the end. The workshops take part through
// the workspace hooks: .64c conversion, the Music Workshop's modules and samples, and
// loading the imported assets.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { askUser } from '../documents/ask-user';
import { documentIdForPath, fileDocument, fileNameOf, samePath, type Document } from '../documents/document-model';
import { getDocumentState, noteRename, updateDocumentState } from '../documents/document-store';
import { openFileDialog } from '../shell/dialogs';
import { workspaceHooks } from '../documents/workspace-hooks';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import {
  importedMessage,
  isCharsetDump,
  isMusicWorkshopFile,
  keptExistingMessage,
  leftInPlaceMessage,
  moveQuestion,
  planImport,
  replaceQuestion,
  type ImportPlan,
} from './import-model';
import type { ProjectManifest } from './manifest-model';
import { projectFolderOf, toAbsolutePath, toRelativePath } from './project-paths';
import { getProjectState, setProjectManifest, writeManifest } from './project-store';

const command = (name: string, args: Record<string, unknown>) => guardedWrite(() => invoke(name, args));

// Puts one file in place. Returns the project-relative path it now has, or null when the
// user chose to leave it.
async function placeFile(path: string, plan: ImportPlan, projectPath: string): Promise<string | null> {
  const name = fileNameOf(path);
  if (plan.action === 'keep') return plan.relativePath;
  const destination = toAbsolutePath(projectPath, plan.relativePath);
  if (plan.action === 'move') {
    if (!(await askUser(moveQuestion(name, plan.from, plan.relativePath, plan.replaces), 'Move'))) {
      log('info', leftInPlaceMessage(name, plan.from));
      return null;
    }
    if (plan.replaces) {
      await command('copy_project_file', { path, nextPath: destination });
      await command('delete_project_file', { path });
    } else {
      await command('rename_project_file', { path, nextPath: destination });
    }
    followMovedDocument(path, destination, projectPath);
    return plan.relativePath;
  }
  if (plan.replaces && !(await askUser(replaceQuestion(name, plan.relativePath), 'Replace'))) {
    log('info', keptExistingMessage(name, plan.relativePath));
    return null;
  }
  if (plan.action === 'convert') {
    const converted = await workspaceHooks.convertCharsetDump!(path);
    await command('save_source_file', { path: destination, content: converted });
    return plan.relativePath;
  }
  // Text charsets are read and written, so an unreadable one fails before anything lands.
  if (plan.kind.cls === 'charset' && !isCharsetDump(name)) {
    const text = await invoke<string>('read_source_file', { path });
    await command('save_source_file', { path: destination, content: text });
  } else {
    await command('copy_project_file', { path, nextPath: destination });
  }
  return plan.relativePath;
}

// An open document of a moved file follows it: id, path, relative path and selection.
function followMovedDocument(from: string, to: string, projectPath: string): void {
  updateDocumentState((current) => {
    const index = current.documents.findIndex((document) => document.path !== null && samePath(document.path, from));
    if (index < 0) return {};
    const old = current.documents[index];
    const moved: Document = { ...old, id: documentIdForPath(to), path: to, name: fileNameOf(to), relativePath: toRelativePath(projectPath, to) };
    noteRename(old.id, moved.id);
    const documents = current.documents.flatMap((document, i) => (i === index ? [moved] : document.id === moved.id ? [] : [document]));
    return { documents, activeId: current.activeId === old.id ? moved.id : current.activeId };
  });
}

export async function importIntoProject(paths: readonly string[]): Promise<void> {
  const { projectPath } = getProjectState();
  if (projectPath === null) {
    log('info', 'Create or open a project before dropping files into it.');
    return;
  }
  if (paths.length === 0) {
    log('info', 'No files were found to import.');
    return;
  }
  let manifest: ProjectManifest = getProjectState().manifest;
  const startManifest = manifest;
  let imported = 0;
  let lastSource: string | null = null;
  const importedAssets: string[] = [];
  // Files placed by this import count as present for the ones after them.
  const files = [...getProjectState().files];
  for (const path of paths) {
    const name = fileNameOf(path);
    const forMusicWorkshop = isMusicWorkshopFile(path);
    const refusal = forMusicWorkshop ? (workspaceHooks.musicWorkshopRefusal?.() ?? null) : null;
    if (refusal !== null) {
      log('info', refusal);
      continue;
    }
    const plan = planImport(path, projectPath, files, workspaceHooks.convertCharsetDump !== undefined);
    try {
      const relativePath = await placeFile(path, plan, projectPath);
      if (relativePath === null) continue;
      imported += 1;
      files.push(relativePath);
      if (forMusicWorkshop) workspaceHooks.handToMusicWorkshop?.(toAbsolutePath(projectPath, relativePath));
      if (plan.kind.cls === 'source') {
        lastSource = await openImportedSource(projectPath, relativePath);
        const oldPlace = plan.action === 'move' ? plan.from : null;
        if (name.toLowerCase().endsWith('.cbs') && (manifest.main === '' || (oldPlace !== null && manifest.main === oldPlace))) {
          manifest = { ...manifest, main: relativePath };
        }
      }
      const list = plan.kind.list;
      if (list) importedAssets.push(relativePath);
      if (list && !manifest.assets[list].includes(relativePath)) {
        manifest = { ...manifest, assets: { ...manifest.assets, [list]: [...manifest.assets[list], relativePath] } };
      }
    } catch (error) {
      log('error', `Could not import ${name}: ${errorText(error)}`);
      if (forMusicWorkshop) workspaceHooks.handToMusicWorkshop?.(path, errorText(error));
    }
  }
  if (manifest !== startManifest) {
    setProjectManifest(manifest);
    try {
      await writeManifest();
    } catch (error) {
      log('error', `Could not update the project manifest: ${errorText(error)}`);
    }
  }
  if (lastSource !== null) {
    const id = lastSource;
    updateDocumentState(() => ({ activeId: id, helpActive: false }));
  }
  if (importedAssets.length > 0) await workspaceHooks.loadImportedAssets?.(importedAssets);
  if (imported > 0) log('success', importedMessage(imported));
}

// Reads an imported source into a document unless one is open. Answers its document id.
async function openImportedSource(projectPath: string, relativePath: string): Promise<string> {
  const path = toAbsolutePath(projectPath, relativePath);
  const id = documentIdForPath(path);
  const open = getDocumentState().documents.find((document) => document.path !== null && samePath(document.path, path));
  if (open) return open.id;
  const document: Document = fileDocument(path, await invoke<string>('read_source_file', { path }), projectPath);
  updateDocumentState((current) => ({ documents: [...current.documents.filter((d) => d.id !== id), document] }));
  return document.id;
}

// File ▸ Import into project…
export async function importWithDialog(): Promise<void> {
  const { projectPath } = getProjectState();
  if (projectPath === null) {
    log('info', 'Create or open a project before importing a file.');
    return;
  }
  const chosen = await openFileDialog({ purpose: 'importFile', defaultPath: projectFolderOf(projectPath), multiple: true });
  if (!chosen || chosen.length === 0) {
    if (shellMode === 'preview') log('info', 'Import is available in the installed desktop application.');
    return;
  }
  await importIntoProject(chosen);
}
