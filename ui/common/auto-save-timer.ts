// The delayed silent save of a workshop with a current file. Each change restarts the
// delay (350 ms for most workshops, 450 ms for Apple II graphics); a change back to the
// text last loaded or written cancels it. Writes go out one after another. A pending save
// can be written at once with flush(), so a reset or a switch away never drops the last
// edits.

export interface AutoSaveOptions<T> {
  delayMs: number;
  /** Writes the value; resolves to the saved path, or null when nothing was written. */
  save: (value: T) => Promise<string | null>;
  /** Called after a successful save with the path written. */
  onSaved?: (path: string) => void;
}

// Timers holding a change that is not on disk yet. A reset of the workshops (Back to code,
// a Tools-menu choice) writes these first, so the last edits are never dropped.
const timersWithPendingChanges = new Set<{ flush(): Promise<boolean> }>();

/** Writes every pending auto-save now. Resolves false when any of them failed. */
export async function flushPendingAutoSaves(): Promise<boolean> {
  const results = await Promise.all([...timersWithPendingChanges].map((timer) => timer.flush()));
  return results.every(Boolean);
}

export class AutoSaveTimer<T> {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pendingValue: { value: T; text: string } | null = null;
  // The text on disk, or on its way there once a write has started.
  private savedText: string | null = null;
  // The write in flight: the next one waits for it, so the file ends with the newest text.
  private writing: Promise<string | null> = Promise.resolve(null);
  // Counts baselines, so a save that finishes after a newer load does not move the baseline.
  private baselineGeneration = 0;

  constructor(private readonly options: AutoSaveOptions<T>) {}

  /** True while a change waits for its delay. */
  get pending(): boolean {
    return this.pendingValue !== null;
  }

  /** Takes text as the one on disk (after a load or a save); drops any pending change. */
  setBaseline(text: string | null): void {
    this.cancel();
    this.savedText = text;
    this.baselineGeneration += 1;
  }

  /** A change of the value, with its serialised text. */
  change(value: T, text: string): void {
    if (text === this.savedText) {
      this.cancel();
      return;
    }
    // The same text again (the workshop re-rendered) is no change: the delay runs on.
    if (this.pendingValue?.text === text && this.timer !== null) {
      this.pendingValue = { value, text };
      return;
    }
    this.pendingValue = { value, text };
    timersWithPendingChanges.add(this);
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      void this.flush();
    }, this.options.delayMs);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pendingValue = null;
    timersWithPendingChanges.delete(this);
  }

  /** Writes a pending change now. Resolves true when nothing was pending or the save succeeded. */
  async flush(): Promise<boolean> {
    const pending = this.pendingValue;
    const generation = this.baselineGeneration;
    this.cancel();
    if (pending === null) return true;
    // A change made while this text is written is compared with it: going back to the text
    // saved before is then a change to write, not a return to what is on disk.
    const previousText = this.savedText;
    this.savedText = pending.text;
    const write = this.writing.then(() => this.options.save(pending.value)).catch(() => null);
    this.writing = write;
    const path = await write;
    if (path === null) {
      // The disk still holds the text before, unless a load or a newer write moved on since.
      if (generation === this.baselineGeneration && this.savedText === pending.text) this.savedText = previousText;
      return false;
    }
    this.options.onSaved?.(path);
    return true;
  }
}
