// The C64 sprite asset (`.c64sprite.json`): its fields, a new sprite, the file text, and
// the reader used by the host and by "Open sprite". Valid files are taken as they are;
// anything else is read leniently (raw byte lists, `bytes`/`data`/`spriteData`, frames
// given as byte lists) so patterns pasted from other tools still open.
import { isC64ColourIndex } from '../../common/c64-palette';
import { nestsDeeperThan, tooDeepMessage } from '../../common/guarded-json';
import {
  SPRITE_ROWS,
  blankSpriteFrame,
  readRawSpriteBytes,
  spriteColumns,
  unpackSpriteFrame,
  type SpriteFrame,
  type SpriteMode,
} from './sprite-pattern';

export const C64_SPRITE_FORMAT = 'glimbystudio-c64-sprite';

export interface C64SpriteAsset {
  format: typeof C64_SPRITE_FORMAT;
  version: 1;
  mode: SpriteMode;
  frames: SpriteFrame[];
  spriteColor: number;
  shared0: number;
  shared1: number;
  expandX: boolean;
  expandY: boolean;
}

export const DEFAULT_SPRITE_COLOURS = { spriteColor: 7, shared0: 2, shared1: 3 } as const;

export const INVALID_SPRITE_DATA = 'Invalid C64 sprite data.';
export const INVALID_SPRITE_FILE = 'Invalid C64 sprite project file.';

export type SpriteReadResult = { ok: true; asset: C64SpriteAsset } | { ok: false; error: string };

export function newC64Sprite(mode: SpriteMode = 'standard', frames: SpriteFrame[] = [blankSpriteFrame(mode), blankSpriteFrame(mode)]): C64SpriteAsset {
  return {
    format: C64_SPRITE_FORMAT,
    version: 1,
    mode,
    frames,
    ...DEFAULT_SPRITE_COLOURS,
    expandX: false,
    expandY: false,
  };
}

/** The file text: the fields in their fixed order, two-space indented, one final line feed. */
export function serialiseC64Sprite(asset: C64SpriteAsset): string {
  const ordered: C64SpriteAsset = {
    format: C64_SPRITE_FORMAT,
    version: 1,
    mode: asset.mode,
    frames: asset.frames,
    spriteColor: asset.spriteColor,
    shared0: asset.shared0,
    shared1: asset.shared1,
    expandX: asset.expandX,
    expandY: asset.expandY,
  };
  return `${JSON.stringify(ordered, null, 2)}\n`;
}

function isPixelGrid(frame: unknown, mode: SpriteMode): frame is number[][] {
  const columns = spriteColumns(mode);
  return (
    Array.isArray(frame) &&
    frame.length === SPRITE_ROWS &&
    frame.every(
      (row) =>
        Array.isArray(row) &&
        row.length === columns &&
        row.every((value) => typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 3),
    )
  );
}

/** A standard frame keeps 0 and 1 only; a multicolour frame is copied as it is. */
function normaliseFrame(frame: readonly (readonly number[])[], mode: SpriteMode): SpriteFrame {
  return frame.map((row) => row.map((value) => (mode === 'standard' ? (value ? 1 : 0) : value)));
}

function isValidAsset(value: Record<string, unknown>): boolean {
  const mode = value.mode;
  return (
    value.format === C64_SPRITE_FORMAT &&
    value.version === 1 &&
    (mode === 'standard' || mode === 'multicolor') &&
    Array.isArray(value.frames) &&
    value.frames.length > 0 &&
    value.frames.every((frame) => isPixelGrid(frame, mode)) &&
    isC64ColourIndex(value.spriteColor) &&
    isC64ColourIndex(value.shared0) &&
    isC64ColourIndex(value.shared1) &&
    typeof value.expandX === 'boolean' &&
    typeof value.expandY === 'boolean'
  );
}

function lenientFrame(frame: unknown, mode: SpriteMode): SpriteFrame | null {
  if (isPixelGrid(frame, mode)) return normaliseFrame(frame, mode);
  let raw = frame;
  if (frame !== null && typeof frame === 'object' && !Array.isArray(frame)) {
    const record = frame as Record<string, unknown>;
    raw = record.bytes ?? record.data;
  }
  const bytes = readRawSpriteBytes(raw);
  return bytes === null ? null : unpackSpriteFrame(bytes, mode);
}

/** A colour from a leniently read file: its number when it is a palette index, else the default. */
function lenientColour(value: unknown, fallback: number): number {
  return isC64ColourIndex(value) ? value : fallback;
}

/** The file, its frames, a frame's rows and a row's pixels (or a frame object's byte list). */
const SPRITE_FILE = { name: 'C64 sprite project', invalid: INVALID_SPRITE_FILE, maxDepth: 4 };

export function readC64Sprite(text: string): SpriteReadResult {
  // Text that is not JSON may still be a pasted byte list, so the parse is not the shared one.
  if (nestsDeeperThan(text, SPRITE_FILE.maxDepth)) return { ok: false, error: tooDeepMessage(SPRITE_FILE) };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    const bytes = readRawSpriteBytes(text);
    if (bytes === null) return { ok: false, error: INVALID_SPRITE_DATA };
    const frame = unpackSpriteFrame(bytes, 'standard');
    return { ok: true, asset: newC64Sprite('standard', [frame, frame.map((row) => row.slice())]) };
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { ok: false, error: INVALID_SPRITE_FILE };
  const record = parsed as Record<string, unknown>;
  if (isValidAsset(record)) {
    const mode = record.mode as SpriteMode;
    return {
      ok: true,
      asset: {
        ...newC64Sprite(mode, (record.frames as number[][][]).map((frame) => normaliseFrame(frame, mode))),
        spriteColor: record.spriteColor as number,
        shared0: record.shared0 as number,
        shared1: record.shared1 as number,
        expandX: record.expandX as boolean,
        expandY: record.expandY as boolean,
      },
    };
  }
  const mode: SpriteMode = record.mode === 'multicolor' ? 'multicolor' : 'standard';
  let rawFrames: unknown[] = [];
  if (Array.isArray(record.frames)) rawFrames = record.frames;
  else {
    const single = record.bytes ?? record.data ?? record.spriteData;
    if (single !== undefined) rawFrames = [single];
  }
  const frames: SpriteFrame[] = [];
  for (const rawFrame of rawFrames) {
    const frame = lenientFrame(rawFrame, mode);
    if (frame === null) return { ok: false, error: INVALID_SPRITE_FILE };
    frames.push(frame);
  }
  if (frames.length === 0) return { ok: false, error: INVALID_SPRITE_FILE };
  return {
    ok: true,
    asset: {
      ...newC64Sprite(mode, frames),
      spriteColor: lenientColour(record.spriteColor, DEFAULT_SPRITE_COLOURS.spriteColor),
      shared0: lenientColour(record.shared0, DEFAULT_SPRITE_COLOURS.shared0),
      shared1: lenientColour(record.shared1, DEFAULT_SPRITE_COLOURS.shared1),
      expandX: record.expandX === true,
      expandY: record.expandY === true,
    },
  };
}
