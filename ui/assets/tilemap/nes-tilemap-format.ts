// The NES tile map asset (`.nestilemap.json`): 256 two-bit CHR patterns, four background
// palettes, metatiles of CHR numbers with an attribute palette, and layers. A new map, the
// file text and the strict reader.
import { isNesColourIndex } from '../../common/nes-colours';
import { emptyLayer, hasUniqueIds, isIntegerIn, isNonBlankText, isPlainObject, readLayer, readMetatileBase, type MetatileBase, type TileLayer } from './tilemap-model';
import { readJsonOf } from '../../common/guarded-json';

export const NES_TILEMAP_FORMAT = 'glimbystudio-nes-tilemap';
export const INVALID_NES_TILEMAP = 'Invalid NES tile map project file.';
export const NES_MAP_LIMITS = { width: 256, height: 120 } as const;
export const CHR_PATTERN_COUNT = 256;

/** 8 rows of 8 values 0 to 3. */
export type ChrPattern = number[][];
export type NesPalettes = number[][];

export interface NesMetatile extends MetatileBase {
  palette: number;
}

export interface NesTileMap {
  format: typeof NES_TILEMAP_FORMAT;
  version: 1;
  target: 'nes';
  name: string;
  /** How many patterns from 0 the include exports (the file's start is always written back as 0). */
  chrCount: number;
  palettes: NesPalettes;
  tiles: ChrPattern[];
  metatiles: NesMetatile[];
  layers: TileLayer[];
}

export const DEFAULT_NES_PALETTES: readonly (readonly number[])[] = [
  [15, 17, 33, 48],
  [15, 6, 22, 48],
  [15, 26, 42, 48],
  [15, 25, 41, 48],
];

export const defaultNesPalettes = (): NesPalettes => DEFAULT_NES_PALETTES.map((palette) => palette.slice());

export function blankPattern(): ChrPattern {
  return Array.from({ length: 8 }, () => Array<number>(8).fill(0));
}

/** Blank patterns, except tile 1 (all 1), tile 2 (1 on even rows and in column 0) and tile 3 (2 in row 0 and column 0). */
export function defaultChrPatterns(): ChrPattern[] {
  const tiles = Array.from({ length: CHR_PATTERN_COUNT }, blankPattern);
  tiles[1] = tiles[1].map((row) => row.map(() => 1));
  tiles[2] = tiles[2].map((row, y) => row.map((_, x) => (y % 2 === 0 || x === 0 ? 1 : 0)));
  tiles[3] = tiles[3].map((row, y) => row.map((_, x) => (y === 0 || x === 0 ? 2 : 0)));
  return tiles;
}

export function defaultNesMetatiles(): NesMetatile[] {
  return [
    { id: 'blank', name: 'Blank', width: 1, height: 1, cells: [0], palette: 0 },
    { id: 'solid', name: 'Solid', width: 1, height: 1, cells: [1], palette: 0 },
    { id: 'edge', name: 'Edge', width: 1, height: 1, cells: [2], palette: 1 },
    { id: 'corner', name: 'Corner', width: 1, height: 1, cells: [3], palette: 2 },
  ];
}

export function nesMapNameFromFile(fileName: string | null | undefined): string {
  const base = (fileName ?? '').split(/[\\/]/).pop() ?? '';
  const name = base.replace(/\.nestilemap\.json$/i, '');
  return name !== base && name.trim() !== '' ? name : 'Scrolling Background';
}

export function newNesTileMap(fileName?: string | null): NesTileMap {
  return {
    format: NES_TILEMAP_FORMAT,
    version: 1,
    target: 'nes',
    name: nesMapNameFromFile(fileName),
    chrCount: 64,
    palettes: defaultNesPalettes(),
    tiles: defaultChrPatterns(),
    metatiles: defaultNesMetatiles(),
    layers: [emptyLayer('background', 32, 30)],
  };
}

