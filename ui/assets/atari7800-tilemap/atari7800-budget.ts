// What a screen's palette runs cost MARIA's display list. Each run of equal palettes in a
// row is one display-list entry, so every palette change along a row costs bytes that the
// row's sprites then lack. Pure.
import type { Atari7800Screen, Atari7800Tile, Atari7800TileMap } from './atari7800-tilemap-format';
import { SCREEN_COLUMNS, SCREEN_ROWS, MAX_TILES } from './atari7800-tilemap-format';

export const ROW_BUDGET = 26;
export const RUN_HEADER_BYTES = 5;
export const RUN_MAX_TILES = 32;
export const SPRITE_OBJECT_BYTES = 4;
export const SPAN_BYTES = 4;
export const MARKER_BYTES = 3;
export const PALETTE_BYTES = 24;

export interface PaletteRun {
  row: number;
  column: number;
  count: number;
  palette: number;
}

export interface RowBudget {
  row: number;
  runs: PaletteRun[];
  bytes: number;
  over: boolean;
  spriteRoom: number;
}

export interface ScreenBudget {
  rows: RowBudget[];
  runCount: number;
  mapBytes: number;
  spanBytes: number;
  markerBytes: number;
  busiestBytes: number;
  busiestRoom: number;
  over: boolean;
}

export interface ProjectBudget {
  screens: ScreenBudget[];
  tileBytes: number;
  collisionBytes: number;
  romBytes: number;
  warnings: string[];
}

export const runBytes = (count: number) => Math.max(1, Math.ceil(count / RUN_MAX_TILES)) * RUN_HEADER_BYTES;
export const spriteRoom = (bytes: number) => Math.max(0, Math.floor((ROW_BUDGET - bytes) / SPRITE_OBJECT_BYTES));

/** A row's runs: consecutive cells of equal palette, an empty cell counting as tile 0. */
export function rowRuns(screen: Atari7800Screen, tiles: readonly Atari7800Tile[], row: number): PaletteRun[] {
  const runs: PaletteRun[] = [];
  const blank = tiles[0]?.palette ?? 0;
  const start = row * screen.width;
  let current: PaletteRun | null = null;
  for (let x = 0; x < screen.width; x += 1) {
    const cell = screen.cells[start + x];
    const palette = cell === null ? blank : (tiles[cell]?.palette ?? blank);
    if (current && current.palette === palette) current.count += 1;
    else {
      current = { row, column: x, count: 1, palette };
      runs.push(current);
    }
  }
  return runs;
}

export function screenBudget(screen: Atari7800Screen, tiles: readonly Atari7800Tile[]): ScreenBudget {
  const rows: RowBudget[] = [];
  let runCount = 0;
  let busiestBytes = 0;
  for (let y = 0; y < screen.height; y += 1) {
    const runs = rowRuns(screen, tiles, y);
    const bytes = runs.reduce((sum, run) => sum + runBytes(run.count), 0);
    rows.push({ row: y, runs, bytes, over: bytes > ROW_BUDGET, spriteRoom: spriteRoom(bytes) });
    runCount += runs.length;
    busiestBytes = Math.max(busiestBytes, bytes);
  }
  return {
    rows,
    runCount,
    mapBytes: screen.width * screen.height,
    spanBytes: SPAN_BYTES * runCount,
    markerBytes: MARKER_BYTES * screen.markers.length,
    busiestBytes,
    busiestRoom: spriteRoom(busiestBytes),
    over: busiestBytes > ROW_BUDGET,
  };
}

// A paint step replaces one screen and keeps the others and the tile bank as they were, so
// the figures of an unchanged screen are kept for as long as its bank is the same.
const kept = new WeakMap<readonly Atari7800Tile[], WeakMap<Atari7800Screen, ScreenBudget>>();

function keptScreenBudget(screen: Atari7800Screen, tiles: readonly Atari7800Tile[]): ScreenBudget {
  let byScreen = kept.get(tiles);
  if (!byScreen) kept.set(tiles, (byScreen = new WeakMap()));
  let budget = byScreen.get(screen);
  if (!budget) byScreen.set(screen, (budget = screenBudget(screen, tiles)));
  return budget;
}

/** Every screen's figures, the bank's ROM and the warnings in their order. */
export function projectBudget(map: Atari7800TileMap): ProjectBudget {
  const screens = map.screens.map((screen) => keptScreenBudget(screen, map.tiles));
  const tileBytes = (map.tiles.length - 1) * 8;
  const collisionBytes = map.tiles.length;
  const screenBytes = screens.reduce((sum, s) => sum + s.mapBytes + s.spanBytes + s.markerBytes, 0);
  const warnings: string[] = [];
  if (map.tiles.length >= MAX_TILES) warnings.push('256 tiles is the limit: a map value is one byte.');
  for (const screen of map.screens) {
    if (screen.width < SCREEN_COLUMNS || screen.height < SCREEN_ROWS) {
      warnings.push(`${screen.name} is ${screen.width} x ${screen.height}: the rest of the 40 x 24 tile area is left as it was.`);
    }
  }
  map.screens.forEach((screen, index) => {
    for (const row of screens[index].rows) {
      if (row.over) warnings.push(`${screen.name} row ${row.row + 1} needs ${row.bytes} display-list bytes for its palette runs, over the 26 a row has; merge palettes or split the row's tiles.`);
    }
  });
  return { screens, tileBytes, collisionBytes, romBytes: tileBytes + PALETTE_BYTES + collisionBytes + screenBytes, warnings };
}

/** The alert of an over-budget row of the active screen. */
export const overBudgetAlert = (row: RowBudget) => `Row ${row.row + 1} needs ${row.bytes} of ${ROW_BUDGET} display-list bytes for its palette runs; merge palettes or split the run.`;
