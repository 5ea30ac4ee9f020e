// A picture of what the machine shows, scaled for a PNG: an integer scale, and optionally
// the hardware's pixel aspect (its pixels are not square on a television), by nearest
// neighbour so every machine pixel stays one flat colour. Pure.
import type { RgbaImage } from './fit';

export interface PictureScale {
  scale: number;
  /** Width over height of one machine pixel; 1 for square pixels. */
  aspect: number;
}

export function scalePicture(image: RgbaImage, { scale, aspect }: PictureScale): RgbaImage {
  const width = Math.max(1, Math.round(image.width * scale * aspect));
  const height = image.height * scale;
  if (width === image.width && height === image.height) return image;
  const data = new Uint8ClampedArray(width * height * 4);
  const source = Array.from({ length: width }, (_, x) => Math.min(image.width - 1, Math.floor((x * image.width) / width)));
  for (let y = 0; y < height; y += 1) {
    const row = Math.floor(y / scale) * image.width;
    for (let x = 0; x < width; x += 1) {
      const from = (row + source[x]) * 4;
      const to = (y * width + x) * 4;
      data[to] = image.data[from];
      data[to + 1] = image.data[from + 1];
      data[to + 2] = image.data[from + 2];
      data[to + 3] = image.data[from + 3];
    }
  }
  return { width, height, data };
}

/** Frames side by side in one sheet, a `gap` of transparent pixels between them. */
export function pictureSheet(frames: readonly RgbaImage[], gap = 0): RgbaImage {
  const height = Math.max(...frames.map((frame) => frame.height));
  const width = frames.reduce((sum, frame) => sum + frame.width, 0) + gap * Math.max(0, frames.length - 1);
  const data = new Uint8ClampedArray(width * height * 4);
  let left = 0;
  for (const frame of frames) {
    for (let y = 0; y < frame.height; y += 1) {
      for (let i = 0; i < frame.width * 4; i += 1) data[(y * width + left) * 4 + i] = frame.data[y * frame.width * 4 + i];
    }
    left += frame.width + gap;
  }
  return { width, height, data };
}
