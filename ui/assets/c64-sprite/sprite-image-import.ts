// Turns a decoded picture into sprite frames. A picture the size of whole frames at an
// integer scale (what the PNG export writes, square or at the PAL pixel aspect) is read
// back pixel by pixel in the sprite's own colours. Any other picture has its ink (pixels
// that are not transparent and brighter than the background threshold) cropped, split into
// the mode's cells, and each cell's average colour picks a value: dark is transparent,
// reddish is Shared 0, bright is Shared 1, and the rest is the sprite's own colour.
import { c64Colour } from '../../common/c64-palette';
import { OPAQUE_ALPHA, coloursByCount, hexRgb, nearestOf, type FitProblem, type FitReport, type Rgb, type RgbaImage } from '../image/fit';
import type { C64SpriteAsset } from './sprite-format';
import { SPRITE_GROUND } from './sprite-workshop-model';
import { SPRITE_ROWS, blankSpriteFrame, spriteColumns, type SpriteFrame, type SpriteMode } from './sprite-pattern';

export const BACKGROUND_THRESHOLD = 60;
export const HIGHLIGHT_THRESHOLD = 170;
export const ACCENT_STRENGTH = 20;


export function luminance(r: number, g: number, b: number): number {
  return (299 * r + 587 * g + 114 * b) / 1000;
}

/** The value a cell's average colour becomes. */
export function classifySpriteColour(r: number, g: number, b: number): number {
  const light = luminance(r, g, b);
  if (light <= BACKGROUND_THRESHOLD) return 0;
  if (r - b >= ACCENT_STRENGTH && r - g >= 10) return 1;
  if (light >= HIGHLIGHT_THRESHOLD) return 3;
  return 2;
}

function span(start: number, length: number, index: number, parts: number, limit: number): [number, number] {
  const from = start + Math.floor((index * length) / parts);
  const to = Math.max(from + 1, start + Math.floor(((index + 1) * length) / parts));
  return [Math.min(from, limit), Math.min(to, limit)];
}

export function imageToSpriteFrame(image: RgbaImage, mode: SpriteMode): SpriteFrame {
  const { width, height, data } = image;
  let minX = width;
  let minY = height;
  let maxX = -1;
  let maxY = -1;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const at = 4 * (y * width + x);
      if (data[at + 3] >= 8 && luminance(data[at], data[at + 1], data[at + 2]) > BACKGROUND_THRESHOLD) {
        minX = Math.min(minX, x);
        maxX = Math.max(maxX, x);
        minY = Math.min(minY, y);
        maxY = Math.max(maxY, y);
      }
    }
  }
  const frame = blankSpriteFrame(mode);
  if (maxX < 0) return frame;
  const columns = spriteColumns(mode);
  const boxWidth = maxX - minX + 1;
  const boxHeight = maxY - minY + 1;
  for (let t = 0; t < SPRITE_ROWS; t += 1) {
    const [y0, y1] = span(minY, boxHeight, t, SPRITE_ROWS, height);
    for (let s = 0; s < columns; s += 1) {
      const [x0, x1] = span(minX, boxWidth, s, columns, width);
      let r = 0;
      let g = 0;
      let b = 0;
      let count = 0;
      for (let y = y0; y < y1; y += 1) {
        for (let x = x0; x < x1; x += 1) {
          const at = 4 * (y * width + x);
          r += data[at];
          g += data[at + 1];
          b += data[at + 2];
          count += 1;
        }
      }
      frame[t][s] = count === 0 ? 0 : classifySpriteColour(r / count, g / count, b / count);
    }
  }
  return frame;
}

/** A VIC-II pixel on a PAL screen is a little narrower than tall. */
export const C64_PAL_ASPECT = { value: 0.936, label: 'PAL 0.94:1' };

/** Screen pixels across one frame: 24 standard pixels, or 12 double-width multicolour ones. */
const FRAME_WIDTH = 24;

export interface SpriteSheetLayout {
  frames: number;
  scale: number;
  /** Width over height of one screen pixel in the picture: 1, or the PAL aspect. */
  aspect: number;
}

/**
 * How a picture of that size holds whole frames side by side at an integer scale, square or
 * stretched to the PAL aspect as the export writes them; null for any other size.
 */
