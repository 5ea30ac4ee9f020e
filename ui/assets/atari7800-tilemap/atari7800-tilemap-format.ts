// The Atari 7800 tile map asset (`.atari7800tilemap.json`): one-bit 8 × 8 MARIA tiles with a
// palette and a collision each, stamps of tile IDs, and screens of tile IDs with gameplay
// markers. A new map and the strict reader. Tile 0 is the blank tile and never holds art.
import { defaultPaletteTable, threeColourRows, type PaletteTable } from '../frame/atari7800-palettes';
import { hasUniqueIds, isIntegerIn, isNonBlankText, isPlainObject } from '../tilemap/tilemap-model';
import { readJsonOf } from '../../common/guarded-json';

export const ATARI7800_TILEMAP_FORMAT = 'glimbystudio-atari7800-tilemap';
export const INVALID_ATARI7800_TILEMAP = 'Invalid Atari 7800 tile map project file.';
export const ATARI7800_TILEMAP_RULES =
  'Atari 7800 tile maps need 40 x 24 or smaller screens, at most 256 eight-by-eight one-bit tiles with a palette each, and eight palettes of three MARIA colour bytes.';
export const SCREEN_COLUMNS = 40;
export const SCREEN_ROWS = 24;
export const MAX_TILES = 256;
export const PALETTE_COUNT = 8;

export const COLLISIONS = ['empty', 'solid', 'one-way', 'ladder', 'hazard'] as const;
export type Collision = (typeof COLLISIONS)[number];
export const COLLISION_LABELS: Record<Collision, string> = { empty: 'Empty', solid: 'Solid', 'one-way': 'One way', ladder: 'Ladder', hazard: 'Hazard' };

export const MARKER_KINDS = ['spawn', 'goal', 'enemy', 'pickup', 'checkpoint'] as const;
export type MarkerKind = (typeof MARKER_KINDS)[number];
export const MARKER_INFO: Record<MarkerKind, { label: string; letter: string; code: number }> = {
  spawn: { label: 'Player start', letter: 'P', code: 7 },
  goal: { label: 'Goal', letter: 'G', code: 8 },
  enemy: { label: 'Enemy start', letter: 'E', code: 9 },
  pickup: { label: 'Pickup', letter: 'U', code: 5 },
  checkpoint: { label: 'Checkpoint', letter: 'C', code: 6 },
};

export interface Atari7800Tile {
  name: string;
  /** 8 rows of 8 values, 0 or 1. */
  pixels: number[][];
  palette: number;
  collision: Collision;
}

export interface Atari7800Stamp {
  id: string;
  name: string;
  width: number;
  height: number;
  /** width × height tile IDs, row by row. */
  cells: number[];
}

export interface Atari7800Marker {
  x: number;
  y: number;
  kind: MarkerKind;
}

export interface Atari7800Screen {
  name: string;
  width: number;
  height: number;
  /** width × height entries, row by row; null is empty, which means tile 0. */
  cells: (number | null)[];
  markers: Atari7800Marker[];
}

export interface Atari7800TileMap {
  format: typeof ATARI7800_TILEMAP_FORMAT;
  version: 1;
  target: 'atari7800';
  name: string;
  profile: { mode: 'maria-320a'; columns: number; rows: number; tileWidth: 8; tileHeight: 8 };
  /** Eight rows of colours 1 to 3; the background lives in the editor's table only. */
  palettes: number[][];
  tiles: Atari7800Tile[];
  stamps: Atari7800Stamp[];
  screens: Atari7800Screen[];
}

export type ReadResult = { ok: true; map: Atari7800TileMap } | { ok: false; error: string };

const rows = (...lines: string[]) => lines.map((line) => [...line].map((ch) => (ch === 'X' ? 1 : 0)));
const repeat = (line: string) => rows(...Array<string>(8).fill(line));

export function blankPixels(): number[][] {
  return repeat('........');
}

