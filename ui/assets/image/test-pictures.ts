// Pictures for the import tests: drawn pixel by pixel in CSS colours.
import { hexRgb, type RgbaImage } from './fit';

/** A width × height picture; `colourAt` gives "#rrggbb", or null for a transparent pixel. */
export function pictureOf(width: number, height: number, colourAt: (x: number, y: number) => string | null): RgbaImage {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const colour = colourAt(x, y);
      if (colour) data.set([...hexRgb(colour), 255], (y * width + x) * 4);
    }
  }
  return { width, height, data };
}
