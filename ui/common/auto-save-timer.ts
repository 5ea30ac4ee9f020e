// The delayed silent save of a workshop with a current file. Each change restarts the
// delay (350 ms for most workshops, 450 ms for Apple II graphics); a change back to the
// text last loaded or written cancels it. Writes go out one after another. A pending save
// can be written at once with flush(), so a reset or a switch away never drops the last
// edits. A write that fails leaves the newest text unwritten until a later write or the
// workshop's own Save puts it on disk, so the close and switch questions still list it.

export interface AutoSaveOptions<T> {
  delayMs: number;
  /** Writes the value; resolves to the saved path, or null when nothing was written. */
  save: (value: T) => Promise<string | null>;
  /** Called after a successful save with the path written. */
  onSaved?: (path: string) => void;
  /** Called when the newest text's write fails (true) and when that stops holding (false). */
  onFailedChange?: (failed: boolean) => void;
}

// Timers holding a change that is not on disk yet, waiting or being written. A reset of the
// workshops (Back to code, a Tools-menu choice) writes these first, so the last edits are
// never dropped.
const timersWithPendingChanges = new Set<{ flush(): Promise<boolean> }>();

/** Whether any auto-save is waiting or being written. */
export function hasPendingAutoSaves(): boolean {
  return timersWithPendingChanges.size > 0;
}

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
  private writesInFlight = 0;
  // The newest text's write failed: the disk holds savedText, the screen holds more.
  private failed = false;
  // Counts baselines, so a save that finishes after a newer load does not move the baseline.
  private baselineGeneration = 0;

  constructor(private readonly options: AutoSaveOptions<T>) {}

  /** True while a change waits for its delay. */
  get pending(): boolean {
    return this.pendingValue !== null;
  }

  /** True while the newest change is not on disk: waiting, being written, or its write failed. */
  get unwritten(): boolean {
    return this.pendingValue !== null || this.writesInFlight > 0 || this.failed;
  }

  /** Takes text as the one on disk (after a load or a save); drops any pending change. */
  setBaseline(text: string | null): void {
    this.cancel();
    this.savedText = text;
    this.baselineGeneration += 1;
  }

  /**
   * The workshop's own Save wrote text. A change still waiting keeps waiting unless it is that
   * text; a write still in flight no longer decides whether the newest text is on disk.
   */
  markWritten(text: string): void {
    this.savedText = text;
    this.baselineGeneration += 1;
    if (this.pendingValue?.text === text) this.dropPending();
    this.setFailed(false);
  }

  /** A change of the value, with its serialised text. */
  change(value: T, text: string): void {
    if (text === this.savedText) {
      // Back to the text on disk: nothing is lost, unless a write of it is still on its way.
      this.dropPending();
      if (this.writesInFlight === 0) this.setFailed(false);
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

  /** Stops auto-saving: drops a pending change and forgets a failed write. */
  cancel(): void {
    this.dropPending();
    this.setFailed(false);
  }

  private dropPending(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pendingValue = null;
    if (this.writesInFlight === 0) timersWithPendingChanges.delete(this);
  }

  private setFailed(failed: boolean): void {
    if (failed === this.failed) return;
    this.failed = failed;
    this.options.onFailedChange?.(failed);
  }

  /**
   * Writes a pending change now, or waits for the write in flight. Resolves true when the
   * newest text is on disk (or nothing was changed), false when its write failed.
   */
  async flush(): Promise<boolean> {
    const pending = this.pendingValue;
    const generation = this.baselineGeneration;
    this.dropPending();
    if (pending === null) {
      await this.writing;
      return !this.failed;
    }
    // A change made while this text is written is compared with it: going back to the text
    // saved before is then a change to write, not a return to what is on disk.
    const previousText = this.savedText;
    this.savedText = pending.text;
    this.writesInFlight += 1;
    timersWithPendingChanges.add(this);
    const write = this.writing.then(() => this.options.save(pending.value)).catch(() => null);
    this.writing = write;
    const path = await write;
    this.writesInFlight -= 1;
    if (this.writesInFlight === 0 && this.pendingValue === null) timersWithPendingChanges.delete(this);
    // Only the write of the newest text since the last load decides what is lost.
    const newest = generation === this.baselineGeneration && this.savedText === pending.text;
    if (path === null) {
      // The disk still holds the text before.
      if (newest) {
        this.savedText = previousText;
        this.setFailed(true);
      }
      return false;
    }
    if (newest) this.setFailed(false);
    this.options.onSaved?.(path);
    return true;
  }
}
