// The Atari 7800 sprite file: reading it rule by rule (the first broken rule is the message
// the user sees), writing it, and the sprites the New dialog creates. Pure.
import { defaultPaletteTable, threeColourRows, validThreeColourRows, type PaletteTable } from '../frame/atari7800-palettes';
import { canTakeDepth, isModeName, MODE_NAMES, resolveMode, spriteGeometry, type MariaModeName } from './maria-modes';
import { quoteValue, readJsonOf } from '../../common/guarded-json';

export const ATARI7800_SPRITE_FORMAT = 'glimbystudio-atari7800-sprite';
export const INVALID_ATARI7800_SPRITE = 'Invalid Atari 7800 sprite project file.';

export type SpriteOutput = 'api' | 'kernel';

/** A stored animation; the editor keeps the whole object as it was read. */
export interface SpriteAnimation {
  name: string;
  frames: number[];
  fps: number;
  [extra: string]: unknown;
}

export type SpriteFrame = number[][];

export interface Atari7800Sprite {
  format: typeof ATARI7800_SPRITE_FORMAT;
  version: 2;
  output: SpriteOutput;
  cellCols: number;
  cellRows: number;
  depth: 1 | 2;
  mode: MariaModeName;
  frames: SpriteFrame[];
  palette: number;
  /** Eight rows of colours 1 to 3. */
  palettes: number[][];
  animations?: SpriteAnimation[];
}

export type SpriteRead = { ok: true; asset: Atari7800Sprite } | { ok: false; error: string };

/** A value as the messages show it: JSON form, or "missing" when absent. */
export const jsonForm = (value: unknown) => (value === undefined ? 'missing' : quoteValue(value));

const isWhole = (value: unknown, min: number, max: number): value is number => typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

export const blankSpriteFrame = (width: number, height: number): SpriteFrame => Array.from({ length: height }, () => Array<number>(width).fill(0));

function sprite(output: SpriteOutput, cellCols: number, cellRows: number, depth: 1 | 2, mode: MariaModeName, table: PaletteTable): Atari7800Sprite {
  const { artWidth, artHeight } = spriteGeometry(cellCols, cellRows, mode);
  return {
    format: ATARI7800_SPRITE_FORMAT,
    version: 2,
    output,
    cellCols,
    cellRows,
    depth,
    mode,
    frames: [blankSpriteFrame(artWidth, artHeight), blankSpriteFrame(artWidth, artHeight)],
    palette: 0,
    palettes: threeColourRows(table),
  };
}

/** A blank `api` sprite: 8 × 8, one bit, 160A. */
export function newApiSprite(table: PaletteTable = defaultPaletteTable()): Atari7800Sprite {
  return sprite('api', 1, 1, 1, '160A', table);
}

export interface SpriteCreateOptions {
  output?: unknown;
  cellCols?: unknown;
  cellRows?: unknown;
  mode?: unknown;
}

/** The tallest cell grid a zone can show: a MARIA zone is 1 to 16 scanlines. */
export const MAX_CELL_ROWS = 2;

/**
 * The sprite the New dialog asks for: `api` is 8 × 8 at depth 1 in 160A; `kernel` takes the
 * chosen cells (default 2 × 2) at depth 2 and the chosen mode when it can take two bits.
 */
export function createdSprite(options: SpriteCreateOptions | undefined, table: PaletteTable = defaultPaletteTable()): Atari7800Sprite {
  if (options?.output !== 'kernel') return newApiSprite(table);
  const cols = isWhole(options.cellCols, 1, 8) ? options.cellCols : 2;
  const rows = isWhole(options.cellRows, 1, MAX_CELL_ROWS) ? options.cellRows : 2;
  return sprite('kernel', cols, rows, 2, resolveMode(options.mode, 2), table);
}

