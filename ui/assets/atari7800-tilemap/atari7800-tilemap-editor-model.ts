// The Atari 7800 Tilemap Editor's state and its edits, as pure functions: the view calls
// these and records an undo step whenever the map changes. The palette table lives beside
// the map because, with a project open, it is the project's and not the file's.
import { hexByte } from '../../common/hex-bytes';
import { floodFill4 } from '../../common/flood-fill';
import { tableFromThreeColourRows, threeColourRows, type PaletteTable } from '../frame/atari7800-palettes';
import { uniqueMetatileId, resizeMetatileCells } from '../tilemap/tilemap-model';
import {
  blankPixels,
  emptyScreen,
  MARKER_INFO,
  MAX_TILES,
  newAtari7800TileMap,
  SCREEN_COLUMNS,
  SCREEN_ROWS,
  type Atari7800Screen,
  type Atari7800TileMap,
  type MarkerKind,
} from './atari7800-tilemap-format';

export type Tab = 'map' | 'tiles' | 'stamps' | 'markers';
export const TAB_LABELS: Record<Tab, string> = { map: 'Map canvas', tiles: 'Tile bank', stamps: 'Stamps', markers: 'Markers' };

export interface EditorState {
  map: Atari7800TileMap;
  palettes: PaletteTable;
  screen: number;
  tile: number;
  stamp: string | null;
  markerKind: MarkerKind;
  tab: Tab;
  mapTool: 'paint' | 'erase' | 'marker';
  tileTool: 'draw' | 'erase' | 'fill';
  zoom: number;
  grid: boolean;
  /** The tile whose deletion is armed, and the alert that says so. */
  armedDelete: number | null;
  /** The screen whose clear is armed. */
  armedClear: number | null;
  alert: string | null;
  activity: string;
  status: string;
}

/** The editor's table: the shared one when given, else the map's rows behind background 0. */
export function editorPalettes(map: Atari7800TileMap, shared: PaletteTable | null | undefined): PaletteTable {
  return shared ? shared.map((row) => row.slice()) : tableFromThreeColourRows(map.palettes.filter((row) => row.length >= 3));
}

export function loadedState(loaded: Atari7800TileMap | null, shared: PaletteTable | null | undefined, status: string): EditorState {
  const source = loaded ?? newAtari7800TileMap(null, shared);
  const palettes = editorPalettes(source, shared);
  const map = shared ? withPalettes(source, palettes) : source;
  return {
    map,
    palettes,
    screen: 0,
    tile: map.tiles.length > 1 ? 1 : 0,
    stamp: map.stamps[0]?.id ?? null,
    markerKind: 'spawn',
    tab: 'map',
    mapTool: 'paint',
    tileTool: 'draw',
    zoom: 1,
    grid: false,
    armedDelete: null,
    armedClear: null,
    alert: null,
    activity: loaded ? 'Loaded Atari 7800 tile map' : 'Blank Atari 7800 tile map',
    status,
  };
}

/** The map with the table's three-colour rows, or the same map when they already match. */
function withPalettes(map: Atari7800TileMap, table: PaletteTable): Atari7800TileMap {
  const rows = threeColourRows(table);
  return JSON.stringify(rows) === JSON.stringify(map.palettes) ? map : { ...map, palettes: rows };
}

/** The map as undo brings it back, with the palette rows of the table now in use (palette edits are not undone). */
export function restoredMap(state: EditorState, map: Atari7800TileMap): Atari7800TileMap {
  return withPalettes(map, state.palettes);
}

/** A later change of the shared table: the map follows it. */
export function followSharedPalettes(state: EditorState, shared: PaletteTable): EditorState {
  return { ...state, palettes: shared.map((row) => row.slice()), map: withPalettes(state.map, shared) };
}

const disarmed = { armedDelete: null, armedClear: null, alert: null };
export const activeScreen = (state: EditorState): Atari7800Screen => state.map.screens[Math.min(state.screen, state.map.screens.length - 1)];
export const selectedStamp = (state: EditorState) => state.map.stamps.find((stamp) => stamp.id === state.stamp) ?? null;

