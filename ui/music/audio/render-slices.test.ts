import { describe, expect, it } from 'vitest';
import { FIRST_PIECE_FRAMES, nextPieceFrames, runInSlices } from './render-slices';
import type { SidRenderJob } from './sid-render-job';

describe('render slices', () => {
  it.each([
    // [frames, ms taken, next frames]
    [256, 16, 128], // a cold loop: the next piece shrinks to hold 8 ms
    [256, 1, 2048], // a warm loop: it grows
    [2048, 0.5, 4410], // capped
    [64, 80, 64], // never below 64 frames
    [256, 0, 4410], // too fast to time: the largest piece
  ])('sizes the piece after %i frames in %f ms as %i frames', (frames, took, next) => {
    expect(nextPieceFrames(frames, took)).toBe(next);
  });

  it('starts with a small piece and renders the whole job', async () => {
    const steps: number[] = [];
    const job = { done: false, progress: 0, rendered: 0, step(frames: number) { steps.push(frames); this.rendered += frames; this.done = this.rendered >= 20_000; } };
    expect(await runInSlices(job as unknown as SidRenderJob, () => true)).toBe(true);
    expect(steps[0]).toBe(FIRST_PIECE_FRAMES);
    expect(job.rendered).toBeGreaterThanOrEqual(20_000);
  });
});
