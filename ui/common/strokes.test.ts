import { describe, expect, it } from 'vitest';
import { cellAtPoint, cellsOnLine, paintCells, strokeTo } from './strokes';

const box = { left: 10, top: 20, width: 240, height: 210 };

describe('pointer to cell', () => {
  it.each([
    [10, 20, { x: 0, y: 0 }],
    [249.9, 229.9, { x: 23, y: 20 }],
    [130, 125, { x: 12, y: 10 }],
    [9.9, 100, null],
    [250, 100, null],
    [100, 230, null],
  ])('(%s, %s) maps by proportion to %j', (x, y, expected) => {
    expect(cellAtPoint(x, y, box, 24, 21)).toEqual(expected);
  });

  it('finds no cell in an empty box', () => {
    expect(cellAtPoint(0, 0, { left: 0, top: 0, width: 0, height: 0 }, 8, 8)).toBeNull();
  });
});

describe('strokes', () => {
  it('draws a line through every cell between samples', () => {
    expect(cellsOnLine({ x: 0, y: 0 }, { x: 3, y: 1 })).toEqual([
      { x: 0, y: 0 },
      { x: 1, y: 0 },
      { x: 2, y: 1 },
      { x: 3, y: 1 },
    ]);
    expect(cellsOnLine({ x: 2, y: 2 }, { x: 2, y: 0 })).toEqual([
      { x: 2, y: 2 },
      { x: 2, y: 1 },
      { x: 2, y: 0 },
    ]);
  });

  it('paints the first cell, then only the new cells of each sample', () => {
    const first = strokeTo(null, { x: 1, y: 1 });
    expect(first.cells).toEqual([{ x: 1, y: 1 }]);
    const same = strokeTo(first.stroke, { x: 1, y: 1 });
    expect(same.cells).toEqual([]);
    const jump = strokeTo(same.stroke, { x: 4, y: 1 });
    expect(jump.cells).toEqual([
      { x: 2, y: 1 },
      { x: 3, y: 1 },
      { x: 4, y: 1 },
    ]);
  });

  it('copies only changed rows and keeps the object when nothing changes', () => {
    const rows = [
      [0, 0],
      [1, 1],
    ];
    const painted = paintCells(rows, [{ x: 1, y: 0 }, { x: 5, y: 0 }, { x: 0, y: 9 }], 1);
    expect(painted).toEqual([
      [0, 1],
      [1, 1],
    ]);
    expect(painted[1]).toBe(rows[1]);
    expect(rows[0]).toEqual([0, 0]);
    expect(paintCells(rows, [{ x: 0, y: 1 }], 1)).toBe(rows);
  });
});