function replaceScreen(state: EditorState, change: (screen: Atari7800Screen) => Atari7800Screen): Atari7800TileMap {
  const index = Math.min(state.screen, state.map.screens.length - 1);
  return { ...state.map, screens: state.map.screens.map((screen, i) => (i === index ? change(screen) : screen)) };
}

function writeCells(screen: Atari7800Screen, writes: readonly { x: number; y: number; value: number | null }[]): Atari7800Screen {
  let cells: (number | null)[] | null = null;
  for (const { x, y, value } of writes) {
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) continue;
    const at = y * screen.width + x;
    if (screen.cells[at] === value) continue;
    cells ??= screen.cells.slice();
    cells[at] = value;
  }
  return cells ? { ...screen, cells } : screen;
}

// ---- map tools -------------------------------------------------------------------------

/** Toggles a marker of the chosen kind at a cell; another kind there is replaced. */
export function toggleMarker(state: EditorState, x: number, y: number, kind = state.markerKind): EditorState {
  const screen = activeScreen(state);
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return state;
  const there = screen.markers.find((m) => m.x === x && m.y === y);
  const others = screen.markers.filter((m) => m !== there);
  const markers = there?.kind === kind ? others : [...others, { x, y, kind }];
  return { ...state, map: replaceScreen(state, (s) => ({ ...s, markers })), activity: `${MARKER_INFO[kind].label} at column ${x + 1}, row ${y + 1}` };
}

/** One pointer step on the map; right is a right-click, which clears with any tool. */
export function applyMapTool(state: EditorState, x: number, y: number, right = false): EditorState {
  if (!right && state.mapTool === 'marker') return toggleMarker(state, x, y);
  if (right || state.mapTool === 'erase') {
    const map = replaceScreen(state, (s) => writeCells(s, [{ x, y, value: null }]));
    return { ...state, map, activity: `Cleared column ${x + 1}, row ${y + 1}` };
  }
  const stamp = selectedStamp(state);
  if (stamp) {
    const writes = stamp.cells.map((value, i) => ({ x: x + (i % stamp.width), y: y + Math.floor(i / stamp.width), value }));
    return { ...state, map: replaceScreen(state, (s) => writeCells(s, writes)), activity: `Stamped ${stamp.name} at column ${x + 1}, row ${y + 1}` };
  }
  const tile = state.map.tiles[state.tile];
  return { ...state, map: replaceScreen(state, (s) => writeCells(s, [{ x, y, value: state.tile }])), activity: `Painted tile ${state.tile} ${tile.name}` };
}

// ---- tile editing ----------------------------------------------------------------------

function replaceTile(state: EditorState, change: (pixels: number[][]) => number[][]): Atari7800TileMap {
  return { ...state.map, tiles: state.map.tiles.map((tile, i) => (i === state.tile ? { ...tile, pixels: change(tile.pixels) } : tile)) };
}

export function editTilePixel(state: EditorState, x: number, y: number): EditorState {
  if (state.tile === 0) return state;
  const pixels = state.map.tiles[state.tile].pixels;
  if (pixels[y]?.[x] === undefined) return state;
  if (state.tileTool === 'fill') {
    const filled = floodFill4(pixels, x, y, 1);
    return filled === pixels ? state : { ...state, map: replaceTile(state, () => filled as number[][]), activity: `Filled tile ${state.tile}` };
  }
  const value = state.tileTool === 'draw' ? 1 : 0;
  const activity = `Editing tile ${state.tile} with ${state.tileTool}`;
  if (pixels[y][x] === value) return { ...state, activity };
  return { ...state, map: replaceTile(state, (rows) => rows.map((row, ry) => (ry === y ? row.map((v, rx) => (rx === x ? value : v)) : row))), activity };
}

