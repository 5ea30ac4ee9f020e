// Turns a decoded picture into a sprite frame. The picture's ink (pixels that are not
// transparent and brighter than the background threshold) is cropped, split into the
// mode's cells, and each cell's average colour picks a value: dark is transparent,
// reddish is Shared 0, bright is Shared 1, and the rest is the sprite's own colour.
import type { RgbaImage } from '../image/fit';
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
