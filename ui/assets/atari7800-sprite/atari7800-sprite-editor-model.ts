// The Atari 7800 Sprite Workshop's edits and texts, as pure functions.
//
// The canvas follows the machine: in a 160 mode one MARIA pixel is two screen pixels wide and
// covers two art pixels, so a kernel sprite's canvas cell is that pair, drawn 2:1, and a pen
// writes both art pixels. In the 320 modes (and for base-API shapes) a cell is one art pixel.
import { floodFill4 } from '../../common/flood-fill';
import { hexByte } from '../../common/hex-bytes';
import { blankSpriteFrame, type Atari7800Sprite, type SpriteFrame } from './atari7800-sprite-format';
import { mariaMode, spriteGeometry } from './maria-modes';
import { entryOf, shownFrame } from './maria-packing';

export type SpriteTool = 'draw' | 'erase' | 'fill';

type Shape = Pick<Atari7800Sprite, 'output' | 'mode' | 'cellCols' | 'cellRows' | 'depth'>;

/** Art pixels one canvas cell covers across: 2 for a kernel sprite in a 160 mode, else 1. */
export const cellSpan = (sprite: Shape) => (sprite.output === 'kernel' && mariaMode(sprite.mode).family === 160 ? 2 : 1);

export interface CanvasShape {
  columns: number;
  rows: number;
  /** Width over height of one cell. */
  cellAspect: number;
}

export function canvasShape(sprite: Shape): CanvasShape {
  const g = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  return { columns: g.artWidth / cellSpan(sprite), rows: g.artHeight, cellAspect: g.aspect };
}

/** The pens: values 0 to min(1 at depth 1 or 3 at depth 2, the mode's entries - 1). */
export function penValues(sprite: Shape): number[] {
  const top = Math.min(sprite.depth === 1 ? 1 : 3, mariaMode(sprite.mode).paletteEntries - 1);
  return Array.from({ length: top + 1 }, (_, value) => value);
}

/** A frame as canvas cells: the stored value of each cell (a pair shows the larger). */
export function canvasValues(frame: SpriteFrame, span: number): number[][] {
  if (span === 1) return frame;
  return frame.map((row) => Array.from({ length: row.length / span }, (_, x) => Math.max(row[2 * x], row[2 * x + 1])));
}

/** The sprite after a tool at canvas cell (x, y); the same sprite when nothing changes. */
export function paintSprite(sprite: Atari7800Sprite, frameIndex: number, tool: SpriteTool, pen: number, x: number, y: number): Atari7800Sprite {
  const frame = sprite.frames[frameIndex];
  const span = cellSpan(sprite);
  const cells = canvasValues(frame ?? [], span);
  if (cells[y]?.[x] === undefined) return sprite;
  const value = tool === 'erase' ? 0 : pen;
  let changed: (cx: number, cy: number) => boolean;
  if (tool === 'fill') {
    const filled = floodFill4(cells, x, y, value);
    if (filled === cells) return sprite;
    changed = (cx, cy) => filled[cy][cx] !== cells[cy][cx];
  } else {
    changed = (cx, cy) => cx === x && cy === y;
  }
  let any = false;
  const next = frame.map((row, ry) =>
    row.map((old, rx) => {
      if (!changed(Math.floor(rx / span), ry) || old === value) return old;
      any = true;
      return value;
    }),
  );
  if (!any) return sprite;
  return { ...sprite, frames: sprite.frames.map((f, i) => (i === frameIndex ? next : f)) };
}

/**
 * The frame with new canvas values (one a canvas cell, as `canvasValues` gives them): each
 * cell that changed is written to every art pixel it spans; the others keep their pixels.
 */
export function writeCanvasValues(sprite: Atari7800Sprite, frameIndex: number, values: readonly (readonly number[])[]): Atari7800Sprite {
  const frame = sprite.frames[frameIndex];
  const span = cellSpan(sprite);
  const before = canvasValues(frame, span);
  const next = frame.map((row, y) => row.map((old, x) => (values[y]?.[Math.floor(x / span)] !== before[y][Math.floor(x / span)] ? (values[y]?.[Math.floor(x / span)] ?? old) : old)));
  return { ...sprite, frames: sprite.frames.map((f, i) => (i === frameIndex ? next : f)) };
}