export function clearTile(state: EditorState): EditorState {
  if (state.tile === 0) return state;
  return { ...state, map: replaceTile(state, blankPixels), activity: `Cleared tile ${state.tile}` };
}

export function setTileFields(state: EditorState, fields: Partial<Pick<Atari7800TileMap['tiles'][number], 'name' | 'palette' | 'collision'>>): EditorState {
  const clean = fields.name !== undefined && fields.name.trim() === '' ? { ...fields, name: 'Tile' } : fields;
  return { ...state, map: { ...state.map, tiles: state.map.tiles.map((tile, i) => (i === state.tile ? { ...tile, ...clean } : tile)) } };
}

// ---- tiles -----------------------------------------------------------------------------

export function addTile(state: EditorState): EditorState {
  const { tiles } = state.map;
  if (tiles.length >= MAX_TILES) return state;
  const id = tiles.length;
  const tile = { name: `Tile ${id}`, pixels: blankPixels(), palette: tiles[state.tile]?.palette ?? 0, collision: 'empty' as const };
  return { ...state, ...disarmed, map: { ...state.map, tiles: [...tiles, tile] }, tile: id, tab: 'tiles', activity: `Added tile ${id}` };
}

/** Where a tile is used: per screen (only screens that use it) and in stamps. */
export function tileUse(map: Atari7800TileMap, tile: number): { screens: { name: string; count: number }[]; total: number; stamps: number } {
  const screens = map.screens.map((s) => ({ name: s.name, count: s.cells.filter((cell) => cell === tile).length })).filter((s) => s.count > 0);
  const stamps = map.stamps.reduce((sum, stamp) => sum + stamp.cells.filter((cell) => cell === tile).length, 0);
  return { screens, total: screens.reduce((sum, s) => sum + s.count, 0), stamps };
}

/** Deletes the selected tile; a tile in use takes two presses. Higher IDs shift down one. */
export function deleteTile(state: EditorState): EditorState {
  const t = state.tile;
  if (t === 0) return state;
  const use = tileUse(state.map, t);
  if ((use.total > 0 || use.stamps > 0) && state.armedDelete !== t) {
    const where = use.screens.length > 0 ? use.screens.map((s) => s.name).join(', ') : 'no screen';
    return {
      ...state,
      armedDelete: t,
      armedClear: null,
      activity: `Tile ${t} is still in use`,
      alert: `Tile ${t} is used ${use.total} time(s) in ${where} and ${use.stamps} time(s) in stamps. Press Delete again: those cells become blank, and every higher tile shifts down one.`,
    };
  }
  const shift = (cell: number) => (cell > t ? cell - 1 : cell);
  const map: Atari7800TileMap = {
    ...state.map,
    tiles: state.map.tiles.filter((_, i) => i !== t),
    screens: state.map.screens.map((s) => ({ ...s, cells: s.cells.map((cell) => (cell === null || cell === t ? null : shift(cell))) })),
    stamps: state.map.stamps.map((stamp) => ({ ...stamp, cells: stamp.cells.map((cell) => (cell === t ? 0 : shift(cell))) })),
  };
  return { ...state, ...disarmed, map, tile: Math.min(t, map.tiles.length - 1), activity: `Deleted tile ${t}` };
}

export function selectTile(state: EditorState, tile: number): EditorState {
  const chosen = state.map.tiles[tile];
  if (!chosen) return state;
  return { ...state, tile, stamp: null, activity: `Selected tile ${tile}, ${chosen.name}` };
}

// ---- stamps ----------------------------------------------------------------------------

export const STAMP_SIZES: ReadonlyArray<readonly [number, number]> = [
  [1, 1],
  [2, 1],
  [1, 2],
  [2, 2],
  [3, 3],
  [4, 2],
  [4, 4],
];

