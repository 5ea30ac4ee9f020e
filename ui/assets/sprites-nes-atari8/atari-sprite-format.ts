// The Atari 8-bit Player/Missile sprite asset (`.atari8sprite.json`): the PMG object (players
// 0-3, missiles 4-7), its GTIA colour byte, width, fifth-player flag and 16-row frames of
// one-bit pixels (8 a row for a player, 1 for a missile).
import { readJsonOf } from '../../common/guarded-json';

export const ATARI_SPRITE_FORMAT = 'glimbystudio-atari8-sprite';
export const INVALID_ATARI_SPRITE = 'Invalid Atari sprite project file.';
export const BAD_ATARI_SPRITE =
  'Atari sprite projects must be 8 × 16 (or 1 × 16 for a missile) one-bit frames with a PMG object id 0-7 and a GTIA colour byte.';
export const PMG_ROWS = 16;

export type PmgSize = 'normal' | 'double' | 'quad';
export type AtariFrame = number[][];

export interface AtariSpriteAsset {
  format: typeof ATARI_SPRITE_FORMAT;
  version: 1;
  spriteId: number;
  colour: number;
  size: PmgSize;
  fifthPlayer: boolean;
  frames: AtariFrame[];
}

export const PMG_SIZES: ReadonlyArray<{ size: PmgSize; label: string; clocks: number; multiplier: number; constant: string }> = [
  { size: 'normal', label: 'Normal · 8 clocks', clocks: 8, multiplier: 1, constant: 'PMG_SIZE_NORMAL' },
  { size: 'double', label: 'Double · 16 clocks', clocks: 16, multiplier: 2, constant: 'PMG_SIZE_DOUBLE' },
  { size: 'quad', label: 'Quad · 32 clocks', clocks: 32, multiplier: 4, constant: 'PMG_SIZE_QUAD' },
];

export const sizeInfo = (size: PmgSize) => PMG_SIZES.find((entry) => entry.size === size) ?? PMG_SIZES[0];

export const isMissile = (spriteId: number) => spriteId >= 4;
export const pmgColumns = (spriteId: number) => (isMissile(spriteId) ? 1 : 8);
/** Player n and missile n share COLPMn, $D012 + n. */
export const colourRegister = (spriteId: number) => 0xd012 + (spriteId % 4);
export const pmgSymbol = (spriteId: number) => (isMissile(spriteId) ? `PMG_MISSILE${spriteId - 4}` : `PMG_PLAYER${spriteId}`);
export const pmgLabel = (spriteId: number) => (isMissile(spriteId) ? `Missile ${spriteId - 4}` : `Player ${spriteId}`);

export const blankAtariFrame = (spriteId: number): AtariFrame => Array.from({ length: PMG_ROWS }, () => Array<number>(pmgColumns(spriteId)).fill(0));

export function newAtariSprite(): AtariSpriteAsset {
  return { format: ATARI_SPRITE_FORMAT, version: 1, spriteId: 0, colour: 42, size: 'normal', fifthPlayer: false, frames: [blankAtariFrame(0), blankAtariFrame(0)] };
}

/** The file text; fifth-player mode is a missile's setting, so a player always writes false. */
export function serialiseAtariSprite(asset: AtariSpriteAsset): string {
  const { spriteId, colour, size, frames } = asset;
  const fifthPlayer = isMissile(spriteId) && asset.fifthPlayer;
  return `${JSON.stringify({ format: ATARI_SPRITE_FORMAT, version: 1, spriteId, colour, size, fifthPlayer, frames }, null, 2)}\n`;
}

const isInt = (value: unknown, min: number, max: number): value is number => typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

export type AtariSpriteRead = { ok: true; asset: AtariSpriteAsset } | { ok: false; error: string };

export function readAtariSprite(text: string): AtariSpriteRead {
  // The file, its frames, a frame's rows and a row's pixels.
  const read = readJsonOf(text, { name: 'Atari sprite project', invalid: INVALID_ATARI_SPRITE, maxDepth: 4 });
  if (!read.ok) return read;
  const value = read.value;
  const fail = { ok: false, error: BAD_ATARI_SPRITE } as const;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return fail;
  const file = value as Record<string, unknown>;
  if (file.format !== ATARI_SPRITE_FORMAT || file.version !== 1 || !isInt(file.spriteId, 0, 7) || !isInt(file.colour, 0, 255)) return fail;
  if (!PMG_SIZES.some((entry) => entry.size === file.size) || typeof file.fifthPlayer !== 'boolean') return fail;
  const columns = pmgColumns(file.spriteId);
  const { frames } = file;
  if (!Array.isArray(frames) || frames.length === 0) return fail;
  const framesOk = frames.every((frame) => Array.isArray(frame) && frame.length === PMG_ROWS && frame.every((row) => Array.isArray(row) && row.length === columns && row.every((v) => v === 0 || v === 1)));
  if (!framesOk) return fail;
  return {
    ok: true,
    asset: { ...newAtariSprite(), spriteId: file.spriteId, colour: file.colour, size: file.size as PmgSize, fifthPlayer: file.fifthPlayer, frames: (frames as number[][][]).map((frame) => frame.map((row) => row.slice())) },
  };
}

/** A row's scanline byte: a player's 8 pixels with the leftmost in bit 7; a missile's $03 or $00. */
export function scanlineByte(row: readonly number[], spriteId: number): number {
  if (isMissile(spriteId)) return row[0] ? 0x03 : 0x00;
  return row.reduce((byte, pixel, x) => (pixel ? byte | (0x80 >> x) : byte), 0);
}

export const scanlineBytes = (frame: AtariFrame, spriteId: number) => frame.map((row) => scanlineByte(row, spriteId));

/**
 * Frames for another object: a player's row becomes a missile row of 1 when any pixel is
 * set; a missile row becomes a player row with the bit at pixel 4 (the fifth).
 */
export function convertFrames(frames: readonly AtariFrame[], from: number, to: number): AtariFrame[] {
  if (isMissile(from) === isMissile(to)) return frames.map((frame) => frame.map((row) => row.slice()));
  if (isMissile(to)) return frames.map((frame) => frame.map((row) => [row.some(Boolean) ? 1 : 0]));
  return frames.map((frame) => frame.map((row) => Array.from({ length: 8 }, (_, x) => (x === 4 && row[0] ? 1 : 0))));
}

/** Changes the object, converting its frames; the same asset when the object is the current one. */
export function changeObject(asset: AtariSpriteAsset, spriteId: number): AtariSpriteAsset {
  if (spriteId === asset.spriteId) return asset;
  return { ...asset, spriteId, frames: convertFrames(asset.frames, asset.spriteId, spriteId) };
}

/**
 * The preview's width in colour clocks, and the clocks one stored pixel covers: a missile
 * pixel is two clocks wide, a player pixel one, both times the object's own width setting.
 * Each missile has its own two bits in SIZEM, so the preview follows this missile's size only.
 */
export function previewClocks(asset: Pick<AtariSpriteAsset, 'spriteId' | 'size'>): { width: number; pixelClocks: number } {
  const multiplier = sizeInfo(asset.size).multiplier;
  const pixelClocks = (isMissile(asset.spriteId) ? 2 : 1) * multiplier;
  return { width: pmgColumns(asset.spriteId) * pixelClocks, pixelClocks };
}
