// Rectangle selections on a pixel grid (rows of values), pure: copy, cut, delete, paste,
// move, flip and rotate. A pasted clip lands opaque, value 0 included, clipped at the grid's
// edges. The clipboard is one per workshop kind, so a clip copied in one frame or asset
// pastes into another of the same workshop.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Copied pixels: `height` rows of `width` values. */
export type Clip = number[][];

export type Grid = readonly (readonly number[])[];

/** The rectangle spanned by two cells, both included. */
export function rectBetween(a: { x: number; y: number }, b: { x: number; y: number }): Rect {
  const x = Math.min(a.x, b.x);
  const y = Math.min(a.y, b.y);
  return { x, y, width: Math.abs(a.x - b.x) + 1, height: Math.abs(a.y - b.y) + 1 };
}

export function copyRect(grid: Grid, rect: Rect): Clip {
  return Array.from({ length: rect.height }, (_, dy) => Array.from({ length: rect.width }, (_, dx) => grid[rect.y + dy]?.[rect.x + dx] ?? 0));
}

/** The grid with the rectangle set to `value` (0 clears). */
export function fillRect(grid: Grid, rect: Rect, value = 0): number[][] {
  return grid.map((row, y) => (y < rect.y || y >= rect.y + rect.height ? row.slice() : row.map((cell, x) => (x >= rect.x && x < rect.x + rect.width ? value : cell))));
}

/** The grid with the clip's top-left at (x, y); what falls outside is dropped. */
export function pasteClip(grid: Grid, clip: Clip, x: number, y: number): number[][] {
  return grid.map((row, gy) => {
    const source = clip[gy - y];
    if (!source) return row.slice();
    return row.map((cell, gx) => (gx - x >= 0 && gx - x < source.length ? source[gx - x] : cell));
  });
}

export const clipRect = (clip: Clip, x: number, y: number): Rect => ({ x, y, width: clip[0]?.length ?? 0, height: clip.length });

/** The selection moved by (dx, dy): its pixels lifted, the place they left cleared. */
export function moveRect(grid: Grid, rect: Rect, dx: number, dy: number): { grid: number[][]; rect: Rect } {
  const clip = copyRect(grid, rect);
  const moved = { ...rect, x: rect.x + dx, y: rect.y + dy };
  return { grid: pasteClip(fillRect(grid, rect), clip, moved.x, moved.y), rect: moved };
}

export function flipClip(clip: Clip, axis: 'horizontal' | 'vertical'): Clip {
  return axis === 'horizontal' ? clip.map((row) => row.slice().reverse()) : clip.slice().reverse().map((row) => row.slice());
}

/** A quarter turn clockwise: the clip's width and height swap. */
export function rotateClip(clip: Clip): Clip {
  const height = clip.length;
  const width = clip[0]?.length ?? 0;
  return Array.from({ length: width }, (_, y) => Array.from({ length: height }, (_, x) => clip[height - 1 - x][y]));
}

/**
 * The rectangle's pixels transformed in place: a flip keeps the rectangle; a turn keeps its
 * top-left corner and swaps its size, clipped at the grid's edges.
 */
export function transformRect(grid: Grid, rect: Rect, change: (clip: Clip) => Clip): { grid: number[][]; rect: Rect } {
  const clip = change(copyRect(grid, rect));
  const next = clipRect(clip, rect.x, rect.y);
  const width = grid[0]?.length ?? 0;
  const shown = { ...next, width: Math.min(next.width, width - next.x), height: Math.min(next.height, grid.length - next.y) };
  return { grid: pasteClip(fillRect(grid, rect), clip, rect.x, rect.y), rect: shown };
}

const clipboards = new Map<string, Clip>();

export function storeClip(kind: string, clip: Clip): void {
  clipboards.set(kind, clip.map((row) => row.slice()));
}

export function storedClip(kind: string): Clip | null {
  return clipboards.get(kind) ?? null;
}