export function addStamp(state: EditorState): EditorState {
  const id = uniqueMetatileId('new stamp', new Set(state.map.stamps.map((s) => s.id)));
  const stamp = { id, name: 'New Stamp', width: 2, height: 2, cells: Array<number>(4).fill(state.tile) };
  return { ...state, map: { ...state.map, stamps: [...state.map.stamps, stamp] }, stamp: id, tab: 'stamps', activity: `Added ${stamp.name}` };
}

export function deleteStamp(state: EditorState): EditorState {
  if (!selectedStamp(state)) return state;
  const stamps = state.map.stamps.filter((s) => s.id !== state.stamp);
  return { ...state, map: { ...state.map, stamps }, stamp: stamps[0]?.id ?? null, activity: 'Deleted the selected stamp' };
}

function replaceStamp(state: EditorState, change: (stamp: NonNullable<ReturnType<typeof selectedStamp>>) => Partial<NonNullable<ReturnType<typeof selectedStamp>>>): Atari7800TileMap {
  return { ...state.map, stamps: state.map.stamps.map((s) => (s.id === state.stamp ? { ...s, ...change(s) } : s)) };
}

export function placeStampCell(state: EditorState, index: number): EditorState {
  const stamp = selectedStamp(state);
  if (!stamp || index < 0 || index >= stamp.cells.length) return state;
  return { ...state, map: replaceStamp(state, (s) => ({ cells: s.cells.map((c, i) => (i === index ? state.tile : c)) })), activity: `Stamp ${stamp.name}: placed tile ${state.tile}` };
}

export function renameStamp(state: EditorState, name: string): EditorState {
  return selectedStamp(state) ? { ...state, map: replaceStamp(state, () => ({ name: name.trim() === '' ? 'Stamp' : name })) } : state;
}

export function resizeStamp(state: EditorState, width: number, height: number): EditorState {
  const clamp = (value: number) => Math.min(8, Math.max(1, Math.floor(value)));
  const w = clamp(width);
  const h = clamp(height);
  return selectedStamp(state) ? { ...state, map: replaceStamp(state, (s) => ({ width: w, height: h, cells: resizeMetatileCells(s, w, h) })) } : state;
}

// ---- screens ---------------------------------------------------------------------------

export function freeScreenName(screens: readonly Atari7800Screen[], wanted: string): string {
  const base = wanted.trim() || 'screen';
  const taken = new Set(screens.map((s) => s.name));
  if (!taken.has(base)) return base;
  let n = 2;
  while (taken.has(`${base}-${n}`)) n += 1;
  return `${base}-${n}`;
}

export function selectScreen(state: EditorState, index: number): EditorState {
  return index >= 0 && index < state.map.screens.length ? { ...state, ...disarmed, screen: index } : state;
}

export function addScreen(state: EditorState): EditorState {
  const name = freeScreenName(state.map.screens, 'screen');
  const screens = [...state.map.screens, emptyScreen(name)];
  return { ...state, ...disarmed, map: { ...state.map, screens }, screen: screens.length - 1, activity: `Added ${name}` };
}

export function duplicateScreen(state: EditorState): EditorState {
  const old = activeScreen(state);
  const name = freeScreenName(state.map.screens, old.name);
  const screens = [...state.map.screens, { ...old, name, cells: old.cells.slice(), markers: old.markers.map((m) => ({ ...m })) }];
  return { ...state, ...disarmed, map: { ...state.map, screens }, screen: screens.length - 1, activity: `Duplicated ${old.name} as ${name}` };
}

export function deleteScreen(state: EditorState): EditorState {
  if (state.map.screens.length <= 1) return state;
  const old = activeScreen(state);
  const screens = state.map.screens.filter((_, i) => i !== state.screen);
  return { ...state, ...disarmed, map: { ...state.map, screens }, screen: Math.min(state.screen, screens.length - 1), activity: `Deleted ${old.name}` };
}

export function renameScreen(state: EditorState, name: string): EditorState {
  return { ...state, map: replaceScreen(state, (s) => ({ ...s, name: name.trim() === '' ? 'screen' : name })) };
}

