// F12 and Ctrl/Meta+click in the workbench: go to the one answer, or open the chooser.
import { useSyncExternalStore } from 'react';
import type * as Monaco from 'monaco-editor/esm/vs/editor/editor.api.js';
import { getDocumentState } from '../documents/document-store';
import { findDocument } from '../documents/document-model';
import { openTextFiles, revealLocation } from '../documents/document-actions';
import { chooserBox, type ChooserKind } from './chooser-model';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { navigate } from './language-queries';
import { gatherRequest } from './language-service';
import { monacoApi } from './language-registration';
import { isCurrentGeneration, nextGeneration } from './language-service';
import type { SymbolPlace } from './symbol-index';

export interface ChooserState {
  kind: ChooserKind;
  results: SymbolPlace[];
  top: number;
  left: number;
  height: number;
}

let chooser: ChooserState | null = null;
const listeners = new Set<() => void>();

function setChooser(next: ChooserState | null): void {
  chooser = next;
  listeners.forEach((listener) => listener());
}

export function useChooser(): ChooserState | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => chooser,
  );
}

export function closeChooser(): void {
  setChooser(null);
}

export async function goToPlace(place: SymbolPlace): Promise<void> {
  setChooser(null);
  const open = findDocument(getDocumentState().documents, place.documentId);
  if (!open && place.documentPath) await openTextFiles([place.documentPath]);
  await revealLocation(open ? open.id : (place.documentPath ?? place.documentId), place.lineNumber);
}

export async function navigateFrom(
  model: Monaco.editor.ITextModel,
  position: Monaco.IPosition,
  pointer: { left: number; top: number } | null,
): Promise<void> {
  if (model.getLanguageId() !== GLIMBY_LANGUAGE_ID) return;
  const generation = nextGeneration('navigation');
  const key = (address: string) => monacoApi().Uri.parse(address).toString();
  const word = model.getWordAtPosition(position)?.word ?? null;
  let answer = navigate(await gatherRequest(model, 'includes', key), position.lineNumber, word);
  // Usages can sit in any source of the project: read them all.
  if (answer.kind === 'usage') answer = navigate(await gatherRequest(model, 'everything', key), position.lineNumber, word);
  if (!isCurrentGeneration('navigation', generation) || model.isDisposed()) return;
  const results = answer.results;
  if (results.length === 0) return;
  if (results.length === 1) {
    await goToPlace(results[0]);
    return;
  }
  const box = chooserBox(results.length, pointer, { width: window.innerWidth, height: window.innerHeight });
  setChooser({ kind: answer.kind, results, ...box });
}
