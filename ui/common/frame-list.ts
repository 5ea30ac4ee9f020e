// The frame list operations the frame-based workshops share: the selection that follows a
// deleted frame, and adding or copying frames. Frames are plain values; every function
// returns a new list.

/** The selected (or preview) index after deleting frame `deleted` from a list. */
export function indexAfterDelete(selected: number, deleted: number, countAfter: number): number {
  if (selected > deleted) return selected - 1;
  return Math.min(selected, Math.max(0, countAfter - 1));
}

export function withoutFrame<T>(frames: readonly T[], index: number): T[] {
  if (frames.length <= 1 || index < 0 || index >= frames.length) return frames.slice();
  return frames.filter((_, position) => position !== index);
}

/** The list with frame `from` copied over frame `to` (a deep copy of the rows). */
export function withFrameCopied(frames: readonly (readonly (readonly number[])[])[], from: number, to: number): number[][][] {
  return frames.map((frame, index) =>
    index === to && frames[from] !== undefined ? frames[from].map((row) => row.slice()) : (frame as number[][]),
  );
}

/** A blank frame of rows × columns zeros. */
export function blankFrame(columns: number, rows: number): number[][] {
  return Array.from({ length: rows }, () => new Array<number>(columns).fill(0));
}
