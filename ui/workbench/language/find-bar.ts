// The find bar's state and moves: plain, case-insensitive search in the active model.
import { useSyncExternalStore } from 'react';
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
  const editor = activeCodeEditor();
  const selection = editor?.getSelection();
  const model = editor?.getModel();
  let query = state.query;
  let index = state.index;
  if (selection && model && !selection.isEmpty() && selection.startLineNumber === selection.endLineNumber) {
    query = model.getValueInRange(selection);
    index = 0;
  }
  update({ open: true, query, index, focusRequest: state.focusRequest + 1 });
}

export function closeFindBar(): void {
  update({ open: false });
  activeCodeEditor()?.focus();
}

export function setFindQuery(query: string): void {
  update({ query, index: 0 });
}

export function findMatchRanges() {
  const model = activeCodeEditor()?.getModel();
  if (!model || state.query === '') return [];
  return model.findMatches(state.query, false, false, false, null, false).map((match) => match.range);
}

export function findCount(): number {
  return findMatchRanges().length;
}

export function moveToMatch(backwards: boolean): void {
  const editor = activeCodeEditor();
  const ranges = findMatchRanges();
  const index = stepMatch(state.index, ranges.length, backwards);
  update({ index });
  if (!editor || index === 0) return;
  const range = ranges[index - 1];
  editor.setSelection(range);
  editor.revealRangeInCenter(range);
}
