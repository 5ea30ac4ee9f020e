// A workshop's side of the edit history: the history the host handed over (or one of its
// own when the host gave none), bound to the workshop's latest state, and shown to the
// window's undo and redo keys while the workshop is the visible one.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { EditHistory, showEditHistory } from './edit-history';

export interface WorkshopEditHistory {
  history: EditHistory;
  canUndo: boolean;
  canRedo: boolean;
}

export function useWorkshopEditHistory<T>(
  given: EditHistory | undefined,
  isOpen: boolean,
  capture: () => T,
  restore: (snapshot: T) => void,
): WorkshopEditHistory {
  const [own] = useState(() => new EditHistory());
  const history = given ?? own;
  const latest = useRef({ capture, restore });
  latest.current = { capture, restore };

  useEffect(
    () =>
      history.bind<T>({
        capture: () => latest.current.capture(),
        restore: (snapshot) => latest.current.restore(snapshot),
      }),
    [history],
  );
  useEffect(() => (isOpen ? showEditHistory(history) : undefined), [history, isOpen]);

  const canUndo = useSyncExternalStore(
    (listener) => history.subscribe(listener),
    () => history.canUndo,
  );
  const canRedo = useSyncExternalStore(
    (listener) => history.subscribe(listener),
    () => history.canRedo,
  );
  return { history, canUndo, canRedo };
}
