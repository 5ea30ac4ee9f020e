// The animation preview of the frame-based workshops: Play steps through the frames on a
// fixed interval (280 ms for the sprite workshops, 260 ms for Apple II graphics) and
// wraps around; Stop halts on the frame shown.

export const PREVIEW_FRAME_INTERVAL_MS = 280;

/** The frame after index in a cycle of count frames. */
export function nextPreviewFrame(index: number, count: number): number {
  if (count <= 0) return 0;
  return (Math.max(0, Math.floor(index)) + 1) % count;
}

/** A preview frame index kept inside a list of count frames. */
export function clampPreviewFrame(index: number, count: number): number {
  return Math.min(Math.max(0, count - 1), Math.max(0, Math.floor(index)));
}

/** The timer behind Play and Stop. It calls onTick once per interval while playing. */
export class PreviewPlayer {
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(
    private readonly onTick: () => void,
    private readonly intervalMs = PREVIEW_FRAME_INTERVAL_MS,
  ) {}

  get playing(): boolean {
    return this.timer !== null;
  }

  play(): void {
    if (this.timer !== null) return;
    this.timer = setInterval(this.onTick, this.intervalMs);
  }

  stop(): void {
    if (this.timer === null) return;
    clearInterval(this.timer);
    this.timer = null;
  }
}