export function clearSpriteFrame(sprite: Atari7800Sprite, frameIndex: number): Atari7800Sprite {
  const { artWidth, artHeight } = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  return { ...sprite, frames: sprite.frames.map((f, i) => (i === frameIndex ? blankSpriteFrame(artWidth, artHeight) : f)) };
}

/**
 * Canvas cells as colour indexes into `swatchColours`: 0 is transparent, 1 + 4p + e is
 * entry e of palette p. A kernel sprite shows what MARIA reads back from its packed bytes.
 */
export function canvasCells(sprite: Atari7800Sprite, frame: SpriteFrame): number[] {
  if (sprite.output === 'api') return frame.flatMap((row) => row.map((value) => (value ? 1 + 4 * sprite.palette + entryOf(value, 1) : 0)));
  const span = cellSpan(sprite);
  return shownFrame(frame, sprite).flatMap((row) => row.filter((_, x) => x % span === 0).map((pixel) => (pixel ? 1 + 4 * pixel.palette + pixel.entry : 0)));
}

/** Screen pixels as colour indexes (as canvasCells), for the MARIA preview. */
export function previewCells(sprite: Atari7800Sprite, frame: SpriteFrame): number[] {
  if (sprite.output === 'api') return canvasCells(sprite, frame);
  return shownFrame(frame, sprite).flatMap((row) => row.map((pixel) => (pixel ? 1 + 4 * pixel.palette + pixel.entry : 0)));
}

/** The colours canvasCells index: transparent, then the four entries of each palette. */
export function swatchColours(table: readonly (readonly number[])[], transparent: string, colour: (byte: number) => string): string[] {
  return [transparent, ...table.flatMap((row) => row.map(colour))];
}

export function penLabel(value: number, sprite: Atari7800Sprite, table: readonly (readonly number[])[]): string {
  return value === 0 ? '0 · clear' : `${value} · ${hexByte(table[sprite.palette][entryOf(value, sprite.depth)])}`;
}

export const penTooltip = (value: number, depth: number) => (value === 0 ? 'Clear: the pixel is transparent' : `Value ${value}, which reads entry ${entryOf(value, depth)} of the selected palette`);

export const penActivity = (value: number, depth: number) => (value === 0 ? 'Value 0 clears pixels' : `Painting value ${value}, entry ${entryOf(value, depth)}`);

/** What the object is as wide as: MARIA pixels, counted as cells in a 160 mode. */
function across(sprite: Shape): { count: number; unit: 'cells' | 'pixels' } {
  const mode = mariaMode(sprite.mode);
  const { bytesPerRow } = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  return mode.family === 160 ? { count: (bytesPerRow * mode.screenPixelsPerByte) / 2, unit: 'cells' } : { count: bytesPerRow * mode.screenPixelsPerByte, unit: 'pixels' };
}

export function toolbarTexts(sprite: Shape): [string, string] {
  const g = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  const { count, unit } = across(sprite);
  const shape = g.aspect === 1 ? 'square pixels (1:1)' : `${g.aspect}:1 pixels`;
  const colours = mariaMode(sprite.mode).paletteEntries === 2 || sprite.depth === 1 ? 'two colours plus transparent' : 'three colours plus transparent';
  return [
    `${g.artWidth} × ${g.artHeight} art pixels · ${g.screenWidth} × ${g.screenHeight} screen pixels · ${sprite.cellCols} × ${sprite.cellRows} cells`,
    `${sprite.mode} · ${g.bytesPerRow} MARIA byte(s) across (${count} ${unit}) · ${shape} · ${colours}`,
  ];
}

/** The status line's coverage of the lit art. */
export function coverageText(sprite: Shape, frame: SpriteFrame): string {
  const g = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  const { count, unit } = across(sprite);
  let left = Infinity;
  let right = -1;
  let top = -1;
  let bottom = -1;
  frame.forEach((row, y) =>
    row.forEach((value, x) => {
      if (!value) return;
      left = Math.min(left, x);
      right = Math.max(right, x);
      if (top < 0) top = y;
      bottom = y;
    }),
  );
  if (right < 0) return `Empty · object is ${count} ${unit} wide`;
  const columns = right - left + 1;
  const filled = unit === 'cells' ? Math.ceil(columns / 2) : columns;
  return `Art fills ${filled} of ${count} ${unit} · ${columns} of ${g.screenWidth} screen px · ${bottom - top + 1} of ${g.screenHeight} lines`;
}
