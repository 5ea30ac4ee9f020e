// A picture into a character set, as the VIC-II draws text: every pixel takes the nearest
// C64 colour; the most common is the screen background. Hi-res cells of 8 × 8 show the
// background and one colour of their own. Multicolour cells of 4 × 8 double-wide pixels
// show the background, two colours shared by the screen and one of their own from colour
// RAM's low three bits (0-7). Cells are de-duplicated into glyphs from 0, within 256.
// The Atari side is one bit a pixel: anything but the background is ink.
import { C64_PALETTE } from '../../common/c64-palette';
import type { C64ScreenPalette } from '../../common/c64-character-colours';
import { cellValues, coloursByCount, hexRgb, quantise, type FitProblem, type FitReport, type RgbaImage } from '../image/fit';
import { GLYPH_COUNT } from './charset-format';
import { blankGlyph, type CharsetMode, type Glyph } from './glyph-bytes';

const C64_RGB = C64_PALETTE.map((colour) => hexRgb(colour.rgb));

export interface CharsetImport {
  glyphs: Glyph[];
  palette: C64ScreenPalette;
  /** Each cell's glyph, row by row, `columns` across (the screen the picture makes). */
  screen: number[];
  /** Each cell's own colour (colour RAM), row by row. */
  cellColours: number[];
  columns: number;
  rows: number;
  report: FitReport;
}

export function importImageToCharset(image: RgbaImage, mode: CharsetMode, palette: C64ScreenPalette): CharsetImport {
  const multicolour = mode === 'multicolor';
  const columns = Math.ceil(image.width / 8);
  const rows = Math.ceil(image.height / 8);
  const values = quantise(image, C64_RGB);
  const ranked = coloursByCount(values);
  const background = ranked[0] ?? palette.background;
  for (let i = 0; i < values.length; i += 1) if (values[i] < 0) values[i] = background;
  const problems: FitProblem[] = [];
  const notes: string[] = [];

  // Multicolour: the two shared colours are the most common after the background, counted
  // by how many cells use them (a colour every cell uses is shared, one big area is not).
  let shared: number[] = [];
  if (multicolour) {
    const cellsUsing = new Map<number, number>();
    for (let cy = 0; cy < rows; cy += 1) {
      for (let cx = 0; cx < columns; cx += 1) {
        for (const colour of new Set(cellValues(values, image.width, image.height, cx * 8, cy * 8, 8, 8))) {
          if (colour >= 0 && colour !== background) cellsUsing.set(colour, (cellsUsing.get(colour) ?? 0) + 1);
        }
      }
    }
    shared = [...cellsUsing.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0]).slice(0, 2).map(([colour]) => colour);
  }
  const color1 = shared[0] ?? palette.color1;
  const color2 = shared[1] ?? palette.color2;

  const glyphs: Glyph[] = [];
  const glyphIndex = new Map<string, number>();
  const screen: number[] = [];
  const screenColours: number[] = [];
  const cellColours = new Map<number, number>();
  let over = 0;
  for (let cy = 0; cy < rows; cy += 1) {
    for (let cx = 0; cx < columns; cx += 1) {
      // A multicolour pixel is two screen pixels wide; its left one is read.
      const cell = cellValues(values, image.width, image.height, cx * 8, cy * 8, 8, 8).map((colour) => (colour < 0 ? background : colour));
      const pixelAt = (x: number, y: number) => cell[y * 8 + (multicolour ? x * 2 : x)];
      const width = multicolour ? 4 : 8;
      const seen = coloursByCount(Array.from({ length: 8 * width }, (_, i) => pixelAt(i % width, Math.floor(i / width))));
      const own = multicolour ? seen.filter((colour) => colour !== background && colour !== color1 && colour !== color2) : seen.filter((colour) => colour !== background);
      const area = { x: cx * 8, y: cy * 8, width: 8, height: 8 };
      if (own.length > 1) {
        problems.push({ ...area, message: `Cell ${cx}, ${cy} uses ${own.length} colours of its own; 1 fits beside ${multicolour ? 'the three shared ones' : 'the background'}.` });
      } else if (multicolour && own[0] !== undefined && own[0] > 7) {
        problems.push({ ...area, message: `Cell ${cx}, ${cy} uses ${C64_PALETTE[own[0]].name}, which a multicolour cell cannot show (colours 0-7 only).` });
      }
      const cellColour = own[0];
      if (cellColour !== undefined) cellColours.set(cellColour, (cellColours.get(cellColour) ?? 0) + 1);
      screenColours.push(cellColour ?? (multicolour ? 8 : 1));
      const glyph: Glyph = Array.from({ length: 8 }, (_, y) =>
        Array.from({ length: width }, (_, x) => {
          const colour = pixelAt(x, y);
          if (colour === background) return 0;
          if (!multicolour) return 1;
          return colour === color1 ? 1 : colour === color2 ? 2 : 3;
        }),
      );
      const key = JSON.stringify(glyph);
      let index = glyphIndex.get(key);
      if (index === undefined) {
        if (glyphs.length >= GLYPH_COUNT) {
          over += 1;
          problems.push({ ...area, message: `Cell ${cx}, ${cy} needs a glyph past the ${GLYPH_COUNT} a character set holds.` });
          screen.push(0);
          continue;
        }
        index = glyphs.length;
        glyphs.push(glyph);
        glyphIndex.set(key, index);
      }
      screen.push(index);
    }
  }
  if (over > 0) notes.push(`${over} cell${over === 1 ? '' : 's'} needed glyphs past the ${GLYPH_COUNT} a character set holds`);
  const [commonCell] = [...cellColours.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0]).map(([colour]) => colour);
  const cell = commonCell === undefined ? palette.cell : multicolour ? (commonCell & 7) | 8 : commonCell;
  const filled = [...glyphs, ...Array.from({ length: GLYPH_COUNT - glyphs.length }, () => blankGlyph(mode))];
  return { glyphs: filled, palette: { background, color1, color2, cell }, screen, cellColours: screenColours, columns, rows, report: { problems, notes } };
}

/** The screen the import makes, as the VIC-II shows it: glyphs in their cells' colours. */
export function charsetScreenPicture(imported: CharsetImport, mode: CharsetMode): RgbaImage {
  const { columns, rows, palette } = imported;
  const width = columns * 8;
  const data = new Uint8ClampedArray(width * rows * 8 * 4);
  for (let cy = 0; cy < rows; cy += 1) {
    for (let cx = 0; cx < columns; cx += 1) {
      const glyph = imported.glyphs[imported.screen[cy * columns + cx]];
      const own = imported.cellColours[cy * columns + cx];
      for (let y = 0; y < 8; y += 1) {
        for (let x = 0; x < 8; x += 1) {
          const value = mode === 'multicolor' ? glyph[y][x >> 1] : glyph[y][x];
          const colour = value === 0 ? palette.background : mode !== 'multicolor' ? own : [0, palette.color1, palette.color2, own & 7][value];
          data.set([...C64_RGB[colour & 15], 255], ((cy * 8 + y) * width + cx * 8 + x) * 4);
        }
      }
    }
  }
  return { width, height: rows * 8, data };
}
