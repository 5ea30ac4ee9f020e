// The NES tile map's include: CHR patterns, palettes, metatiles, the map and its attribute
// bytes. Conflicting palette groups are repaired on the exported copy first. A map of 1 × 1
// metatiles exports each metatile's one CHR tile; a map of larger metatiles exports every
// metatile's tiles with offsets (as the C64 map does), and its attributes cover the 8 × 8
// tiles the map spans.
import { includeHeaderLine } from '../frame/include-header';
import { stripControlCharacters } from '../../common/generated-text';
import { hexByte, hexByteList } from '../../common/hex-bytes';
import { metatileOffsets } from './c64-tilemap-include';
import type { NesTileMap } from './nes-tilemap-format';
import { repairNesPalettes } from './nes-palette-repair';
import { emptyCellExport } from './nes-empty-cells';
import { attributeBytes, attributeSize, chrBytes, mapBytes, paletteBytes } from './nes-tilemap-bytes';
import { placedMetatiles, tileLayout } from './nes-tile-layout';
import { arrayBound, includeSymbolBase } from './tilemap-model';

export function nesTileMapSymbol(name: string): string {
  const base = includeSymbolBase(name, '.nestilemap') || 'BACKGROUND';
  return /^[0-9]/.test(base) ? `NES_TILEMAP_MAP_${base}` : `NES_TILEMAP_${base}`;
}

export interface NesTileMapInclude {
  text: string;
  /** Palette groups the exported copy needed repaired. */
  repairedGroups: number;
  /** Things the include leaves out that the map uses. */
  warnings: string[];
}

/** Placed metatiles that use a pattern the include does not carry. */
export function unexportedPatternWarnings(map: NesTileMap): string[] {
  return placedMetatiles(map.layers[0], map.metatiles).flatMap((metatile) => {
    const past = [...new Set(metatile.cells.filter((cell) => cell >= map.chrCount))];
    if (past.length === 0) return [];
    const tiles = past.map((cell) => cell.toString(16).toUpperCase().padStart(2, '0')).join(', ');
    return [`${stripControlCharacters(metatile.name)} uses CHR tile${past.length === 1 ? '' : 's'} ${tiles}, past the ${map.chrCount} exported pattern${map.chrCount === 1 ? '' : 's'}.`];
  });
}

const decimal = (values: readonly number[]) => values.join(', ');

export function buildNesTileMapInclude(source: NesTileMap): { ok: true; include: NesTileMapInclude } | { ok: false; error: string } {
  const repaired = repairNesPalettes(source);
  if (!repaired.ok) return { ok: false, error: `Could not prepare a NES-compatible export: ${repaired.error}` };
  const found = tileLayout(repaired.repair.map);
  if (!found.ok) return { ok: false, error: `Could not prepare a NES-compatible export: ${found.error}` };
  const layout = found.layout;
  const empty = emptyCellExport(repaired.repair.map, layout);
  if (!empty.ok) return { ok: false, error: `Could not prepare a NES-compatible export: ${empty.error}` };
  const map = empty.result.map;
  const single = layout.unitWidth === 1 && layout.unitHeight === 1;

  const S = nesTileMapSymbol(map.name);
  const layer = map.layers[0];
  const n = map.metatiles.length;
  const chr = chrBytes(map.tiles, map.chrCount);
  const values = mapBytes(map, empty.result.value);
  const attributes = attributeBytes(map, layout);
  const attributeGrid = attributeSize(layout);

  const metatileLines = single
    ? [`CONST ${S}_METATILE_CHR_DATA(${arrayBound(map.metatiles)}) AS U8 = ${decimal(map.metatiles.map((metatile) => metatile.cells[0]))}`]
    : (() => {
        const { offsets, cells } = metatileOffsets(map.metatiles);
        return [
          `CONST ${S}_METATILE_WIDTH = ${layout.unitWidth}`,
          `CONST ${S}_METATILE_HEIGHT = ${layout.unitHeight}`,
          `CONST ${S}_METATILE_OFFSETS(${arrayBound(offsets)}) AS U16 = ${decimal(offsets)}`,
          `CONST ${S}_METATILE_CELLS(${arrayBound(cells)}) AS U8 = ${decimal(cells)}`,
        ];
      })();
  const tileSizeLines = single ? [] : [`CONST ${S}_TILE_WIDTH = ${layout.width}`, `CONST ${S}_TILE_HEIGHT = ${layout.height}`];
  const closing = single
    ? "' MAP values address metatiles; METATILE_CHR_DATA resolves each metatile to its CHR tile."
    : `' MAP values address metatiles of ${layout.unitWidth}x${layout.unitHeight} CHR tiles; METATILE_OFFSETS and METATILE_CELLS list each metatile's CHR tiles row by row, and ATTR covers the TILE_WIDTH x TILE_HEIGHT tiles the map spans.`;

  const lines = [
    includeHeaderLine('tilemap', map.name, 'nes').trimEnd(),
    `' GlimbyStudio NES background tile map generated from ${stripControlCharacters(map.name)}.`,
    "' 2bpp CHR patterns, nametable cells, and attribute bytes are exported together.",
    `CONST ${S}_WIDTH = ${layer.width}`,
    `CONST ${S}_HEIGHT = ${layer.height}`,
    `CONST ${S}_METATILE_COUNT = ${n}`,
    `CONST ${S}_CHR_START = ${hexByte(0)}`,
    `CONST ${S}_CHR_COUNT = ${map.chrCount}`,
    `CONST ${S}_PALETTE_COUNT = 4`,
    `CONST ${S}_PALETTE_DATA(15) AS U8 = ${hexByteList(paletteBytes(map.palettes))}`,
    `CONST ${S}_CHR_DATA(${arrayBound(chr)}) AS U8 = ${hexByteList(chr)}`,
    ...metatileLines,
    `CONST ${S}_MAP(${arrayBound(values)}) AS U8 = ${decimal(values)}`,
    ...tileSizeLines,
    `CONST ${S}_ATTR_WIDTH = ${attributeGrid.width}`,
    `CONST ${S}_ATTR_HEIGHT = ${attributeGrid.height}`,
    `CONST ${S}_ATTR(${arrayBound(attributes)}) AS U8 = ${decimal(attributes)}`,
    `PROC LOAD_${S}_CHR`,
    `    CHR_UPLOAD ${S}_CHR_START, ADDR ${S}_CHR_DATA, ${S}_CHR_COUNT`,
    'ENDPROC',
    '',
    "' Metatile order:",
    ...map.metatiles.map((metatile, index) => `' ${index}: ${stripControlCharacters(metatile.id)} (${metatile.width}x${metatile.height}) palette ${metatile.palette}`),
    '',
    closing,
  ];
  return { ok: true, include: { text: `${lines.join('\n')}\n`, repairedGroups: repaired.repair.groupsFixed, warnings: unexportedPatternWarnings(map) } };
}
