// A picture of what the machine shows, scaled for a PNG: an integer scale, and optionally
// the hardware's pixel aspect (its pixels are not square on a television), by nearest
// neighbour so every machine pixel stays one flat colour. Pure.
import { hexRgb, type RgbaImage } from './fit';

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

/** Frames of one size in a sheet, `across` to a row (all in one row unless given). */
export function pictureSheet(frames: readonly RgbaImage[], across = frames.length): RgbaImage {
  const frameWidth = Math.max(...frames.map((frame) => frame.width));
  const frameHeight = Math.max(...frames.map((frame) => frame.height));
  const columns = Math.max(1, Math.min(across, frames.length));
  const width = frameWidth * columns;
  const height = frameHeight * Math.ceil(frames.length / columns);
  const data = new Uint8ClampedArray(width * height * 4);
  frames.forEach((frame, index) => {
    const left = (index % columns) * frameWidth;
    const top = Math.floor(index / columns) * frameHeight;
    for (let y = 0; y < frame.height; y += 1) {
      for (let i = 0; i < frame.width * 4; i += 1) data[((top + y) * width + left) * 4 + i] = frame.data[y * frame.width * 4 + i];
    }
  });
  return { width, height, data };
}

/** A frame of values in CSS colours, value 0 transparent; `cellWidth` screen pixels a value across. */
export function framePicture(frame: readonly (readonly number[])[], colours: readonly string[], cellWidth = 1): RgbaImage {
  const rgb = colours.map((colour) => (/^#[0-9a-f]{6}$/i.test(colour) ? hexRgb(colour) : ([0, 0, 0] as const)));
  const width = (frame[0]?.length ?? 0) * cellWidth;
  const data = new Uint8ClampedArray(width * frame.length * 4);
  frame.forEach((row, y) =>
    row.forEach((value, x) => {
      if (value === 0) return;
      const [r, g, b] = rgb[value] ?? [0, 0, 0];
      for (let k = 0; k < cellWidth; k += 1) data.set([r, g, b, 255], (y * width + x * cellWidth + k) * 4);
    }),
  );
  return { width, height: frame.length, data };
}

/** One thing the Export PNG dialog offers. */
export interface PictureChoice {
  label: string;
  /** The file name offered. */
  name: string;
  picture(): RgbaImage;
}

/** A sprite's choices: the frame shown, and every frame side by side (as the import cuts them again). */
export function spritePictureChoices(baseName: string, frames: readonly (readonly (readonly number[])[])[], current: number, colours: readonly string[], cellWidth = 1): PictureChoice[] {
  return [
    { label: `Frame ${current + 1}`, name: `${baseName}-frame-${current + 1}.png`, picture: () => framePicture(frames[current], colours, cellWidth) },
    { label: `Sprite sheet (${frames.length} frames)`, name: `${baseName}-sheet.png`, picture: () => pictureSheet(frames.map((frame) => framePicture(frame, colours, cellWidth))) },
  ];
}

/** A character set's choices: the glyph selected, and all 256 in a 16 × 16 sheet. */
export function charsetPictureChoices(glyphs: readonly (readonly (readonly number[])[])[], baseName: string, selected: number, colours: readonly string[], cellWidth: number): PictureChoice[] {
  const hex = selected.toString(16).toUpperCase().padStart(2, '0');
  return [
    { label: `Glyph $${hex}`, name: `${baseName}-glyph-${hex}.png`, picture: () => framePicture(glyphs[selected], colours, cellWidth) },
    { label: 'All glyphs (16 × 16 sheet)', name: `${baseName}-sheet.png`, picture: () => pictureSheet(glyphs.map((glyph) => framePicture(glyph, colours, cellWidth)), 16) },
  ];
}

/** The top-left width × height of a picture. */
export function cropPicture(image: RgbaImage, width: number, height: number): RgbaImage {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let i = 0; i < width * 4; i += 1) data[y * width * 4 + i] = image.data[y * image.width * 4 + i];
  }
  return { width, height, data };
}
