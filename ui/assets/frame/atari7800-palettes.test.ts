import { describe, expect, it } from 'vitest';
import { adoptPaletteTable, defaultPaletteTable, paletteDonor, readPaletteTable, threeColourRows, withSharedPalettes } from './atari7800-palettes';

const table = Array.from({ length: 8 }, (_, row) => [row, 1, 2, 3]);

describe('Atari 7800 palette table', () => {
  it('starts from the eight default palettes on background 0', () => {
    expect(defaultPaletteTable()[0]).toEqual([0, 0, 36, 14]);
    expect(defaultPaletteTable()[7]).toEqual([0, 0, 10, 14]);
  });

  it.each([
    ['a valid table', table, undefined, table],
    ['a table with a value over 255, falling back to nothing', [...table.slice(0, 7), [0, 1, 2, 256]], undefined, null],
    ['seven rows', table.slice(1), undefined, null],
    ['the older key, defaults for missing rows', undefined, [[9, 9, 9]], [[0, 9, 9, 9], ...defaultPaletteTable().slice(1)]],
    ['an invalid table over a valid older key', [[1]], [[5, 6, 7]], [[0, 5, 6, 7], ...defaultPaletteTable().slice(1)]],
    ['nine older rows', undefined, Array(9).fill([1, 2, 3]), null],
  ])('reads %s', (_case, colourRam, older, expected) => {
    expect(readPaletteTable(colourRam, older)).toEqual(expected);
  });

  it('adopts the first asset rows, then each asset’s own palette row', () => {
    const first = paletteDonor({ palettes: [[1, 1, 1], [2, 2, 2]], palette: 0 })!;
    const second = paletteDonor({ palettes: [[8, 8, 8], [7, 7, 7], [6, 6, 6], [5, 5, 5]], palette: 3 })!;
    const adopted = adoptPaletteTable([first, second])!;
    expect(adopted.slice(0, 4)).toEqual([[0, 1, 1, 1], [0, 2, 2, 2], defaultPaletteTable()[2], [0, 5, 5, 5]]);
    expect(adoptPaletteTable([])).toBeNull();
  });

  it.each([
    ['no palettes', { frames: [] }],
    ['four-value rows', { palettes: [[0, 1, 2, 3]] }],
    ['text', 'palettes'],
  ])('takes nothing from an asset with %s', (_case, asset) => {
    expect(paletteDonor(asset)).toBeNull();
  });

  it('gives assets the three colours of each palette', () => {
    expect(threeColourRows(table)[2]).toEqual([1, 2, 3]);
    expect(withSharedPalettes({ name: 'x', palettes: [] }, table)).toEqual({ name: 'x', palettes: threeColourRows(table) });
  });
});