export function defaultTiles(): Atari7800Tile[] {
  return [
    { name: 'Blank', pixels: blankPixels(), palette: 0, collision: 'empty' },
    { name: 'Solid', pixels: repeat('XXXXXXXX'), palette: 0, collision: 'solid' },
    { name: 'Surface', pixels: rows('........', '........', '........', '........', 'XXXXXXXX', 'XXXXXXXX', 'XXXXXXXX', 'XXXXXXXX'), palette: 0, collision: 'solid' },
    { name: 'Checker', pixels: rows('XX..XX..', 'XX..XX..', '..XX..XX', '..XX..XX', 'XX..XX..', 'XX..XX..', '..XX..XX', '..XX..XX'), palette: 1, collision: 'solid' },
    { name: 'Brick', pixels: rows('XXXXXXXX', 'X..X..X.', 'X..X..X.', 'XXXXXXXX', '..X..X..', '..X..X..', 'XXXXXXXX', '........'), palette: 2, collision: 'solid' },
  ];
}

export function defaultStamps(): Atari7800Stamp[] {
  return [
    { id: 'tile-1', name: 'Solid', width: 1, height: 1, cells: [1] },
    { id: 'tile-2', name: 'Surface', width: 1, height: 1, cells: [2] },
    { id: 'solid-2x2', name: '2 x 2 solid', width: 2, height: 2, cells: [1, 1, 1, 1] },
  ];
}

export function emptyScreen(name: string, width = SCREEN_COLUMNS, height = SCREEN_ROWS): Atari7800Screen {
  return { name, width, height, cells: Array<number | null>(width * height).fill(null), markers: [] };
}

/** The name a file gives a new map: its name without the extension, or "Tile Map". */
export function mapNameFromFile(fileName: string | null | undefined): string {
  const base = (fileName ?? '').split(/[\\/]/).pop() ?? '';
  const lower = base.toLowerCase();
  const cut = lower.endsWith('.atari7800tilemap.json') ? base.slice(0, -'.atari7800tilemap.json'.length) : base;
  return cut.trim() === '' ? 'Tile Map' : cut;
}

export function newAtari7800TileMap(fileName?: string | null, table?: PaletteTable | null): Atari7800TileMap {
  return {
    format: ATARI7800_TILEMAP_FORMAT,
    version: 1,
    target: 'atari7800',
    name: mapNameFromFile(fileName),
    profile: { mode: 'maria-320a', columns: SCREEN_COLUMNS, rows: SCREEN_ROWS, tileWidth: 8, tileHeight: 8 },
    palettes: threeColourRows(table ?? defaultPaletteTable()),
    tiles: defaultTiles(),
    stamps: defaultStamps(),
    screens: [emptyScreen('screen-1')],
  };
}

const isBit = (value: unknown) => value === 0 || value === 1;

function readTile(value: unknown): Atari7800Tile | null {
  if (!isPlainObject(value) || !isNonBlankText(value.name)) return null;
  const { pixels, palette, collision } = value;
  if (!Array.isArray(pixels) || pixels.length !== 8 || !pixels.every((row) => Array.isArray(row) && row.length === 8 && row.every(isBit))) return null;
  if (!isIntegerIn(palette, 0, PALETTE_COUNT - 1) || !(COLLISIONS as readonly unknown[]).includes(collision)) return null;
  return { name: value.name, pixels: (pixels as number[][]).map((row) => row.slice()), palette, collision: collision as Collision };
}

function readStamp(value: unknown, tileCount: number): Atari7800Stamp | null {
  if (!isPlainObject(value) || !isNonBlankText(value.id) || !isNonBlankText(value.name)) return null;
  const { width, height, cells } = value;
  if (!isIntegerIn(width, 1, 8) || !isIntegerIn(height, 1, 8)) return null;
  if (!Array.isArray(cells) || cells.length !== width * height || !cells.every((cell) => isIntegerIn(cell, 0, tileCount - 1))) return null;
  return { id: value.id, name: value.name, width, height, cells: cells.slice() };
}