export function serialiseNesTileMap(map: NesTileMap): string {
  const ordered = {
    format: NES_TILEMAP_FORMAT,
    version: 1,
    target: 'nes',
    name: map.name,
    profile: { mode: 'chr-2bpp', tileWidth: 8, tileHeight: 8, chrStart: 0, chrCount: map.chrCount },
    palettes: map.palettes,
    tiles: map.tiles,
    metatiles: map.metatiles.map(({ id, name, width, height, cells, palette }) => ({ id, name, width, height, cells, palette })),
    layers: map.layers.map(({ name, width, height, cells }) => ({ name, width, height, cells })),
  };
  return `${JSON.stringify(ordered, null, 2)}\n`;
}

function isPattern(value: unknown): value is ChrPattern {
  return Array.isArray(value) && value.length === 8 && value.every((row) => Array.isArray(row) && row.length === 8 && row.every((pixel) => isIntegerIn(pixel, 0, 3)));
}

function isPaletteTable(value: unknown): value is NesPalettes {
  return Array.isArray(value) && value.length === 4 && value.every((palette) => Array.isArray(palette) && palette.length === 4 && palette.every(isNesColourIndex));
}

function readMetatile(value: unknown): NesMetatile | null {
  const base = readMetatileBase(value, 4);
  if (base === null || !isPlainObject(value) || !isIntegerIn(value.palette, 0, 3)) return null;
  return { ...base, palette: value.palette };
}

export type NesTileMapRead = { ok: true; map: NesTileMap } | { ok: false; error: string };

export function readNesTileMap(text: string): NesTileMapRead {
  const fail = { ok: false, error: INVALID_NES_TILEMAP } as const;
  // The map, its CHR patterns, a pattern and a pattern's row.
  const read = readJsonOf(text, { name: 'NES tile map project', invalid: INVALID_NES_TILEMAP, maxDepth: 4 });
  if (!read.ok) return read;
  const value = read.value;
  if (!isPlainObject(value) || value.format !== NES_TILEMAP_FORMAT || value.version !== 1 || value.target !== 'nes' || !isNonBlankText(value.name)) return fail;
  // Files written before the profile object held only a top-level chrCount (patterns from 0);
  // they read as that profile and are written in the full form on their next save.
  const profile = value.profile === undefined && value.chrCount !== undefined ? { mode: 'chr-2bpp', tileWidth: 8, tileHeight: 8, chrStart: 0, chrCount: value.chrCount } : value.profile;
  if (!isPlainObject(profile) || profile.mode !== 'chr-2bpp' || profile.tileWidth !== 8 || profile.tileHeight !== 8) return fail;
  if (!isIntegerIn(profile.chrStart, 0, 255) || !isIntegerIn(profile.chrCount, 1, 256) || profile.chrStart + profile.chrCount > 256) return fail;
  if (value.palettes !== undefined && !isPaletteTable(value.palettes)) return fail;
  if (!Array.isArray(value.tiles) || value.tiles.length !== CHR_PATTERN_COUNT || !value.tiles.every(isPattern)) return fail;
  if (!Array.isArray(value.metatiles) || value.metatiles.length === 0) return fail;
  const metatiles = value.metatiles.map(readMetatile);
  if (metatiles.some((metatile) => metatile === null)) return fail;
  const known = metatiles as NesMetatile[];
  if (!hasUniqueIds(known)) return fail;
  if (!Array.isArray(value.layers) || value.layers.length === 0) return fail;
  const ids = new Set(known.map((metatile) => metatile.id));
  const layers = value.layers.map((layer) => readLayer(layer, NES_MAP_LIMITS, ids));
  if (layers.some((layer) => layer === null)) return fail;
  return {
    ok: true,
    map: {
      ...newNesTileMap(),
      name: value.name,
      chrCount: profile.chrCount,
      palettes: value.palettes === undefined ? defaultNesPalettes() : (value.palettes as NesPalettes).map((palette) => palette.slice()),
      tiles: (value.tiles as ChrPattern[]).map((pattern) => pattern.map((row) => row.slice())),
      metatiles: known,
      layers: layers as TileLayer[],
    },
  };
}

/** Palette p's entry v; a missing palette falls back to the default one. */
export function paletteColour(palettes: NesPalettes, palette: number, value: number): number {
  return (palettes[palette] ?? DEFAULT_NES_PALETTES[palette] ?? DEFAULT_NES_PALETTES[0])[value] ?? 15;
}
