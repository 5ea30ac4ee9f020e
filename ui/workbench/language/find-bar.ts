// The find bar's state and moves: plain, case-insensitive search in the active document.
import { useSyncExternalStore } from 'react';
import type { EditorView } from '@codemirror/view';
import { activeCodeEditor } from '../documents/editor-commands';
import { stepMatch } from './chooser-model';

export interface FindBarState {
  open: boolean;
  query: string;
  // 1-based number of the selected match; 0 before the first move.
  index: number;
  // Bumped on every open, so the field takes focus again.
  focusRequest: number;
}

let state: FindBarState = { open: false, query: '', index: 0, focusRequest: 0 };
const listeners = new Set<() => void>();

function update(change: Partial<FindBarState>): void {
  state = { ...state, ...change };
  listeners.forEach((listener) => listener());
}

export function useFindBar(): FindBarState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => state,
  );
}

export function openFindBar(): void {
  const view = activeCodeEditor();
  let query = state.query;
  let index = state.index;
  const selection = view?.state.selection.main;
  if (view && selection && !selection.empty && view.state.doc.lineAt(selection.from).number === view.state.doc.lineAt(selection.to).number) {
    query = view.state.sliceDoc(selection.from, selection.to);
    index = 0;
  }
  update({ open: true, query, index, focusRequest: state.focusRequest + 1 });
}

export function closeFindBar(): void {
  if (!state.open) return;
  update({ open: false });
  activeCodeEditor()?.focus();
}

// Closes the bar without moving the focus (another view takes the editor's place).
export function hideFindBar(): void {
  if (state.open) update({ open: false });
}

export function setFindQuery(query: string): void {
  update({ query, index: 0 });
}

// Offsets of every match of the query in the text, case-insensitive, not overlapping.
export function matchOffsets(text: string, query: string): Array<{ from: number; to: number }> {
  if (query === '') return [];
  const haystack = text.toLowerCase();
  const needle = query.toLowerCase();
  const found: Array<{ from: number; to: number }> = [];
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.length)) {
    found.push({ from: at, to: at + query.length });
  }
  return found;
}

export function findMatchRanges(): Array<{ from: number; to: number }> {
  const view = activeCodeEditor();
  if (!view) return [];
  return matchOffsets(view.state.doc.toString(), state.query);
}

export function findCount(): number {
  return findMatchRanges().length;
}

export function moveToMatch(backwards: boolean): void {
  const view = activeCodeEditor();
  const ranges = findMatchRanges();
  const index = stepMatch(state.index, ranges.length, backwards);
  update({ index });
  if (!view || index === 0) return;
  const range = ranges[index - 1];
  // The view's own class makes the centring effect: this module stays free of editor code.
  const View = view.constructor as typeof EditorView;
  view.dispatch({ selection: { anchor: range.from, head: range.to }, effects: View.scrollIntoView(range.from, { y: 'center' }) });
}
