// Pixel art on a canvas: the cells are written 1:1 into an ImageData and the canvas is
// scaled with CSS (smoothing off), which costs a few milliseconds where filling one
// rectangle per cell costs tens. Pure: the view hands in the ImageData's buffer.

/** An opaque colour as red, green, blue, 0 to 255 each. */
export type Rgb = readonly [number, number, number];

/** "#rrggbb" (or "#rgb") as red, green and blue; anything else is black. */
export function rgbFromHex(hex: string): Rgb {
  const match = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(hex.trim());
  if (!match) return [0, 0, 0];
  const digits = match[1].length === 3 ? [...match[1]].map((digit) => digit + digit).join('') : match[1];
  return [parseInt(digits.slice(0, 2), 16), parseInt(digits.slice(2, 4), 16), parseInt(digits.slice(4, 6), 16)];
}

/**
 * Writes one RGBA pixel per cell into `target` (width × height × 4 bytes). `cells` holds a
 * colour index per cell, row by row; an index without a colour is written transparent.
 */
export function paintCells(target: Uint8ClampedArray, cells: ArrayLike<number>, colours: readonly Rgb[]): void {
  const count = Math.min(cells.length, target.length >> 2);
  for (let cell = 0; cell < count; cell += 1) {
    const colour = colours[cells[cell]];
    const at = cell << 2;
    if (colour === undefined) {
      target[at + 3] = 0;
      continue;
    }
    target[at] = colour[0];
    target[at + 1] = colour[1];
    target[at + 2] = colour[2];
    target[at + 3] = 255;
  }
}

/** A cell of a width × height grid, in cells (not screen pixels). */
export interface Cell {
  x: number;
  y: number;
}

/**
 * The cell under a pointer, given the pointer's offset inside the drawn grid and the grid's
 * size on screen; null outside it.
 */
export function cellAtPoint(offsetX: number, offsetY: number, shownWidth: number, shownHeight: number, width: number, height: number): Cell | null {
  if (shownWidth <= 0 || shownHeight <= 0) return null;
  const x = Math.floor((offsetX / shownWidth) * width);
  const y = Math.floor((offsetY / shownHeight) * height);
  if (x < 0 || y < 0 || x >= width || y >= height) return null;
  return { x, y };
}

/** The cells a pointer crossed between two events, so a fast stroke leaves no gaps. */
export function cellsBetween(from: Cell, to: Cell): Cell[] {
  const cells: Cell[] = [];
  const steps = Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y));
  for (let step = 1; step <= steps; step += 1) {
    cells.push({ x: Math.round(from.x + ((to.x - from.x) * step) / steps), y: Math.round(from.y + ((to.y - from.y) * step) / steps) });
  }
  return steps === 0 ? [to] : cells;
}
