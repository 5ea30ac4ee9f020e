// The chooser menu's state (F12, Ctrl+click or Shift+F12 with several answers), and going
// to a chosen place.
import { useSyncExternalStore } from 'react';
import { getDocumentState } from '../documents/document-store';
import { findDocument } from '../documents/document-model';
import { openTextFiles, revealLocation } from '../documents/document-actions';
import type { ChooserKind } from './chooser-model';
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

export function setChooser(next: ChooserState | null): void {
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

