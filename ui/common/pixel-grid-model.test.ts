import { describe, expect, it } from 'vitest';
import { cellAtPoint, cellsBetween, paintCells, rgbFromHex } from './pixel-grid-model';

describe('pixel grid', () => {
  it('writes one RGBA pixel per cell, unknown indexes transparent', () => {
    const target = new Uint8ClampedArray(3 * 4).fill(9);
    paintCells(target, [1, 0, 7], [rgbFromHex('#000'), rgbFromHex('#ff8000')]);
    expect([...target]).toEqual([255, 128, 0, 255, 0, 0, 0, 255, 9, 9, 9, 0]);
  });

  it.each([
    [0, 0, { x: 0, y: 0 }],
    [159.9, 79.9, { x: 7, y: 7 }],
    [160, 10, null],
    [-1, 10, null],
    [100, 45, { x: 5, y: 4 }],
  ])('maps the point %d,%d of a 160 × 80 grid of 8 × 8 cells to %j', (x, y, cell) => {
    expect(cellAtPoint(x, y, 160, 80, 8, 8)).toEqual(cell);
  });

  it('fills the cells a fast stroke jumped over', () => {
    expect(cellsBetween({ x: 0, y: 0 }, { x: 3, y: 1 })).toEqual([
      { x: 1, y: 0 },
      { x: 2, y: 1 },
      { x: 3, y: 1 },
    ]);
    expect(cellsBetween({ x: 2, y: 2 }, { x: 2, y: 2 })).toEqual([{ x: 2, y: 2 }]);
  });

  it('reads short and long hex colours, else black', () => {
    expect([rgbFromHex('#fff'), rgbFromHex('12ab34'), rgbFromHex('red')]).toEqual([
      [255, 255, 255],
      [18, 171, 52],
      [0, 0, 0],
    ]);
  });
});
