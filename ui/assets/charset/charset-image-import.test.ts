import { describe, expect, it } from 'vitest';
import { C64_PALETTE } from '../../common/c64-palette';
import { DEFAULT_C64_SCREEN_PALETTE } from '../../common/c64-character-colours';
import { hexRgb, type RgbaImage } from '../image/fit';
import { charsetScreenPicture, importImageToCharset } from './charset-image-import';
import { packGlyph, type CharsetMode } from './glyph-bytes';

/** A picture drawn in C64 colour numbers. */
function picture(width: number, height: number, colourAt: (x: number, y: number) => number): RgbaImage {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) data.set([...hexRgb(C64_PALETTE[colourAt(x, y)].rgb), 255], (y * width + x) * 4);
  }
  return { width, height, data };
}

const hex = (bytes: number[]) => bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');
const fit = (image: RgbaImage, mode: CharsetMode) => importImageToCharset(image, mode, DEFAULT_C64_SCREEN_PALETTE);

describe('C64 character set picture import', () => {
  it.each([
    // Blue background; a white diagonal, a red bar, the diagonal again and a blank cell:
    // glyphs in the order met, repeats shared.
    ['standard', picture(32, 8, (x, y) => (x < 8 ? (x === y ? 1 : 6) : x < 16 ? (y === 3 ? 2 : 6) : x < 24 ? (x - 16 === y ? 1 : 6) : 6)), [0, 1, 0, 2], ['80 40 20 10 08 04 02 01', '00 00 00 FF 00 00 00 00', '00 00 00 00 00 00 00 00'], { background: 6 }],
    // Multicolour: black background, shared red and cyan in every cell, and one own colour a
    // cell (green, then yellow twice): one glyph, and colour RAM's most common own colour.
    ['multicolor', picture(24, 8, (x, y) => [0, 2, 3, x < 8 ? 5 : 7][((x >> 1) + y) % 4]), [0, 0, 0], ['1B 6C B1 C6 1B 6C B1 C6'], { background: 0, color1: 2, color2: 3, cell: 15 }],
  ] as const)('turns known %s cells into glyph bytes', (mode, image, screen, glyphBytes, palette) => {
    const imported = fit(image, mode);
    expect(imported.report).toEqual({ problems: [], notes: [] });
    expect(imported.screen).toEqual(screen);
    expect(imported.glyphs.slice(0, glyphBytes.length).map((glyph) => hex(packGlyph(glyph, mode)))).toEqual(glyphBytes);
    expect(imported.palette).toMatchObject(palette);
  });

  it.each([
    ['standard', picture(24, 8, (x, y) => (x >= 8 && x < 16 ? [6, 1, 2][(x + y) % 3] : x === y ? 1 : 6)), 'Cell 1, 0 uses 2 colours of its own; 1 fits beside the background.'],
    ['multicolor', picture(24, 8, (x, y) => [0, 2, 3, x >= 16 ? [5, 7][y % 2] : 5][((x >> 1) + y) % 4]), 'Cell 2, 0 uses 2 colours of its own; 1 fits beside the three shared ones.'],
    ['multicolor', picture(16, 8, (x, y) => [0, 2, 3, x >= 8 ? 14 : 5][((x >> 1) + y) % 4]), 'Cell 1, 0 uses Light blue, which a multicolour cell cannot show (colours 0-7 only).'],
  ] as const)('reports the one %s cell over its limit', (mode, image, message) => {
    expect(fit(image, mode).report.problems.map((problem) => problem.message)).toEqual([message]);
  });
});

describe('C64 character set picture round trip', () => {
  it.each([
    // Hi-res: a blue background and one colour of its own a cell.
    ['standard', (x: number, y: number) => ((x + y * 3) % 4 === 0 ? [5, 7, 1][(x >> 3) % 3] : 6)],
    // Multicolour: blue, shared red and cyan, and one colour of its own a cell.
    ['multicolor', (x: number, y: number) => [6, 2, 3, [5, 7, 1][(x >> 3) % 3]][((x >> 1) + y * 3 + (x >> 4)) % 4]],
  ] as const)('gives the same %s glyphs back from the screen it shows', (mode, colourAt) => {
    const first = fit(picture(32, 16, colourAt), mode);
    expect(first.report.problems).toEqual([]);
    const again = fit(charsetScreenPicture(first, mode), mode);
    expect([again.glyphs, again.screen, again.palette]).toEqual([first.glyphs, first.screen, first.palette]);
  });
});
