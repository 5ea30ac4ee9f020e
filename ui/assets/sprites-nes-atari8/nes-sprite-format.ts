// The NES sprite asset (`.nessprite.json`): 8 × 8 frames of two-bit values, the sprite
// palette slot it uses, the CHR pattern it uploads to, and the four sprite palettes.
import { isNesColourIndex } from '../../common/nes-colours';
import { readJsonOf } from '../../common/guarded-json';
import { chrPatternBytes } from '../tilemap/nes-tilemap-bytes';

export const NES_SPRITE_FORMAT = 'glimbystudio-nes-sprite';
export const INVALID_NES_SPRITE = 'Invalid NES sprite project file.';
export const BAD_NES_PIXELS = 'NES sprite pixels must be 8 × 8 values from 0 to 3.';
export const BAD_NES_METADATA = 'Invalid NES sprite metadata.';
export const BAD_NES_PALETTES = 'NES sprite palettes must be four sets of three PPU colour indices from 0 to 63.';

export type NesSpriteFrame = number[][];

export interface NesSpriteAsset {
  format: typeof NES_SPRITE_FORMAT;
  version: 1;
  frames: NesSpriteFrame[];
  palette: number;
  tileIndex: number;
  /** Four palettes of the colours for values 1, 2 and 3. */
  palettes: number[][];
}

export const DEFAULT_SPRITE_PALETTES: readonly (readonly number[])[] = [
  [33, 17, 48],
  [21, 37, 48],
  [23, 39, 48],
  [25, 41, 48],
];

export const blankNesFrame = (): NesSpriteFrame => Array.from({ length: 8 }, () => Array<number>(8).fill(0));

export function newNesSprite(): NesSpriteAsset {
  return { format: NES_SPRITE_FORMAT, version: 1, frames: [blankNesFrame(), blankNesFrame()], palette: 0, tileIndex: 0, palettes: DEFAULT_SPRITE_PALETTES.map((p) => p.slice()) };
}

export function serialiseNesSprite(asset: NesSpriteAsset): string {
  const { frames, palette, tileIndex, palettes } = asset;
  return `${JSON.stringify({ format: NES_SPRITE_FORMAT, version: 1, frames, palette, tileIndex, palettes }, null, 2)}\n`;
}

/** Eight low-plane bytes, then eight high-plane bytes. */
export const nesTileBytes = (frame: NesSpriteFrame): number[] => chrPatternBytes(frame);

const isInt = (value: unknown, min: number, max: number): value is number => typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

export type NesSpriteRead = { ok: true; asset: NesSpriteAsset } | { ok: false; error: string };

export function readNesSprite(text: string): NesSpriteRead {
  // The file, its frames, a frame's rows and a row's pixels.
  const read = readJsonOf(text, { name: 'NES sprite project', invalid: INVALID_NES_SPRITE, maxDepth: 4 });
  if (!read.ok) return read;
  const value = read.value;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ok: false, error: INVALID_NES_SPRITE };
  const file = value as Record<string, unknown>;
  if (file.format !== NES_SPRITE_FORMAT || file.version !== 1 || !Array.isArray(file.frames) || file.frames.length === 0) return { ok: false, error: INVALID_NES_SPRITE };
  const pixelsOk = file.frames.every((frame) => Array.isArray(frame) && frame.length === 8 && frame.every((row) => Array.isArray(row) && row.length === 8 && row.every((v) => isInt(v, 0, 3))));
  if (!pixelsOk) return { ok: false, error: BAD_NES_PIXELS };
  if (!isInt(file.palette, 0, 3) || !isInt(file.tileIndex, 0, 255)) return { ok: false, error: BAD_NES_METADATA };
  const palettes = file.palettes;
  if (palettes !== undefined && !(Array.isArray(palettes) && palettes.length === 4 && palettes.every((p) => Array.isArray(p) && p.length === 3 && p.every(isNesColourIndex)))) {
    return { ok: false, error: BAD_NES_PALETTES };
  }
  return {
    ok: true,
    asset: {
      ...newNesSprite(),
      frames: (file.frames as number[][][]).map((frame) => frame.map((row) => row.slice())),
      palette: file.palette,
      tileIndex: file.tileIndex,
      palettes: palettes === undefined ? DEFAULT_SPRITE_PALETTES.map((p) => p.slice()) : (palettes as number[][]).map((p) => p.slice()),
    },
  };
}
