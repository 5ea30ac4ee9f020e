// Connects the asset host to the workbench: the log, questions, dialogs, preferences, the
// documents and the open project. Returns the function that disconnects it.
import { invoke, shellMode } from '../../bridge/bridge';
import { askUser, askUserSaveChoice } from '../../workbench/documents/ask-user';
import { fileDocument, relativePathIn, samePath } from '../../workbench/documents/document-model';
import { activeDocument, getDocumentState, updateDocumentState } from '../../workbench/documents/document-store';
import { noteUnsavedWorkChange, setWorkspaceHooks, type UnsavedWork } from '../../workbench/documents/workspace-hooks';
import { openFileDialog, saveFileDialog } from '../../workbench/shell/dialogs';
import { log } from '../../workbench/shell/output-log';
import { guardedWrite } from '../../workbench/shell/write-guard';
import { getPreferences } from '../../workbench/settings/preferences';
import { amigaGateRefusal } from '../frame/tools-menu';
import { clearWorkshopTarget, discardWorkshop, hideWorkshops, hostServices, setHostServices, subscribeWorkshopDirty, unsavedWorkshops } from './asset-host';
import { setFlowDeps } from './flow-deps';
import { convertCharsetDump, loadImportedAssets, openAssetFilesFromOutside } from './import-flows';
import { loadSharedPalettes } from './palette-flows';
import { dropTuneOnSidWorkshop } from './sid-music-flows';
import { handMusicBytesToWorkshop, handToMusicWorkshop } from './music-flows';
import { projectPort, setProjectPort } from './project-port';
import { workbenchProjectPort } from './project-adapter';

/** The include becomes the active document, its text both content and saved content. */
export function openIncludeDocument(path: string, text: string): void {
  updateDocumentState((current) => {
    const fresh = fileDocument(path, text, current.projectPath);
    const index = current.documents.findIndex((document) => document.path !== null && samePath(document.path, path));
    const documents = current.documents.slice();
    if (index < 0) documents.push(fresh);
    else documents[index] = { ...documents[index], content: text, savedContent: text, externalContent: undefined, ignoredExternalContent: undefined };
    return { documents, activeId: index < 0 ? fresh.id : documents[index].id, helpActive: false };
  });
}

/** The workshops' unsaved edits as rows of the close and switch questions. */
export function unsavedWorkshopWork(): UnsavedWork[] {
  const manifestPath = projectPort().current()?.manifestPath ?? null;
  return unsavedWorkshops().map((workshop) => ({
    id: `workshop:${workshop.key}`,
    name: workshop.heading,
    detail: workshop.currentFile
      ? (relativePathIn(manifestPath, workshop.currentFile) ?? workshop.currentFile)
      : 'Not saved yet — you will be asked where to put it',
    save: workshop.save,
    discard: () => discardWorkshop(workshop.key),
  }));
}

const WRITE_COMMANDS = new Set(['save_source_file', 'save_binary_file', 'copy_project_file', 'rename_project_file', 'delete_project_file']);

export function startAssetHost(): () => void {
  setProjectPort(workbenchProjectPort);
  setHostServices({
    log,
    ask: askUser,
    askSave: (question) => askUserSaveChoice(question),
    amigaEditors: () => getPreferences().tools.amigaEditors,
    buildTarget: () => projectPort().current()?.buildTarget ?? 'c64',
  });
  setFlowDeps({
    // Writes go through the write guard, so the project watcher does not report them as changes.
    invoke: (name, args) => (WRITE_COMMANDS.has(name) ? guardedWrite(() => invoke(name, args)) : invoke(name, args)),
    log,
    ask: askUser,
    saveDialog: (options) => saveFileDialog(options),
    openDialog: (options) => openFileDialog(options),
    openDocument: openIncludeDocument,
    project: () => projectPort().current(),
    updateManifest: (change) => projectPort().updateManifest(change),
    desktop: () => shellMode === 'desktop',
    noteAssetRename: () => projectPort().noteAssetRename?.(),
    activeSourceText: () => projectPort().activeSourceText?.() ?? activeDocument(getDocumentState())?.content ?? null,
  });
  setWorkspaceHooks({
    unsavedWork: unsavedWorkshopWork,
    closeAllWorkshops: hideWorkshops,
    openAssetFiles: openAssetFilesFromOutside,
    loadImportedAssets,
    dropTune: dropTuneOnSidWorkshop,
    handToMusicWorkshop: (path, failure) => void handToMusicWorkshop(path, failure),
    handMusicBytesToWorkshop: (name, bytes) => handMusicBytesToWorkshop(name, bytes),
    convertCharsetDump,
    musicWorkshopRefusal: () => amigaGateRefusal('music', hostServices().buildTarget(), hostServices().amigaEditors()),
  });
  // A new project brings its own palette table; a new build target ends the workshop target.
  let manifestPath = projectPort().current()?.manifestPath ?? null;
  let buildTarget = projectPort().machines?.().buildTarget ?? null;
  const stopProject = projectPort().subscribe(() => {
    const nextTarget = projectPort().machines?.().buildTarget ?? null;
    if (nextTarget !== buildTarget) {
      buildTarget = nextTarget;
      clearWorkshopTarget();
    }
    const next = projectPort().current()?.manifestPath ?? null;
    if (next === manifestPath) return;
    manifestPath = next;
    void loadSharedPalettes();
  });
  void loadSharedPalettes();
  const stopDirty = subscribeWorkshopDirty(noteUnsavedWorkChange);
  noteUnsavedWorkChange();
  return () => {
    stopProject();
    stopDirty();
    setWorkspaceHooks({
      unsavedWork: undefined,
      closeAllWorkshops: undefined,
      openAssetFiles: undefined,
      loadImportedAssets: undefined,
      dropTune: undefined,
      handToMusicWorkshop: undefined,
      handMusicBytesToWorkshop: undefined,
      convertCharsetDump: undefined,
      musicWorkshopRefusal: undefined,
    });
  };
}
