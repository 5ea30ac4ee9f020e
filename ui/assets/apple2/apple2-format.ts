// Apple II graphics assets: hi-res (HGR) bitmaps of one bit per pixel and lo-res cells of
// sixteen colours, with their presets, reader and file text.
import { readJsonOf } from '../../common/guarded-json';

export type Apple2Mode = 'HGR' | 'BITMAP_LORES' | 'LGR_MIXED';
export type Apple2Frame = number[][];

export const HGR_FORMAT = 'glimbystudio-apple2-graphics';
export const LORES_FORMAT = 'glimbystudio-apple2-lores';

export interface Apple2Asset {
  format: typeof HGR_FORMAT | typeof LORES_FORMAT;
  version: 1;
  mode: Apple2Mode;
  width: number;
  height: number;
  frames: Apple2Frame[];
  assetType: string;
  anchorX: number;
  anchorY: number;
  advanceX: number;
  hgrPhase?: 0 | 1;
}

export interface Apple2Preset {
  id: string;
  label: string;
  description: string;
  mode: Apple2Mode;
  width: number;
  height: number;
  frames: number;
  assetType: string;
  advanceX: number;
}

export const APPLE2_PRESETS: readonly Apple2Preset[] = [
  { id: 'hgr-sprite', label: 'Hi-res sprite · 14 × 8', description: 'Small detailed bitmap for movable game objects.', mode: 'HGR', width: 14, height: 8, frames: 2, assetType: 'sprite', advanceX: 22 },
  { id: 'hgr-square', label: 'Hi-res sprite · 16 × 16', description: 'Larger bitmap for characters, icons, or effects.', mode: 'HGR', width: 16, height: 16, frames: 2, assetType: 'sprite', advanceX: 20 },
  { id: 'hgr-bitmap', label: 'Hi-res bitmap · 280 × 192', description: 'A complete Apple II hi-res screen or background.', mode: 'HGR', width: 280, height: 192, frames: 1, assetType: 'bitmap', advanceX: 280 },
  { id: 'lores-sprite', label: 'Lo-res sprite · 5 × 5', description: 'Compact coloured-cell object for the 40 × 48 lo-res screen.', mode: 'BITMAP_LORES', width: 5, height: 5, frames: 2, assetType: 'sprite', advanceX: 6 },
  { id: 'lores-tile', label: 'Lo-res tile · 8 × 8', description: 'Reusable coloured-cell tile or icon.', mode: 'BITMAP_LORES', width: 8, height: 8, frames: 1, assetType: 'tile', advanceX: 8 },
  { id: 'lores-bitmap', label: 'Lo-res bitmap · 40 × 48', description: 'A complete Apple II lo-res screen or background.', mode: 'BITMAP_LORES', width: 40, height: 48, frames: 1, assetType: 'bitmap', advanceX: 40 },
];

export function presetById(id: string): Apple2Preset | undefined {
  return APPLE2_PRESETS.find((preset) => preset.id === id);
}

export function isHires(mode: Apple2Mode): boolean {
  return mode === 'HGR';
}

/** The largest drawing area of a mode. */
export function modeLimits(mode: Apple2Mode): { width: number; height: number } {
  if (mode === 'HGR') return { width: 280, height: 192 };
  return { width: 40, height: mode === 'LGR_MIXED' ? 40 : 48 };
}

/** The screen width spacing may reach. */
export function screenWidth(mode: Apple2Mode): number {
  return mode === 'HGR' ? 280 : 40;
}

export function blankApple2Frame(width: number, height: number): Apple2Frame {
  return Array.from({ length: height }, () => new Array<number>(width).fill(0));
}

export function newApple2Asset(presetId = 'hgr-sprite'): Apple2Asset {
  const preset = presetById(presetId) ?? APPLE2_PRESETS[0];
  return {
    format: HGR_FORMAT,
    version: 1,
    mode: preset.mode,
    width: preset.width,
    height: preset.height,
    frames: Array.from({ length: preset.frames }, () => blankApple2Frame(preset.width, preset.height)),
    assetType: preset.assetType,
    anchorX: 0,
    anchorY: 0,
    advanceX: preset.advanceX,
    hgrPhase: 0,
  };
}

