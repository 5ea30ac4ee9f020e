import { describe, expect, it } from 'vitest';
import { copyRect, fillRect, flipClip, moveRect, pasteClip, rectBetween, rotateClip, transformRect } from './pixel-selection';

// A 4 × 3 grid whose values name their place: 10 × row + column + 1.
const grid = () => Array.from({ length: 3 }, (_, y) => Array.from({ length: 4 }, (_, x) => 10 * y + x + 1));

describe('pixel selections', () => {
  it('spans the rectangle between two cells in any order, and copies and clears it', () => {
    const rect = rectBetween({ x: 2, y: 2 }, { x: 1, y: 1 });
    expect(rect).toEqual({ x: 1, y: 1, width: 2, height: 2 });
    expect(copyRect(grid(), rect)).toEqual([[12, 13], [22, 23]]);
    expect(fillRect(grid(), rect)).toEqual([[1, 2, 3, 4], [11, 0, 0, 14], [21, 0, 0, 24]]);
  });

  it('pastes opaque and clips at every edge', () => {
    const blank = Array.from({ length: 3 }, () => [0, 0, 0, 0]);
    expect(pasteClip(blank, [[7, 0], [8, 9]], 3, 2)).toEqual([[0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 7]]);
    expect(pasteClip(grid(), [[7, 0], [8, 9]], -1, -1)).toEqual([[9, 2, 3, 4], [11, 12, 13, 14], [21, 22, 23, 24]]);
  });

  it('moves a selection, clearing where it was and dropping what leaves the grid', () => {
    const moved = moveRect(grid(), { x: 0, y: 0, width: 2, height: 1 }, 3, 1);
    expect(moved.rect).toEqual({ x: 3, y: 1, width: 2, height: 1 });
    expect(moved.grid).toEqual([[0, 0, 3, 4], [11, 12, 13, 1], [21, 22, 23, 24]]);
  });

  it('flips and turns clips, and turns a selection in place clipped at the edge', () => {
    const clip = [[1, 2, 3], [4, 5, 6]];
    expect(flipClip(clip, 'horizontal')).toEqual([[3, 2, 1], [6, 5, 4]]);
    expect(flipClip(clip, 'vertical')).toEqual([[4, 5, 6], [1, 2, 3]]);
    expect(rotateClip(clip)).toEqual([[4, 1], [5, 2], [6, 3]]);
    expect(rotateClip(rotateClip(rotateClip(rotateClip(clip))))).toEqual(clip);
    // A 3 × 1 row at the right edge turns into a column that the bottom edge cuts to 2.
    const turned = transformRect(grid(), { x: 1, y: 1, width: 3, height: 1 }, rotateClip);
    expect(turned.rect).toEqual({ x: 1, y: 1, width: 1, height: 2 });
    expect(turned.grid).toEqual([[1, 2, 3, 4], [11, 12, 0, 0], [21, 13, 23, 24]]);
  });
});
