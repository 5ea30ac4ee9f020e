// One pen action on a sprite frame: what changes, and the same asset back when nothing does
// (the workshops record no undo step for that).
import { describe, expect, it } from 'vitest';
import { paintFramePixel, type PenTool } from './pen-paint';

// Frame 1 holds a 3 × 3 picture: a wall of 2s down the middle splits the 0s.
const asset = () => ({
  frames: [
    [[0]],
    [
      [0, 2, 0],
      [0, 2, 0],
      [0, 2, 1],
    ],
  ],
});

describe('paintFramePixel', () => {
  it.each<[string, PenTool, number, number, number, number[][]]>([
    ['draw writes the pen', 'draw', 3, 0, 0, [[3, 2, 0], [0, 2, 0], [0, 2, 1]]],
    ['erase writes 0 whatever the pen', 'erase', 3, 1, 1, [[0, 2, 0], [0, 0, 0], [0, 2, 1]]],
    ['fill stops at the wall', 'fill', 1, 0, 2, [[1, 2, 0], [1, 2, 0], [1, 2, 1]]],
    ['fill joins the touching pixels of the same value only', 'fill', 3, 2, 0, [[0, 2, 3], [0, 2, 3], [0, 2, 1]]],
  ])('%s', (_name, tool, pen, x, y, frame) => {
    const before = asset();
    const after = paintFramePixel(before, 1, tool, pen, x, y);
    expect(after.frames[1]).toEqual(frame);
    expect(after.frames[0]).toBe(before.frames[0]);
    expect(before).toEqual(asset());
  });

  it.each<[string, PenTool, number, number, number]>([
    ['draw over the same value', 'draw', 2, 1, 0],
    ['erase of a clear pixel', 'erase', 1, 0, 0],
    ['fill with the value already there', 'fill', 2, 1, 2],
    ['a pixel outside the frame', 'draw', 1, 3, 0],
  ])('%s gives the same asset back', (_name, tool, pen, x, y) => {
    const before = asset();
    expect(paintFramePixel(before, 1, tool, pen, x, y)).toBe(before);
  });
});
