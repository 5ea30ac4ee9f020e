// A workshop's side of auto-save: while the host offers a silent save (a current file
// exists), each change of the asset's text is written after the delay. That holds for a
// new asset too once its first Save gave it a file: the host then names the file but loads
// nothing, and the edits after that Save still have to reach it. The text right after a
// load is the baseline and is not written, unless the workshop asks for that (Apple II
// graphics write the loaded state too). A change still pending when another asset loads
// is written first, through the save of its own asset. The workshop must replace its state
// during the render that sees the new loaded value, so that this hook's effect already
// sees the loaded asset's text. The hook tells the workshop whether an auto-save failed,
// so the edits it holds count as unsaved, and lets the host ask at any moment whether the
// newest edit is on disk.
import { useEffect, useRef, useState } from 'react';
import { AutoSaveTimer } from './auto-save-timer';

export interface AutoSaveInput<T> {
  save: ((asset: T) => Promise<string | null>) | undefined;
  /** The host's loaded asset: a new value is a load. */
  loaded: unknown;
  asset: T;
  text: string;
  delayMs: number;
  saveLoadedState?: boolean;
  /** False stops watching (a hidden tile map workshop); a change still pending is written first. */
  active?: boolean;
  onSaved(path: string, asset: T): void;
  /** The newest edit's write failed (the host's log says why). */
  onFailed?(): void;
}

/** The status line of a workshop whose auto-save failed. */
export const AUTO_SAVE_FAILED_STATUS = 'Not saved: the auto-save failed (the Output log says why). Save tries again.';

export interface AutoSaveState {
  /** The newest edit's write failed: the workshop holds unsaved edits. */
  failed: boolean;
  /** Whether the newest edit is not on disk yet (waiting, being written or failed), now. */
  unwritten(): boolean;
  /** The workshop's own Save wrote this text. */
  written(text: string): void;
}

interface PendingSave<T> {
  asset: T;
  save: (asset: T) => Promise<string | null>;
}

export function useAutoSave<T>({ save, loaded, asset, text, delayMs, saveLoadedState = false, active = true, onSaved, onFailed }: AutoSaveInput<T>): AutoSaveState {
  const onSavedRef = useRef(onSaved);
  onSavedRef.current = onSaved;
  const onFailedRef = useRef(onFailed);
  onFailedRef.current = onFailed;
  const [failed, setFailed] = useState(false);
  const [timer] = useState(
    () =>
      new AutoSaveTimer<PendingSave<T>>({
        delayMs,
        save: async (pending) => {
          const path = await pending.save(pending.asset);
          if (path !== null) onSavedRef.current(path, pending.asset);
          return path;
        },
        onFailedChange: (nowFailed) => {
          setFailed(nowFailed);
          if (nowFailed) onFailedRef.current?.();
        },
      }),
  );
  const [calls] = useState(() => ({ unwritten: () => timer.unwritten, written: (saved: string) => timer.markWritten(saved) }));
  const lastLoaded = useRef<unknown>(loaded);
  const started = useRef(false);

  useEffect(() => {
    if (!started.current || lastLoaded.current !== loaded) {
      if (started.current) void timer.flush();
      started.current = true;
      lastLoaded.current = loaded;
      timer.setBaseline(saveLoadedState ? null : text);
    }
    if (!active) void timer.flush();
    else if (save !== undefined) timer.change({ asset, save }, text);
    else timer.cancel();
  }, [timer, loaded, save, asset, text, saveLoadedState, active]);

  // A workshop that goes away writes what is still pending.
  useEffect(() => () => void timer.flush(), [timer]);
  return { failed, ...calls };
}