/** The file extension of an asset of a mode, as the create flow names the file. */
export function apple2Extension(mode: Apple2Mode): string {
  return mode === 'HGR' ? '.apple2graphics.json' : '.apple2lores.json';
}

export function serialiseApple2(asset: Apple2Asset): string {
  const ordered: Apple2Asset = {
    format: asset.format,
    version: 1,
    mode: asset.mode,
    width: asset.width,
    height: asset.height,
    frames: asset.frames,
    assetType: asset.assetType,
    anchorX: asset.anchorX,
    anchorY: asset.anchorY,
    advanceX: asset.advanceX,
  };
  if (asset.hgrPhase !== undefined) ordered.hgrPhase = asset.hgrPhase;
  return `${JSON.stringify(ordered, null, 2)}\n`;
}

export const INVALID_LORES_FILE = 'Invalid Apple II lo-res project file.';
export const INVALID_APPLE2_FILE = 'Invalid Apple II graphics project file.';

const isWhole = (value: unknown, min: number, max: number): value is number =>
  typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

export function readApple2Asset(text: string): { ok: true; asset: Apple2Asset } | { ok: false; error: string } {
  // The file, its frames, a frame's rows and a row's pixels.
  const read = readJsonOf(text, { name: 'Apple II graphics project', invalid: INVALID_LORES_FILE, maxDepth: 4 });
  if (!read.ok) return read;
  const parsed = read.value;
  const bad = { ok: false as const, error: INVALID_APPLE2_FILE };
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return bad;
  const record = parsed as Record<string, unknown>;
  if (record.format !== HGR_FORMAT && record.format !== LORES_FORMAT) return bad;
  let mode = record.mode as Apple2Mode;
  let phase = record.hgrPhase;
  // A lo-res file that says HGR was written by an older build: it holds lo-res cells.
  if (record.format === LORES_FORMAT && mode === 'HGR') {
    mode = 'BITMAP_LORES';
    phase = 0;
  }
  if (mode !== 'HGR' && mode !== 'BITMAP_LORES' && mode !== 'LGR_MIXED') return bad;
  const limits = modeLimits(mode);
  const { width, height } = record;
  if (record.version !== 1 || !isWhole(width, 1, limits.width) || !isWhole(height, 1, limits.height)) return bad;
  const maxValue = mode === 'HGR' ? 1 : 15;
  const frames = record.frames;
  const framesValid =
    Array.isArray(frames) &&
    frames.length > 0 &&
    frames.every(
      (frame) =>
        Array.isArray(frame) &&
        frame.length === height &&
        frame.every((row) => Array.isArray(row) && row.length === width && row.every((value) => isWhole(value, 0, maxValue))),
    );
  if (
    !framesValid ||
    typeof record.assetType !== 'string' ||
    record.assetType.trim() === '' ||
    !isWhole(record.anchorX, 0, width - 1) ||
    !isWhole(record.anchorY, 0, height - 1) ||
    !isWhole(record.advanceX, 1, screenWidth(mode)) ||
    !(phase === undefined || phase === 0 || phase === 1)
  ) {
    return bad;
  }
  return {
    ok: true,
    asset: {
      format: record.format,
      version: 1,
      mode,
      width,
      height,
      frames: frames as Apple2Frame[],
      assetType: record.assetType,
      anchorX: record.anchorX as number,
      anchorY: record.anchorY as number,
      advanceX: record.advanceX as number,
      hgrPhase: (phase ?? 0) as 0 | 1,
    },
  };
}

/** The preset an asset still matches (mode, size, frame count, type and spacing), or null. */
export function matchingPreset(asset: Apple2Asset): Apple2Preset | null {
  return (
    APPLE2_PRESETS.find(
      (preset) =>
        preset.mode === asset.mode &&
        preset.width === asset.width &&
        preset.height === asset.height &&
        preset.frames === asset.frames.length &&
        preset.assetType === asset.assetType &&
        preset.advanceX === asset.advanceX,
    ) ?? null
  );
}
