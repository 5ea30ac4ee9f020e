// Paints a tile map layer into RGBA pixels, 8 image pixels a map cell, for one canvas that
// the view scales up: each metatile's preview is made once as an 8 × 8 block (sampled from
// its w × h tiles) and copied into every cell that holds it. Pure.
import type { TileLayer } from './tilemap-model';

export const CELL_IMAGE_PIXELS = 8;

/** "#RRGGBB" as one little-endian RGBA word for a Uint32Array view of ImageData. */
export function rgbaWord(hex: string): number {
  const value = Number.parseInt(hex.slice(1), 16);
  return (0xff << 24) | ((value & 0xff) << 16) | (value & 0xff00) | ((value >> 16) & 0xff);
}

/**
 * An 8 × 8 preview of a metatile of w × h atomic tiles: pixel (x, y) samples the metatile's
 * pixel (x·w, y·h), so a 1 × 1 metatile shows exactly and larger ones shrink to the cell.
 */
export function metatilePreview(width: number, height: number, pixelAt: (x: number, y: number) => number): Uint32Array {
  const block = new Uint32Array(CELL_IMAGE_PIXELS * CELL_IMAGE_PIXELS);
  for (let y = 0; y < CELL_IMAGE_PIXELS; y += 1) {
    for (let x = 0; x < CELL_IMAGE_PIXELS; x += 1) block[y * CELL_IMAGE_PIXELS + x] = pixelAt(x * width, y * height);
  }
  return block;
}

/** Fills `out` (layer.width·8 × layer.height·8 words) with each cell's preview; empty cells get `empty`. */
export function paintLayer(out: Uint32Array, layer: TileLayer, previews: ReadonlyMap<string, Uint32Array>, empty: Uint32Array): void {
  const stride = layer.width * CELL_IMAGE_PIXELS;
  for (let cy = 0; cy < layer.height; cy += 1) {
    for (let cx = 0; cx < layer.width; cx += 1) {
      const id = layer.cells[cy * layer.width + cx];
      const block = (id !== null && previews.get(id)) || empty;
      // Plain word copies: a subarray per row costs more than the row itself.
      let at = cy * CELL_IMAGE_PIXELS * stride + cx * CELL_IMAGE_PIXELS;
      for (let row = 0, from = 0; row < CELL_IMAGE_PIXELS; row += 1, at += stride) {
        for (let x = 0; x < CELL_IMAGE_PIXELS; x += 1, from += 1) out[at + x] = block[from];
      }
    }
  }
}

/** An empty cell's pixels: the dark ground; the view writes "·" over it. */
export function emptyCellBlock(ground: number): Uint32Array {
  return new Uint32Array(CELL_IMAGE_PIXELS * CELL_IMAGE_PIXELS).fill(ground);
}

/** One line of text per map row: "·" over each empty cell, a space over each filled one. */
export function emptyCellMarks(layer: TileLayer): string[] {
  return Array.from({ length: layer.height }, (_, y) => {
    let row = '';
    for (let x = 0; x < layer.width; x += 1) row += layer.cells[y * layer.width + x] === null ? '·' : ' ';
    return row;
  });
}

/** The layer as the map canvas paints it (8 image pixels a cell), as RGBA pixels for a PNG. */
export function layerPicture(layer: TileLayer, previews: ReadonlyMap<string, Uint32Array>, empty: Uint32Array): { width: number; height: number; data: Uint8ClampedArray } {
  const width = layer.width * CELL_IMAGE_PIXELS;
  const height = layer.height * CELL_IMAGE_PIXELS;
  const words = new Uint32Array(width * height);
  paintLayer(words, layer, previews, empty);
  return { width, height, data: new Uint8ClampedArray(words.buffer) };
}
