import { describe, expect, it } from 'vitest';
import {
  DEFAULT_C64_SCREEN_PALETTE,
  cellIsMulticolour,
  multicolourGlyphPixels,
  multicolourValueColour,
} from './c64-character-colours';

const palette = { ...DEFAULT_C64_SCREEN_PALETTE };

describe('multicolour character colours', () => {
  it('shows a 11 pair in the low three bits of colour RAM', () => {
    // Default cell 15 (Light grey) turns multicolour on and shows 7 (Yellow).
    expect([0, 1, 2, 3].map((value) => multicolourValueColour(value, palette))).toEqual([null, 11, 12, 7]);
    expect(multicolourValueColour(3, { ...palette, cell: 8 })).toBe(0);
    expect(multicolourValueColour(3, { ...palette, cell: 14 })).toBe(6);
  });

  it('takes bit 3 of colour RAM as the multicolour switch', () => {
    expect([7, 8, 15].map((cell) => cellIsMulticolour({ ...palette, cell }))).toEqual([false, true, true]);
  });

  it('doubles each value across two pixels in a multicolour cell', () => {
    const rows = Array.from({ length: 8 }, () => [0, 1, 2, 3]);
    expect(multicolourGlyphPixels(rows, palette)[0]).toEqual([null, null, 11, 11, 12, 12, 7, 7]);
  });

  it('shows the bits as hi-res pixels in the cell colour when colour RAM is below 8', () => {
    const rows = Array.from({ length: 8 }, () => [3, 0, 1, 2]);
    // Byte $C6 = 11000110: hi-res pixels in colour 5 on the background.
    expect(multicolourGlyphPixels(rows, { ...palette, cell: 5 })[0]).toEqual([5, 5, null, null, null, 5, 5, null]);
  });
});
