// A workshop's report to its host: whether it holds unsaved edits, and how to save them. The
// host calls the save when the user answers Save to a close or switch question; it is the
// workshop's own Save (which asks where for an asset that has no file yet).
import { useCallback, useEffect, useRef } from 'react';
import type { WorkshopStatus } from './workshop-contract';

export function useWorkshopStatus(onStatusChange: ((status: WorkshopStatus) => void) | undefined, dirty: boolean, save: () => Promise<boolean>): void {
  const latest = useRef(save);
  latest.current = save;
  const saveNow = useCallback(() => latest.current(), []);
  useEffect(() => onStatusChange?.({ dirty, save: saveNow }), [dirty, onStatusChange, saveNow]);
}