export function spriteSheetLayout(width: number, height: number): SpriteSheetLayout | null {
  if (height === 0 || height % SPRITE_ROWS !== 0) return null;
  const scale = height / SPRITE_ROWS;
  for (const aspect of [1, C64_PAL_ASPECT.value]) {
    const frames = Math.round(width / (FRAME_WIDTH * scale * aspect));
    if (frames >= 1 && Math.round(FRAME_WIDTH * frames * scale * aspect) === width) return { frames, scale, aspect };
  }
  return null;
}

export interface SpritePictureFit {
  frames: SpriteFrame[];
  report: FitReport;
}

/** The sprite's colours as values: 1 in standard; Shared 0, Sprite colour, Shared 1 in multicolour. */
function inkColours(asset: C64SpriteAsset): { value: number; name: string; rgb: Rgb }[] {
  const colour = (index: number) => hexRgb(c64Colour(index).rgb);
  if (asset.mode === 'standard') return [{ value: 1, name: 'Sprite colour', rgb: colour(asset.spriteColor) }];
  return [
    { value: 1, name: 'Shared 0', rgb: colour(asset.shared0) },
    { value: 2, name: 'Sprite colour', rgb: colour(asset.spriteColor) },
    { value: 3, name: 'Shared 1', rgb: colour(asset.shared1) },
  ];
}

/**
 * The frames of a picture of whole frames (see `spriteSheetLayout`), each machine pixel the
 * nearest of the sprite's colours (by the perceptual distance every import uses) to the
 * picture pixels it covers. Transparent pixels, the grid's ground and black are the
 * background, value 0. A machine pixel whose picture pixels are not all
 * exactly one of those colours is reported. Null for a picture of another size.
 */
export function fitSpritePicture(image: RgbaImage, asset: C64SpriteAsset): SpritePictureFit | null {
  const layout = spriteSheetLayout(image.width, image.height);
  if (!layout) return null;
  const { width, data } = image;
  const opaque = (i: number) => data[i * 4 + 3] >= OPAQUE_ALPHA;
  const rgbAt = (i: number): Rgb => [data[i * 4], data[i * 4 + 1], data[i * 4 + 2]];
  // Inks first, so a sprite drawn in black keeps its black pixels.
  const colours = [...inkColours(asset), ...[SPRITE_GROUND, c64Colour(0).rgb].map((hex) => ({ value: 0, name: 'transparent', rgb: hexRgb(hex) }))];
  const palette = colours.map((colour) => colour.rgb);
  const candidates = colours.map((_, i) => i);
  const exact = (rgb: Rgb) => palette.some((colour) => colour[0] === rgb[0] && colour[1] === rgb[1] && colour[2] === rgb[2]);

  const columns = spriteColumns(asset.mode);
  const screenPixels = FRAME_WIDTH / columns;
  const sheetWidth = FRAME_WIDTH * layout.frames;
  // The picture columns showing sheet pixel u: those the export's nearest-neighbour scaling
  // maps to it, x with ⌊x · sheetWidth / width⌋ = u.
  const firstColumn = (u: number) => Math.ceil((u * width) / sheetWidth);
  const problems: FitProblem[] = [];
  const frames = Array.from({ length: layout.frames }, (_, frame) =>
    Array.from({ length: SPRITE_ROWS }, (_, row) =>
      Array.from({ length: columns }, (_, column) => {
        const u = frame * FRAME_WIDTH + column * screenPixels;
        const x0 = firstColumn(u);
        const x1 = firstColumn(u + screenPixels);
        const y0 = row * layout.scale;
        const values: number[] = [];
        let offColour = false;
        for (let y = y0; y < y0 + layout.scale; y += 1) {
          for (let x = x0; x < x1; x += 1) {
            const i = y * width + x;
            if (!opaque(i)) {
              values.push(0);
              continue;
            }
            const rgb = rgbAt(i);
            if (!exact(rgb)) offColour = true;
            values.push(colours[nearestOf(rgb, palette, candidates)].value);
          }
        }
        const value = coloursByCount(values)[0] ?? 0;
        const mixed = values.some((other) => other !== value);
        if (offColour || mixed) {
          const where = `Frame ${frame + 1}, pixel ${column}, ${row}`;
          const name = colours.find((colour) => colour.value === value)?.name;
          problems.push({
            x: x0,
            y: y0,
            width: x1 - x0,
            height: layout.scale,
            message: offColour ? `${where} is none of the sprite's colours; it became ${name}, the nearest.` : `${where} is more than one colour; it became ${name}, the most used.`,
          });
        }
        return value;
      }),
    ),
  );
  return { frames, report: { problems, notes: [] } };
}
