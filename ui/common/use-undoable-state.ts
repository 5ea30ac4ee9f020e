// A workshop document held with its edit history: change() records the value before every
// edit (one undo step each), replace() puts in another document (a load or an import) and
// starts a fresh history. The ref keeps the newest value for edits made in one event.
import { useRef, useState } from 'react';
import type { EditHistory } from './edit-history';
import { useWorkshopEditHistory, type WorkshopEditHistory } from './use-edit-history';

/** Typing into one field within this long is one undo step, not one a key. */
const MERGE_MS = 1500;

export interface UndoableState<T> {
  value: T;
  /** mergeKey: changes of one text field in a row (a name typed key by key) make one step. */
  change(next: T | ((current: T) => T), mergeKey?: string): void;
  replace(next: T): void;
  /** Sets the value without an undo step, for state that is no edit (which step is chosen). */
  setQuietly(next: T | ((current: T) => T)): void;
  edits: WorkshopEditHistory;
}

export function useUndoableState<T>(initial: () => T, given: EditHistory | undefined, isOpen: boolean): UndoableState<T> {
  const [value, setValue] = useState<T>(initial);
  const latest = useRef(value);
  latest.current = value;
  const lastMerge = useRef<{ key: string; at: number } | null>(null);
  const put = (next: T) => {
    latest.current = next;
    setValue(next);
  };
  const edits = useWorkshopEditHistory<T>(given, isOpen, () => latest.current, put);
  const resolve = (next: T | ((current: T) => T)) => (typeof next === 'function' ? (next as (current: T) => T)(latest.current) : next);
  return {
    value,
    edits,
    change(next, mergeKey) {
      const before = latest.current;
      const after = resolve(next);
      if (after === before) return;
      const now = Date.now();
      const merging = mergeKey !== undefined && lastMerge.current?.key === mergeKey && now - lastMerge.current.at < MERGE_MS && edits.canUndo;
      if (!merging) edits.history.record(before);
      lastMerge.current = mergeKey === undefined ? null : { key: mergeKey, at: now };
      put(after);
    },
    replace(next) {
      lastMerge.current = null;
      put(next);
      edits.history.clear();
    },
    setQuietly(next) {
      put(resolve(next));
    },
  };
}