export function resizeScreen(state: EditorState, width: number, height: number): EditorState {
  const clamp = (value: number, max: number) => Math.min(max, Math.max(1, Math.floor(Number.isFinite(value) ? value : 1)));
  const w = clamp(width, SCREEN_COLUMNS);
  const h = clamp(height, SCREEN_ROWS);
  return {
    ...state,
    map: replaceScreen(state, (s) => {
      const cells: (number | null)[] = [];
      for (let y = 0; y < h; y += 1) for (let x = 0; x < w; x += 1) cells.push(x < s.width && y < s.height ? s.cells[y * s.width + x] : null);
      return { ...s, width: w, height: h, cells, markers: s.markers.filter((m) => m.x < w && m.y < h) };
    }),
  };
}

/** Two presses: the first arms and says what will go, the second empties every cell and keeps markers. */
export function clearScreen(state: EditorState): EditorState {
  const screen = activeScreen(state);
  const placed = screen.cells.filter((cell) => cell !== null).length;
  const markers = screen.markers.length;
  if (state.armedClear !== state.screen) {
    const kept = markers > 0 ? ` The ${markers} marker(s) on this screen will be kept.` : '';
    return {
      ...state,
      armedClear: state.screen,
      armedDelete: null,
      activity: `Press Clear screen again to empty ${screen.name}`,
      alert: `Clear screen will empty all ${placed} placed tile(s) on ${screen.name}, leaving every row blank.${kept} Press Clear screen again to go ahead.`,
    };
  }
  const map = replaceScreen(state, (s) => ({ ...s, cells: s.cells.map(() => null) }));
  return { ...state, ...disarmed, map, activity: `Cleared ${placed} tile(s) from ${screen.name}${markers > 0 ? `; ${markers} marker(s) kept` : ''}` };
}

// ---- markers tab -----------------------------------------------------------------------

export function placeMarkerAt(state: EditorState, column: number, row: number): EditorState {
  const next = toggleMarker(state, column - 1, row - 1);
  return next === state ? state : { ...next, activity: `Placed ${MARKER_INFO[state.markerKind].label} at column ${column}, row ${row}` };
}

/** Moves or re-kinds marker i; a move drops any other marker on the destination cell. */
export function updateMarker(state: EditorState, index: number, change: { x?: number; y?: number; kind?: MarkerKind }): EditorState {
  return {
    ...state,
    map: replaceScreen(state, (s) => {
      const old = s.markers[index];
      if (!old) return s;
      const moved = { x: Math.min(s.width - 1, Math.max(0, change.x ?? old.x)), y: Math.min(s.height - 1, Math.max(0, change.y ?? old.y)), kind: change.kind ?? old.kind };
      const moving = moved.x !== old.x || moved.y !== old.y;
      return { ...s, markers: s.markers.flatMap((m, i) => (i === index ? [moved] : moving && m.x === moved.x && m.y === moved.y ? [] : [m])) };
    }),
  };
}

export function deleteMarker(state: EditorState, index: number): EditorState {
  return { ...state, map: replaceScreen(state, (s) => ({ ...s, markers: s.markers.filter((_, i) => i !== index) })), activity: 'Deleted a marker' };
}

// ---- palettes --------------------------------------------------------------------------

export function setBackground(state: EditorState, colour: number): EditorState {
  const palettes = state.palettes.map((row) => [colour, ...row.slice(1)]);
  return { ...state, palettes, map: withPalettes(state.map, palettes), activity: `Set the shared background to ${hexByte(colour)}` };
}

export function setPaletteColour(state: EditorState, palette: number, colour: number, value: number): EditorState {
  const palettes = state.palettes.map((row, p) => (p === palette ? row.map((c, i) => (i === colour ? value : c)) : row.slice()));
  return { ...state, palettes, map: withPalettes(state.map, palettes), activity: `Set palette ${palette} colour ${colour} to ${hexByte(value)}` };
}
