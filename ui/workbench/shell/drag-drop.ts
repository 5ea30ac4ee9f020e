// Drag and drop of files: desktop drags arrive as shell events with paths; the browser
// preview reads dropped files onto the editor workspace itself.
import { errorText } from '../../bridge/bridge';
import { onShellEvent } from '../../bridge/shell-events';
import { getDocumentState, updateDocumentState } from '../documents/document-store';
import type { Document } from '../documents/document-model';
import { workspaceHooks } from '../documents/workspace-hooks';
import { dragView, dropPlan, type PointerPlace } from './drop-routing';
import { fileName, isMusicFile, isOpenableTextFile, isProjectFile } from './file-classes';
import { updateLayout } from './layout-state';
import { log } from './output-log';

interface DragPayload {
  paths?: unknown;
  x?: unknown;
  y?: unknown;
}

function payloadPaths(payload: DragPayload): string[] {
  return Array.isArray(payload.paths) ? payload.paths.filter((path): path is string => typeof path === 'string') : [];
}

// The shell reports CSS pixels of the page; elementFromPoint sees the zoomed layout as drawn.
function pointerPlace(payload: DragPayload): PointerPlace {
  const x = Number(payload.x);
  const y = Number(payload.y);
  const element = Number.isFinite(x) && Number.isFinite(y) ? document.elementFromPoint(x, y) : null;
  return {
    overSidWorkshop: Boolean(element?.closest('[data-drop-zone="sid-workshop"]')),
    overEditor: Boolean(element?.closest('[data-drop-zone="editor"]')),
    overMusicWorkshop: Boolean(element?.closest('[data-drop-zone="music-workshop"]')),
    overGraphicsWorkshop: Boolean(element?.closest('[data-drop-zone="graphics-workshop"]')) && workspaceHooks.dropPictureOnWorkshop !== undefined,
  };
}

function clearDrag(): void {
  updateLayout({ dragOverlay: null, editorDropMarked: false, editorDropHint: false });
}

function showDrag(payload: DragPayload): void {
  const view = dragView(payloadPaths(payload), pointerPlace(payload));
  updateLayout({ dragOverlay: view.overlay, editorDropMarked: view.editorMarked, editorDropHint: view.editorHint });
}

export async function routeDrop(paths: string[], place: PointerPlace): Promise<void> {
  const plan = dropPlan(paths, place, getDocumentState().projectPath !== null);
  switch (plan.kind) {
    case 'nothing':
      return;
    case 'project':
      await workspaceHooks.switchToProject?.(plan.path, plan.others);
      return;
    case 'tune':
      if (workspaceHooks.dropTune) await workspaceHooks.dropTune(plan.path);
      else log('info', `${fileName(plan.path)} is a tune; the SID Music Workshop is not available in this build yet.`);
      return;
    case 'music':
      if (workspaceHooks.handToMusicWorkshop) workspaceHooks.handToMusicWorkshop(plan.path);
      else log('info', `${fileName(plan.path)} is a music file; the Music Workshop is not available in this build yet.`);
      return;
    case 'picture':
      if (workspaceHooks.dropPictureOnWorkshop) await workspaceHooks.dropPictureOnWorkshop(plan.path);
      else await workspaceHooks.importIntoProject?.([plan.path]);
      return;
    case 'import':
      await workspaceHooks.importIntoProject?.(plan.paths);
      return;
  }
}

export function startDesktopDragAndDrop(): () => void {
  const stops = [
    onShellEvent('drag-enter', showDrag),
    onShellEvent('drag-over', showDrag),
    onShellEvent('drag-leave', clearDrag),
    onShellEvent('drag-drop', (payload: DragPayload) => {
      const place = pointerPlace(payload);
      clearDrag();
      routeDrop(payloadPaths(payload), place).catch((error) => log('error', `Could not open the dropped files: ${errorText(error)}`));
    }),
  ];
  return () => stops.forEach((stop) => stop());
}

async function handBrowserMusicFile(file: File): Promise<void> {
  const hand = workspaceHooks.handMusicBytesToWorkshop;
  if (!hand) {
    log('info', `${file.name} is a music file; the Music Workshop is not available in this build yet.`);
    return;
  }
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    log('error', `Could not read ${file.name}: ${errorText(error)}`);
    return;
  }
  if (hand(file.name, bytes)) log('info', `Reading ${file.name} into the Music Workshop.`);
}

// Browser preview: files dropped on the editor workspace are read in the page.
export async function dropBrowserFiles(files: readonly File[]): Promise<void> {
  if (files.some((file) => isProjectFile(file.name))) {
    log('info', 'Open a project by dropping it on the installed desktop application.');
    return;
  }
  const music = files.filter((file) => isMusicFile(file.name));
  for (const file of music) await handBrowserMusicFile(file);
  const texts = files.filter((file) => isOpenableTextFile(file.name));
  if (music.length === 0 && texts.length === 0) {
    log('info', 'Drop a text source file, a music module or a sound sample here.');
    return;
  }
  if (texts.length === 0) return;
  const read: Document[] = [];
  for (const file of texts) {
    try {
      const content = await file.text();
      read.push({ id: `browser:${file.name}`, path: null, name: file.name, content, savedContent: content });
    } catch (error) {
      log('error', `Could not read ${file.name}: ${errorText(error)}`);
    }
  }
  if (read.length === 0) return;
  updateDocumentState((current) => {
    const known = new Set(current.documents.map((document) => document.id));
    const added = read.filter((document) => !known.has(document.id));
    return { documents: [...current.documents, ...added], activeId: read[read.length - 1].id, helpActive: false };
  });
  workspaceHooks.closeAllWorkshops?.();
  workspaceHooks.forgetArtifact?.();
  log('success', read.length === 1 ? `Opened ${read[0].name}` : `Opened ${read.length} source files.`);
}
