import { describe, expect, it } from 'vitest';
import { clampZoom, fitScale, stepZoom, zoomedCellSize } from './zoom';

const range = { min: 1, max: 8 };

describe('zoom', () => {
  it.each([
    [0, 1],
    [1, 1],
    [4.4, 4],
    [9, 8],
    [Number.NaN, 1],
  ])('clamps %s to %s', (value, expected) => {
    expect(clampZoom(value, range)).toBe(expected);
  });

  it('steps within the range', () => {
    expect(stepZoom(2, 1, range)).toBe(3);
    expect(stepZoom(8, 1, range)).toBe(8);
    expect(stepZoom(1, -3, range)).toBe(1);
  });

  it('fits a grid into a box and scales its cells by zoom', () => {
    // A full hi-res screen in a 520 × 420 box: 1 screen pixel per cell.
    expect(fitScale(280, 192, 520, 420)).toBe(1);
    expect(fitScale(14, 8, 520, 420)).toBe(37);
    expect(fitScale(0, 0, 10, 10)).toBe(10);
    expect(zoomedCellSize(1, 2)).toBe(1);
    expect(zoomedCellSize(1, 8)).toBe(4);
    expect(zoomedCellSize(37, 8)).toBe(64);
    expect(zoomedCellSize(1, 1)).toBe(1);
  });
});