/** The file text: fields in their order, version 2, the 8 palette rows; animations as read. */
export function serialiseAtari7800Sprite(asset: Atari7800Sprite): string {
  const { output, cellCols, cellRows, depth, mode, frames, palette, palettes, animations } = asset;
  const file: Record<string, unknown> = { format: ATARI7800_SPRITE_FORMAT, version: 2, output, cellCols, cellRows, depth, mode, frames, palette, palettes };
  if (animations !== undefined) file.animations = animations;
  return `${JSON.stringify(file, null, 2)}\n`;
}

class ReadError extends Error {}
const refuse = (message: string): never => {
  throw new ReadError(message);
};

function readCells(value: unknown, field: 'cellCols' | 'cellRows', output: SpriteOutput): number {
  // An api sprite is one cell; a kernel sprite names its grid.
  if (value === undefined && output === 'api') return 1;
  if (!isWhole(value, 1, 8)) refuse(`Atari 7800 sprite ${field} must be a whole number of cells from 1 to 8, not ${jsonForm(value)}.`);
  return value as number;
}

function readFrames(value: unknown, width: number, height: number, depth: number): SpriteFrame[] {
  if (!Array.isArray(value) || value.length === 0) refuse('Atari 7800 sprite projects must have at least one frame.');
  const max = depth === 1 ? 1 : 3;
  return (value as unknown[]).map((frame, f) => {
    const n = f + 1;
    if (!Array.isArray(frame)) return refuse(`Atari 7800 sprite frame ${n} must be a list of ${height} rows.`);
    if (frame.length !== height) refuse(`Atari 7800 sprite frame ${n} must be ${height} rows tall, not ${frame.length}.`);
    return frame.map((row: unknown, y) => {
      const r = y + 1;
      if (!Array.isArray(row)) return refuse(`Atari 7800 sprite frame ${n} row ${r} must be a list of pixels.`);
      if (row.length !== width) refuse(`Atari 7800 sprite frame ${n} row ${r} must be ${width} pixels wide, not ${row.length}.`);
      return row.map((pixel: unknown, x) => (isWhole(pixel, 0, max) ? pixel : refuse(`Atari 7800 sprite frame ${n} pixel (${x}, ${y}) is ${jsonForm(pixel)}; depth ${depth} allows 0-${max}.`)));
    });
  });
}

function readAnimations(value: unknown, frameCount: number): SpriteAnimation[] | undefined {
  if (value === undefined) return undefined;
  if (!Array.isArray(value)) refuse('Atari 7800 sprite animations must be a list of named frame sequences.');
  return (value as unknown[]).map((item, index) => {
    const n = index + 1;
    if (typeof item !== 'object' || item === null || Array.isArray(item)) return refuse(`Atari 7800 sprite animation ${n} must be an object with a name, frames and fps.`);
    const animation = item as Record<string, unknown>;
    if (!('name' in animation) || !('frames' in animation) || !('fps' in animation)) refuse(`Atari 7800 sprite animation ${n} must be an object with a name, frames and fps.`);
    const { name, frames, fps } = animation;
    if (typeof name !== 'string' || name.trim() === '') refuse(`Atari 7800 sprite animation ${n} must have a non-empty name.`);
    if (typeof fps !== 'number' || !Number.isFinite(fps) || fps <= 0) refuse(`Atari 7800 sprite animation ${quoteValue(name)} must have an fps greater than 0, not ${jsonForm(fps)}.`);
    if (!Array.isArray(frames) || frames.length === 0) refuse(`Atari 7800 sprite animation ${quoteValue(name)} must list at least one frame.`);
    for (const frame of frames as unknown[]) {
      if (!isWhole(frame, 0, frameCount - 1)) {
        refuse(`Atari 7800 sprite animation ${quoteValue(name)} refers to frame ${jsonForm(frame)}, but the sheet has ${frameCount} frame(s) (0-${frameCount - 1}).`);
      }
    }
    return animation as SpriteAnimation;
  });
}