function readMarker(value: unknown, width: number, height: number): Atari7800Marker | null {
  if (!isPlainObject(value) || !isIntegerIn(value.x, 0, width - 1) || !isIntegerIn(value.y, 0, height - 1)) return null;
  if (!(MARKER_KINDS as readonly unknown[]).includes(value.kind)) return null;
  return { x: value.x, y: value.y, kind: value.kind as MarkerKind };
}

function readScreen(value: unknown, tileCount: number): Atari7800Screen | null {
  if (!isPlainObject(value) || !isNonBlankText(value.name)) return null;
  const { width, height, cells, markers } = value;
  if (!isIntegerIn(width, 1, SCREEN_COLUMNS) || !isIntegerIn(height, 1, SCREEN_ROWS)) return null;
  if (!Array.isArray(cells) || cells.length !== width * height || !cells.every((cell) => cell === null || isIntegerIn(cell, 0, tileCount - 1))) return null;
  if (!Array.isArray(markers)) return null;
  const read = markers.map((marker) => readMarker(marker, width, height));
  if (read.some((marker) => marker === null)) return null;
  return { name: value.name, width, height, cells: cells.slice(), markers: read as Atari7800Marker[] };
}

function readProfile(value: unknown): Atari7800TileMap['profile'] | null {
  if (!isPlainObject(value) || value.mode !== 'maria-320a' || value.tileWidth !== 8 || value.tileHeight !== 8) return null;
  if (!isIntegerIn(value.columns, 1, SCREEN_COLUMNS) || !isIntegerIn(value.rows, 1, SCREEN_ROWS)) return null;
  return { mode: 'maria-320a', columns: value.columns, rows: value.rows, tileWidth: 8, tileHeight: 8 };
}

const isColourRow = (row: unknown) => Array.isArray(row) && row.length === 3 && row.every((c) => isIntegerIn(c, 0, 255));

function readMap(value: unknown): Atari7800TileMap | null {
  if (!isPlainObject(value)) return null;
  if (value.format !== ATARI7800_TILEMAP_FORMAT || value.version !== 1 || value.target !== 'atari7800' || !isNonBlankText(value.name)) return null;
  const profile = readProfile(value.profile);
  const { palettes, tiles, stamps, screens } = value;
  if (!profile || !Array.isArray(palettes) || palettes.length !== PALETTE_COUNT || !palettes.every(isColourRow)) return null;
  if (!Array.isArray(tiles) || tiles.length < 1 || tiles.length > MAX_TILES) return null;
  const readTiles = tiles.map(readTile);
  if (readTiles.some((tile) => tile === null)) return null;
  const bank = readTiles as Atari7800Tile[];
  if (bank[0].pixels.some((row) => row.includes(1))) return null;
  if (!Array.isArray(stamps) || !Array.isArray(screens) || screens.length < 1) return null;
  const readStamps = stamps.map((stamp) => readStamp(stamp, bank.length));
  if (readStamps.some((stamp) => stamp === null) || !hasUniqueIds(readStamps as Atari7800Stamp[])) return null;
  const readScreens = screens.map((screen) => readScreen(screen, bank.length));
  if (readScreens.some((screen) => screen === null)) return null;
  return {
    format: ATARI7800_TILEMAP_FORMAT,
    version: 1,
    target: 'atari7800',
    name: value.name,
    profile,
    palettes: (palettes as number[][]).map((row) => row.slice()),
    tiles: bank,
    stamps: readStamps as Atari7800Stamp[],
    screens: readScreens as Atari7800Screen[],
  };
}

/** Reads a map file strictly: not JSON gives the invalid-file message, a broken rule the rules message. */
export function readAtari7800TileMap(text: string): ReadResult {
  // The map, its tiles, a tile, its pixels and a pixel row.
  const read = readJsonOf(text, { name: 'Atari 7800 tile map project', invalid: INVALID_ATARI7800_TILEMAP, maxDepth: 5 });
  if (!read.ok) return read;
  const map = readMap(read.value);
  return map ? { ok: true, map } : { ok: false, error: ATARI7800_TILEMAP_RULES };
}

export function serialiseAtari7800TileMap(map: Atari7800TileMap): string {
  return `${JSON.stringify(map, null, 2)}\n`;
}
