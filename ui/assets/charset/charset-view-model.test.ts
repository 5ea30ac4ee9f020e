import { describe, expect, it } from 'vitest';
import { DEFAULT_C64_SCREEN_PALETTE } from '../../common/c64-character-colours';
import { blankGlyph } from './glyph-bytes';
import { ATARI_AMBER, DISPLAY_COLOURS, cellColourWarning, glyphDisplayPixels, gridColours } from './charset-view-model';

describe('charset display colours', () => {
  it('shows value 3 in colour RAM AND 7, as the VIC-II does', () => {
    // Default cell 15 (Light grey) shows as Yellow.
    expect(gridColours('c64', 'multicolor', DEFAULT_C64_SCREEN_PALETTE)[3]).toBe('#B8C76F');
    expect(gridColours('c64', 'standard', DEFAULT_C64_SCREEN_PALETTE)[1]).toBe('#444444');
    expect(gridColours('atari8', 'multicolor', DEFAULT_C64_SCREEN_PALETTE)).toEqual(['#15171d', ATARI_AMBER]);
  });

  it('previews a glyph as the machine draws it', () => {
    const glyph = blankGlyph('multicolor');
    glyph[0] = [3, 0, 1, 2];
    const multicolour = glyphDisplayPixels(glyph, 'c64', 'multicolor', DEFAULT_C64_SCREEN_PALETTE).slice(0, 8);
    expect(multicolour.map((index) => DISPLAY_COLOURS[index])).toEqual([
      '#B8C76F', '#B8C76F', '#15171d', '#15171d', '#444444', '#444444', '#6C6C6C', '#6C6C6C',
    ]);
    const hires = glyphDisplayPixels(glyph, 'c64', 'multicolor', { ...DEFAULT_C64_SCREEN_PALETTE, cell: 2 }).slice(0, 8);
    expect(hires).toEqual([3, 3, 0, 0, 0, 3, 3, 0]);
  });

  it('warns while colour RAM keeps multicolour off', () => {
    expect(cellColourWarning({ ...DEFAULT_C64_SCREEN_PALETTE, cell: 7 })).toBe(
      'Colour RAM holds 7. The VIC only shows the cell colour when colour RAM is 8..15; below that the cell renders as two-colour hi-res.',
    );
    expect(cellColourWarning(DEFAULT_C64_SCREEN_PALETTE)).toBeNull();
  });
});
