// The code editor's caret for the status bar: line and column (1-based) and how many
// characters the selection holds; null while no document is shown.
import { useSyncExternalStore } from 'react';

export interface CaretPlace {
  line: number;
  column: number;
  selected: number;
}

let caret: CaretPlace | null = null;
const listeners = new Set<() => void>();

export function setCaret(next: CaretPlace | null): void {
  if (caret === next || (caret && next && caret.line === next.line && caret.column === next.column && caret.selected === next.selected)) return;
  caret = next;
  listeners.forEach((listener) => listener());
}

export function useCaret(): CaretPlace | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => caret,
  );
}
