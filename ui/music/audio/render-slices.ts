// Runs a render job on the window's thread a slice at a time: each slice stops once it has
// worked for 25 ms, then the window gets a turn (input, painting, the progress line), so no
// step holds it near the 50 ms a user notices.
import type { SidRenderJob } from './sid-render-job';

const SLICE_BUDGET_MS = 25;
/** 50 ms of audio: small enough that one piece stays short even before the engine has compiled the loop. */
const PIECE_FRAMES = 2205;

export function yieldToWindow(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Runs the job to its end unless `isCurrent` turns false between slices (a newer preview or
 * a stop): then it gives up and answers false.
 */
export async function runInSlices(job: SidRenderJob, isCurrent: () => boolean, onProgress?: (progress: number) => void): Promise<boolean> {
  while (!job.done) {
    if (!isCurrent()) return false;
    const start = performance.now();
    do job.step(PIECE_FRAMES);
    while (!job.done && performance.now() - start < SLICE_BUDGET_MS);
    onProgress?.(job.progress);
    await yieldToWindow();
  }
  return isCurrent();
}
