// The C64 tile map's include: the first layer as metatile indexes, each metatile's
// collision and role codes, and the glyphs of every metatile concatenated with offsets.
import { includeHeaderLine } from '../frame/include-header';
import { stripControlCharacters } from '../../common/generated-text';
import { collisionCode, roleCode, type C64TileMap } from './c64-tilemap-format';
import { arrayBound, includeSymbolBase } from './tilemap-model';

export function c64TileMapSymbol(name: string): string {
  const base = includeSymbolBase(name, '.c64tilemap') || 'TILEMAP';
  return /^[0-9]/.test(base) ? `TILEMAP_MAP_${base}` : `TILEMAP_${base}`;
}

/** A map value per cell of the layer: the metatile's index, 0 when empty or unknown. */
export function mapValues(cells: readonly (string | null)[], metatiles: readonly { id: string }[], emptyValue = 0): number[] {
  const index = new Map(metatiles.map((metatile, position) => [metatile.id, position]));
  return cells.map((cell) => (cell === null ? emptyValue : (index.get(cell) ?? emptyValue)));
}

/** Each metatile's start in the concatenated cell list, and that list. */
export function metatileOffsets(metatiles: readonly { cells: readonly number[] }[]): { offsets: number[]; cells: number[] } {
  const offsets: number[] = [];
  const cells: number[] = [];
  for (const metatile of metatiles) {
    offsets.push(cells.length);
    cells.push(...metatile.cells);
  }
  return { offsets, cells };
}

const list = (values: readonly number[]) => values.join(', ');

export function buildC64TileMapInclude(map: C64TileMap): string {
  const name = stripControlCharacters(map.name);
  const symbol = c64TileMapSymbol(map.name);
  const layer = map.layers[0];
  const values = mapValues(layer.cells, map.metatiles);
  const { offsets, cells } = metatileOffsets(map.metatiles);
  const n = map.metatiles.length;
  const lines = [
    includeHeaderLine('tilemap', map.name, 'c64').trimEnd(),
    `' GlimbyStudio C64 tile map generated from ${name}.`,
    `' Atomic graphics source: ${map.source.path === null ? 'not selected' : stripControlCharacters(map.source.path)}.`,
    `CONST ${symbol}_WIDTH = ${layer.width}`,
    `CONST ${symbol}_HEIGHT = ${layer.height}`,
    `CONST ${symbol}_METATILE_COUNT = ${n}`,
    `CONST ${symbol}_MAP(${arrayBound(values)}) AS U8 = ${list(values)}`,
    `CONST ${symbol}_COLLISION(${arrayBound(map.metatiles)}) AS U8 = ${list(map.metatiles.map((metatile) => collisionCode(metatile.collision)))}`,
    `CONST ${symbol}_ROLE(${arrayBound(map.metatiles)}) AS U8 = ${list(map.metatiles.map((metatile) => roleCode(metatile.role)))}`,
    `CONST ${symbol}_METATILE_OFFSETS(${arrayBound(offsets)}) AS U16 = ${list(offsets)}`,
    `CONST ${symbol}_METATILE_CELLS(${arrayBound(cells)}) AS U8 = ${list(cells)}`,
    '',
    "' Metatile order and roles:",
    ...map.metatiles.map((metatile, index) => `' ${index}: ${stripControlCharacters(metatile.id)} (${metatile.width}x${metatile.height}) ${metatile.role}`),
    '',
    "' Use the map values with your game engine's metatile renderer and collision table.",
  ];
  return `${lines.join('\n')}\n`;
}
