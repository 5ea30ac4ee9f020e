// One editor state per open document, kept in step with the document store: each holds the
// document's text, undo history, selection and markers across tab switches, with the
// scroll position kept beside it. Edits in the editor flow into the store; text that
// changes in the store (reload, reopen) flows into the state as one undoable edit.
import { isolateHistory } from '@codemirror/commands';
import { Annotation, type EditorState, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { editorLanguageFor, modelAddress, type Document } from './document-model';
import { takeRename } from './document-store';
import { createEditorState } from './editor-setup';

interface Entry {
  state: EditorState;
  // The text the store and the state last agreed on.
  synced: string;
  // Where the view was scrolled when another document took its place.
  scroll: { top: number; left: number } | null;
}

// Marks the edits that bring the store's text into a state: they are not reported back.
export const fromStore = Annotation.define<boolean>();

const entries = new Map<string, Entry>();
// The view and the id of the document it shows: that document's state lives in the view.
let shown: { view: EditorView; id: string } | null = null;

function createEntry(document: Document): Entry {
  const state = createEditorState(
    { id: document.id, address: modelAddress(document), language: editorLanguageFor(document.name), name: document.name },
    document.content,
  );
  return { state, synced: document.content, scroll: null };
}

// The current state of a document, in the view or kept aside.
export function stateFor(id: string): EditorState | null {
  if (shown && shown.id === id) return shown.view.state;
  return entries.get(id)?.state ?? null;
}

// Applies a change to a document's state, shown or not.
export function updateDocumentEditor(id: string, change: TransactionSpec): void {
  if (shown && shown.id === id) {
    shown.view.dispatch(change);
    return;
  }
  const entry = entries.get(id);
  if (entry) entry.state = entry.state.update(change).state;
}

export function openDocumentIds(): string[] {
  return [...entries.keys()];
}

// Records that the editor's text changed: the store takes it as the document's content.
export function noteEditorText(id: string, text: string): void {
  const entry = entries.get(id);
  if (entry) entry.synced = text;
}

// Brings the states in line with the documents; returns the ids whose state is new or
// took new text from the store.
export function syncModels(documents: readonly Document[]): string[] {
  const touched: string[] = [];
  const alive = new Set<string>();
  for (const document of documents) {
    alive.add(document.id);
    const entry = entries.get(document.id);
    if (!entry) {
      const fresh = createEntry(document);
      const fromId = takeRename(document.id);
      if (fromId !== undefined) fresh.scroll = entries.get(fromId)?.scroll ?? null;
      entries.set(document.id, fresh);
      touched.push(document.id);
      continue;
    }
    if (document.content !== entry.synced) {
      entry.synced = document.content;
      const current = stateFor(document.id)!;
      updateDocumentEditor(document.id, {
        changes: { from: 0, to: current.doc.length, insert: document.content },
        annotations: [fromStore.of(true), isolateHistory.of('full')],
      });
      touched.push(document.id);
    }
  }
  for (const id of [...entries.keys()]) {
    if (alive.has(id)) continue;
    entries.delete(id);
    if (shown?.id === id) shown = null;
  }
  return touched;
}

// Puts a document's state into the view (the one shown before is kept aside with its
// scroll position); null shows the empty state given.
export function showInView(view: EditorView, id: string | null, empty: EditorState): void {
  if (shown && shown.id === id && shown.view === view) return;
  if (shown) {
    const previous = entries.get(shown.id);
    if (previous) {
      previous.state = shown.view.state;
      previous.scroll = { top: shown.view.scrollDOM.scrollTop, left: shown.view.scrollDOM.scrollLeft };
    }
  }
  const entry = id === null ? undefined : entries.get(id);
  if (!entry) {
    shown = null;
    if (view.state !== empty) view.setState(empty);
    return;
  }
  shown = { view, id: id! };
  view.setState(entry.state);
  const scroll = entry.scroll;
  if (scroll) {
    view.requestMeasure({
      read: () => null,
      write: () => {
        view.scrollDOM.scrollTop = scroll.top;
        view.scrollDOM.scrollLeft = scroll.left;
      },
    });
  }
}

export function shownDocumentId(): string | null {
  return shown?.id ?? null;
}

// The view is going away: its document's state is kept.
export function detachView(view: EditorView): void {
  if (!shown || shown.view !== view) return;
  const entry = entries.get(shown.id);
  if (entry) entry.state = view.state;
  shown = null;
}
