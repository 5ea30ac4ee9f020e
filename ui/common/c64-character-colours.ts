// Which colour the VIC-II shows for each pixel of a character in multicolour text mode.
// Colour RAM holds four bits per screen cell: bit 3 switches that cell to multicolour, and
// only the low three bits remain for the colour itself. So a `11` bit pair shows colour
// RAM AND 7 (the default cell value 15, Light grey, shows as 7, Yellow), and a cell whose
// colour RAM is below 8 shows the same bytes as an ordinary hi-res character in that
// colour. Previews follow this rule; the stored cell value is never changed by it.

/** The four colours multicolour glyph values resolve to, as C64 palette indexes. */
export interface C64ScreenPalette {
  background: number;
  color1: number;
  color2: number;
  cell: number;
}

export const DEFAULT_C64_SCREEN_PALETTE: C64ScreenPalette = { background: 0, color1: 11, color2: 12, cell: 15 };

/** A display pixel: a palette index, or null where the screen's background shows through. */
export type C64Pixel = number | null;

/** True when colour RAM's bit 3 puts the cell in multicolour. */
export function cellIsMulticolour(palette: C64ScreenPalette): boolean {
  return (palette.cell & 8) !== 0;
}

/** The colour a multicolour value 0 to 3 shows in a multicolour cell; 0 is the background. */
export function multicolourValueColour(value: number, palette: C64ScreenPalette): C64Pixel {
  switch (value & 3) {
    case 1:
      return palette.color1 & 15;
    case 2:
      return palette.color2 & 15;
    case 3:
      return palette.cell & 7;
    default:
      return null;
  }
}

/**
 * The 8 × 8 display pixels of a multicolour glyph (8 rows of 4 values 0 to 3) as the
 * machine shows them: double-width values in a multicolour cell, or the same bits as
 * hi-res pixels in the cell colour when colour RAM is below 8.
 */
export function multicolourGlyphPixels(rows: readonly (readonly number[])[], palette: C64ScreenPalette): C64Pixel[][] {
  const multicolour = cellIsMulticolour(palette);
  return rows.map((cells) => {
    const pixels: C64Pixel[] = [];
    for (let n = 0; n < 4; n += 1) {
      const value = (cells[n] ?? 0) & 3;
      if (multicolour) {
        const colour = multicolourValueColour(value, palette);
        pixels.push(colour, colour);
      } else {
        // The pair's high bit is the left hi-res pixel, its low bit the right one.
        pixels.push(value & 2 ? palette.cell & 7 : null, value & 1 ? palette.cell & 7 : null);
      }
    }
    return pixels;
  });
}
