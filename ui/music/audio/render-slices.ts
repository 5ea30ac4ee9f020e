// Runs a render job on the window's thread a slice at a time: each slice stops once it has
// worked for 16 ms (a frame), then the window gets a turn (input, painting, the progress
// line), so no step holds it near the 50 ms a user notices.
import type { SidRenderJob } from './sid-render-job';

const SLICE_BUDGET_MS = 16;
/**
 * A slice is made of pieces, each sized from what the last one cost so it takes about 8 ms.
 * The first is small: until the engine has compiled the render loop a frame costs many times
 * what it costs later (50 ms of audio took 75 ms cold, 10 ms warm), so a fixed piece sized for
 * the warm loop held the window on the first preview of a page.
 */
export const FIRST_PIECE_FRAMES = 256;
const PIECE_TARGET_MS = 8;
const MIN_PIECE_FRAMES = 64;
const MAX_PIECE_FRAMES = 4410;

/** The next piece's frames: the last piece's rate aimed at 8 ms, within 64..4410 frames. */
export function nextPieceFrames(frames: number, tookMs: number): number {
  const scaled = tookMs > 0 ? Math.round((frames * PIECE_TARGET_MS) / tookMs) : MAX_PIECE_FRAMES;
  return Math.min(MAX_PIECE_FRAMES, Math.max(MIN_PIECE_FRAMES, scaled));
}

// A message to the page's own port comes back as a new task without the 4 ms the web view
// adds to chains of zero timers, so short slices do not slow a long render down.
let port: MessagePort | null = null;
const waiting: Array<() => void> = [];

export function yieldToWindow(): Promise<void> {
  if (typeof MessageChannel === 'undefined') return new Promise((resolve) => setTimeout(resolve, 0));
  if (!port) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => waiting.shift()?.();
    // Node keeps a process alive while a port listens; the page has no such notion.
    for (const end of [channel.port1, channel.port2]) (end as { unref?: () => void }).unref?.();
    port = channel.port2;
  }
  return new Promise((resolve) => {
    waiting.push(resolve);
    port!.postMessage(null);
  });
}

/**
 * Runs the job to its end unless `isCurrent` turns false between slices (a newer preview or
 * a stop): then it gives up and answers false.
 */
export async function runInSlices(job: SidRenderJob, isCurrent: () => boolean, onProgress?: (progress: number) => void): Promise<boolean> {
  let piece = FIRST_PIECE_FRAMES;
  // The job was just set up (timeline, voices, mixer): the window gets a turn before rendering starts.
  await yieldToWindow();
  while (!job.done) {
    if (!isCurrent()) return false;
    const start = performance.now();
    let now = start;
    do {
      const before = now;
      job.step(piece);
      now = performance.now();
      piece = nextPieceFrames(piece, now - before);
    } while (!job.done && now - start < SLICE_BUDGET_MS);
    onProgress?.(job.progress);
    await yieldToWindow();
  }
  return isCurrent();
}
