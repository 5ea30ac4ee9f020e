import { describe, expect, it } from 'vitest';
import { floodFill4 } from './flood-fill';

const grid = (text: string) => text.trim().split('\n').map((line) => [...line.trim()].map(Number));

describe('4-connected fill', () => {
  it('fills the orthogonal region and stops at diagonals and other values', () => {
    const rows = grid(`
      0010
      0100
      1000
      0002`);
    expect(floodFill4(rows, 0, 0, 3)).toEqual(grid(`
      3310
      3100
      1000
      0002`));
    // The right-hand region is reached around the corner, but not through the diagonal.
    expect(floodFill4(rows, 3, 0, 3)).toEqual(grid(`
      0013
      0133
      1333
      3332`));
  });

  it('returns the same rows when the start holds the value or lies outside', () => {
    const rows = grid(`
      01
      10`);
    expect(floodFill4(rows, 1, 0, 1)).toBe(rows);
    expect(floodFill4(rows, 2, 0, 3)).toBe(rows);
    expect(floodFill4(rows, 0, -1, 3)).toBe(rows);
    expect(rows).toEqual(grid(`
      01
      10`));
  });

  it('fills a full hi-res screen without overflowing the stack', () => {
    const rows = Array.from({ length: 192 }, () => new Array<number>(280).fill(0));
    const filled = floodFill4(rows, 139, 95, 1) as number[][];
    expect(filled.every((row) => row.every((value) => value === 1))).toBe(true);
  });
});
