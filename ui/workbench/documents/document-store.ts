// The open documents and everything the document area shows, in one small store.
import { useSyncExternalStore } from 'react';
import type { Document } from './document-model';

export interface PendingReveal {
  id: string;
  line: number;
  startColumn?: number;
  endColumn?: number;
}

export interface UnsavedDialogRow {
  id: string;
  name: string;
  detail: string;
  ticked: boolean;
}

export interface UnsavedDialogState {
  heading: string;
  text: string;
  closeLabel: string;
  rows: UnsavedDialogRow[];
}

export interface DocumentState {
  documents: Document[];
  activeId: string | null;
  // The help tab belongs to the help viewer; the tab strip only shows and closes it.
  helpName: string | null;
  helpActive: boolean;
  projectPath: string | null;
  pendingReveal: PendingReveal | null;
  unsavedDialog: UnsavedDialogState | null;
}

const initialState: DocumentState = {
  documents: [],
  activeId: null,
  helpName: null,
  helpActive: false,
  projectPath: null,
  pendingReveal: null,
  unsavedDialog: null,
};

let state: DocumentState = initialState;
const listeners = new Set<() => void>();

export function getDocumentState(): DocumentState {
  return state;
}

export function updateDocumentState(change: (current: DocumentState) => Partial<DocumentState>): void {
  const patch = change(state);
  let changed = false;
  for (const key of Object.keys(patch) as (keyof DocumentState)[]) {
    if (patch[key] !== state[key]) changed = true;
  }
  if (!changed) return;
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function subscribeDocuments(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useDocumentState(): DocumentState {
  return useSyncExternalStore(subscribeDocuments, getDocumentState, getDocumentState);
}

export function activeDocument(current: DocumentState = state): Document | null {
  if (current.activeId === null) return null;
  return current.documents.find((document) => document.id === current.activeId) ?? null;
}

// Replaces one document by id; a missing id changes nothing.
export function replaceDocument(id: string, change: (document: Document) => Document): void {
  updateDocumentState((current) => {
    const index = current.documents.findIndex((document) => document.id === id);
    if (index < 0) return {};
    const next = change(current.documents[index]);
    if (next === current.documents[index]) return {};
    const documents = current.documents.slice();
    documents[index] = next;
    return { documents };
  });
}

// For tests only.
export function resetDocumentState(): void {
  state = initialState;
  for (const listener of [...listeners]) listener();
}

// Saving under a new path gives a document a new id; the editor host carries its view
// (caret, scroll) over to the new id.
const renames = new Map<string, string>();

export function noteRename(fromId: string, toId: string): void {
  if (fromId !== toId) renames.set(toId, fromId);
}

export function takeRename(toId: string): string | undefined {
  const fromId = renames.get(toId);
  renames.delete(toId);
  return fromId;
}
