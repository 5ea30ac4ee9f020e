// What the C64 and NES tile maps share: metatiles with a rectangle of atomic 8 × 8 tiles,
// layers of metatile ids, and the edits both editors make on them (new, delete and resize a
// metatile, resize the map, paint, zoom). Pure: every edit returns new values.

export interface MetatileBase {
  id: string;
  name: string;
  width: number;
  height: number;
  /** width × height atomic tile numbers, row by row. */
  cells: number[];
}

export interface TileLayer {
  name: string;
  width: number;
  height: number;
  /** width × height metatile ids, row by row; null is empty. */
  cells: (string | null)[];
}

export interface MapLimits {
  width: number;
  height: number;
}

export const METATILE_SIZES: ReadonlyArray<readonly [number, number]> = [
  [1, 1],
  [2, 1],
  [1, 2],
  [2, 2],
  [3, 2],
  [2, 3],
  [4, 2],
];

export function isNonBlankText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '';
}

export function isIntegerIn(value: unknown, min: number, max: number): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A layer read from a file: sizes within the limits, and every cell null or a known id. */
export function readLayer(value: unknown, limits: MapLimits, ids: ReadonlySet<string>): TileLayer | null {
  if (!isPlainObject(value) || !isNonBlankText(value.name)) return null;
  const { width, height, cells } = value;
  if (!isIntegerIn(width, 1, limits.width) || !isIntegerIn(height, 1, limits.height)) return null;
  if (!Array.isArray(cells) || cells.length !== width * height) return null;
  if (!cells.every((cell) => cell === null || (typeof cell === 'string' && ids.has(cell)))) return null;
  return { name: value.name, width, height, cells: cells.slice() };
}

/** The common metatile fields; null when any rule breaks. maxSide: 8 on the C64, 4 on the NES. */
export function readMetatileBase(value: unknown, maxSide: number): MetatileBase | null {
  if (!isPlainObject(value) || !isNonBlankText(value.id) || !isNonBlankText(value.name)) return null;
  const { width, height, cells } = value;
  if (!isIntegerIn(width, 1, maxSide) || !isIntegerIn(height, 1, maxSide)) return null;
  if (!Array.isArray(cells) || cells.length !== width * height || !cells.every((cell) => isIntegerIn(cell, 0, 255))) return null;
  return { id: value.id, name: value.name, width, height, cells: cells.slice() };
}

export function hasUniqueIds(metatiles: readonly { id: string }[]): boolean {
  return new Set(metatiles.map((metatile) => metatile.id)).size === metatiles.length;
}

export function emptyLayer(name: string, width: number, height: number): TileLayer {
  return { name, width, height, cells: Array<string | null>(width * height).fill(null) };
}

/** A slug of the text: lower case, runs of other characters as "-", "metatile" when empty, then made unique. */
export function uniqueMetatileId(text: string, taken: ReadonlySet<string>): string {
  const slug =
    text
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '') || 'metatile';
  let id = slug;
  for (let suffix = 2; taken.has(id); suffix += 1) id = `${slug}-${suffix}`;
  return id;
}

/** Cells that still fit keep their values; new cells are 0. */
export function resizeMetatileCells(metatile: MetatileBase, width: number, height: number): number[] {
  const cells: number[] = [];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      cells.push(x < metatile.width && y < metatile.height ? metatile.cells[y * metatile.width + x] : 0);
    }
  }
  return cells;
}

/** Deletes a metatile (refused while one is left): cells that used it become empty. */
export function deleteMetatile<M extends MetatileBase>(metatiles: readonly M[], layers: readonly TileLayer[], id: string): { metatiles: M[]; layers: TileLayer[] } | null {
  if (metatiles.length <= 1 || !metatiles.some((metatile) => metatile.id === id)) return null;
  return {
    metatiles: metatiles.filter((metatile) => metatile.id !== id),
    layers: layers.map((layer) => (layer.cells.includes(id) ? { ...layer, cells: layer.cells.map((cell) => (cell === id ? null : cell)) } : layer)),
  };
}

export function clampMapSize(value: number, max: number): number {
  return Math.min(max, Math.max(1, Math.floor(Number.isFinite(value) ? value : 1)));
}

/** The first layer at a new size, keeping what lies inside both; other layers are dropped. */
export function resizeFirstLayer(layers: readonly TileLayer[], width: number, height: number, limits: MapLimits): TileLayer[] {
  const layer = layers[0];
  const w = clampMapSize(width, limits.width);
  const h = clampMapSize(height, limits.height);
  const cells: (string | null)[] = [];
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) cells.push(x < layer.width && y < layer.height ? layer.cells[y * layer.width + x] : null);
  }
  return [{ ...layer, width: w, height: h, cells }];
}

/** Writes value into the first layer's cells; the same layers when nothing changes. */
export function paintCells(layers: TileLayer[], points: readonly { x: number; y: number }[], value: string | null): TileLayer[] {
  const layer = layers[0];
  let cells: (string | null)[] | null = null;
  for (const { x, y } of points) {
    if (x < 0 || y < 0 || x >= layer.width || y >= layer.height) continue;
    const at = y * layer.width + x;
    if (layer.cells[at] === value) continue;
    cells ??= layer.cells.slice();
    cells[at] = value;
  }
  return cells === null ? layers : [{ ...layer, cells }, ...layers.slice(1)];
}

export function placedCount(layer: TileLayer): number {
  return layer.cells.reduce((count, cell) => (cell === null ? count : count + 1), 0);
}

/** The map canvas's tools in the C64 and NES map editors. */
export const MAP_TOOLS = [
  ['paint', '✎ Paint'],
  ['erase', '⌫ Erase'],
] as const;

export const MAP_ZOOM = { min: 0.25, max: 2, step: 0.25 } as const;
export const MAP_CELL_PIXELS = 32;

export function stepMapZoom(zoom: number, direction: 1 | -1): number {
  return Math.min(MAP_ZOOM.max, Math.max(MAP_ZOOM.min, zoom + direction * MAP_ZOOM.step));
}

/** The largest multiple of 0.25 at which the map fits the view less 4 pixels each way. */
export function fitMapZoom(mapWidth: number, mapHeight: number, viewWidth: number, viewHeight: number): number {
  const scale = Math.min((viewWidth - 4) / (mapWidth * MAP_CELL_PIXELS), (viewHeight - 4) / (mapHeight * MAP_CELL_PIXELS));
  const stepped = Math.floor(scale / MAP_ZOOM.step) * MAP_ZOOM.step;
  return Math.min(MAP_ZOOM.max, Math.max(MAP_ZOOM.min, stepped));
}

/** Screen pixels of one map cell at a zoom. */
export function mapCellPixels(zoom: number): number {
  return Math.round(MAP_CELL_PIXELS * zoom);
}

/** "TILEMAP_…"-style symbol base: extension removed, runs of other characters as "_", upper case. */
export function includeSymbolBase(name: string, extension: string): string {
  const lower = name.toLowerCase();
  let base = name;
  if (lower.endsWith(`${extension}.json`)) base = name.slice(0, -(extension.length + 5));
  else if (lower.endsWith(extension)) base = name.slice(0, -extension.length);
  return base
    .replace(/[^A-Za-z0-9]+/g, '_')
    .replace(/^_+|_+$/g, '')
    .toUpperCase();
}

/** Values joined by ", " with the declared bound: the length − 1, never below 0. */
export function arrayBound(values: readonly unknown[]): number {
  return Math.max(0, values.length - 1);
}
