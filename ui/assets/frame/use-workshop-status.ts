// A workshop's report to its host: whether it holds unsaved edits, and how to save them. The
// host calls the save when the user answers Save to a close or switch question; it is the
// workshop's own Save (which asks where for an asset that has no file yet). A workshop that
// auto-saves also passes its auto-save, so an edit whose write is still waiting or failed
// counts as unsaved when the host asks.
import { useCallback, useEffect, useRef } from 'react';
import type { WorkshopStatus } from './workshop-contract';
import type { AutoSaveState } from '../../common/use-auto-save';

export function useWorkshopStatus(
  onStatusChange: ((status: WorkshopStatus) => void) | undefined,
  dirty: boolean,
  save: () => Promise<boolean>,
  autoSave?: AutoSaveState,
): void {
  const latest = useRef(save);
  latest.current = save;
  const autoSaveRef = useRef(autoSave);
  autoSaveRef.current = autoSave;
  const saveNow = useCallback(() => latest.current(), []);
  const unwritten = useCallback(() => autoSaveRef.current?.unwritten() === true, []);
  const failed = autoSave?.failed === true;
  useEffect(() => onStatusChange?.({ dirty: dirty || failed, save: saveNow, unwritten }), [dirty, failed, onStatusChange, saveNow, unwritten]);
}