function readFile(file: Record<string, unknown>): Atari7800Sprite {
  if (file.format !== ATARI7800_SPRITE_FORMAT) refuse('This file is not a GlimbyStudio Atari 7800 sprite project.');
  if (file.version !== 1 && file.version !== 2) refuse(`Atari 7800 sprite project version must be 1 or 2, not ${jsonForm(file.version)}.`);
  if (file.output !== undefined && file.output !== 'api' && file.output !== 'kernel') refuse(`Atari 7800 sprite output must be "api" or "kernel", not ${jsonForm(file.output)}.`);
  const output: SpriteOutput = file.output === 'kernel' ? 'kernel' : 'api';
  if (file.depth !== undefined && file.depth !== 1 && file.depth !== 2) refuse(`Atari 7800 sprite depth must be 1 or 2, not ${jsonForm(file.depth)}.`);
  const depth = file.depth === 2 ? 2 : 1;
  if (file.mode !== undefined && !isModeName(file.mode)) refuse(`Atari 7800 sprite mode must be one of ${MODE_NAMES.join(', ')}, not ${jsonForm(file.mode)}.`);
  const mode: MariaModeName = isModeName(file.mode) ? file.mode : '160A';
  const cellCols = readCells(file.cellCols, 'cellCols', output);
  const cellRows = readCells(file.cellRows, 'cellRows', output);
  const geometry = spriteGeometry(cellCols, cellRows, mode);
  if (output === 'api' && (cellCols !== 1 || cellRows !== 1 || depth !== 1)) {
    refuse(`Atari 7800 sprites with output "api" must be 8 x 8 at depth 1; this one is ${geometry.artWidth} x ${geometry.artHeight} at depth ${depth}. Use output "kernel" for a cell grid at depth 2.`);
  }
  if (!canTakeDepth(mode, depth)) refuse(`Atari 7800 sprite mode ${mode} reads one bit per pixel, so it cannot carry depth-${depth} art. Store depth 1, or choose a two-bit mode (160A, 160B, 320B, 320D).`);
  if (geometry.bytesPerRow > 32) {
    refuse(`Atari 7800 sprite is ${geometry.bytesPerRow} MARIA bytes across; an object may fetch 1 to 32 bytes. Shrink cellCols or use a 320 mode, which takes four pixels a byte.`);
  }
  if (geometry.artHeight > 16) refuse(`Atari 7800 sprite is ${geometry.artHeight} scanlines tall; a zone may be 1 to 16 lines.`);
  if (!isWhole(file.palette, 0, 7)) refuse(`Atari 7800 sprite palette must be an index from 0 to 7, not ${jsonForm(file.palette)}.`);
  const rows = validThreeColourRows(file.palettes);
  if (!rows) return refuse('Atari 7800 sprite palettes must be up to eight rows of three MARIA colour bytes.');
  const frames = readFrames(file.frames, geometry.artWidth, geometry.artHeight, depth);
  const animations = readAnimations(file.animations, frames.length);
  const palettes = defaultPaletteTable().map((fallback, index) => rows[index] ?? fallback.slice(1));
  const asset: Atari7800Sprite = { format: ATARI7800_SPRITE_FORMAT, version: 2, output, cellCols, cellRows, depth, mode, frames, palette: file.palette as number, palettes };
  if (animations !== undefined) asset.animations = animations;
  return asset;
}

export function readAtari7800Sprite(text: string): SpriteRead {
  // The file, its frames, a frame's rows and a row's pixels; animations and palettes nest less.
  const read = readJsonOf(text, { name: 'Atari 7800 sprite project', invalid: INVALID_ATARI7800_SPRITE, maxDepth: 4 });
  if (!read.ok) return read;
  const value = read.value;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ok: false, error: 'Atari 7800 sprite projects must be a JSON object.' };
  try {
    return { ok: true, asset: readFile(value as Record<string, unknown>) };
  } catch (error) {
    if (error instanceof ReadError) return { ok: false, error: error.message };
    throw error;
  }
}
