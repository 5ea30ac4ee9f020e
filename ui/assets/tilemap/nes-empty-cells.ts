// Empty map cells show the backdrop: on the PPU that is pixel value 0 under any palette,
// so they must export as an all-zero CHR pattern, whatever metatile 0 happens to be.
// The exported copy names a blank metatile for them (the map's own, or one it gains)
// and carries a blank pattern within its CHR count.
import type { ChrPattern, NesMetatile, NesTileMap } from './nes-tilemap-format';
import type { TileLayout } from './nes-tile-layout';
import { TOO_MANY_METATILES } from './nes-palette-repair';

export const NO_BLANK_PATTERN = 'This map has empty cells but none of its 256 CHR patterns is blank, so they cannot show the background colour. Clear one pattern.';

export interface EmptyCellExport {
  map: NesTileMap;
  /** The map value empty cells export: the index of a blank metatile. */
  value: number;
  /** The CHR number empty cells put in the nametable: an all-zero pattern. */
  pattern: number;
}

const isBlank = (pattern: ChrPattern | undefined) => pattern !== undefined && pattern.every((row) => row.every((value) => value === 0));

export function emptyCellExport(map: NesTileMap, layout: TileLayout): { ok: true; result: EmptyCellExport } | { ok: false; error: string } {
  const known = new Set(map.metatiles.map((metatile) => metatile.id));
  const hasEmpty = map.layers[0].cells.some((cell) => cell === null || !known.has(cell));
  if (!hasEmpty) return { ok: true, result: { map, value: 0, pattern: 0 } };
  const inCount = map.tiles.slice(0, map.chrCount).findIndex((pattern) => isBlank(pattern));
  const pattern = inCount >= 0 ? inCount : map.tiles.findIndex((pattern) => isBlank(pattern));
  if (pattern < 0) return { ok: false, error: NO_BLANK_PATTERN };
  const chrCount = Math.max(map.chrCount, pattern + 1);
  const blankMetatile = (metatile: NesMetatile) =>
    metatile.width === layout.unitWidth && metatile.height === layout.unitHeight && metatile.cells.every((cell) => cell < chrCount && isBlank(map.tiles[cell]));
  const found = map.metatiles.findIndex(blankMetatile);
  if (found >= 0) return { ok: true, result: { map: { ...map, chrCount }, value: found, pattern } };
  if (map.metatiles.length >= 256) return { ok: false, error: TOO_MANY_METATILES };
  let id = 'empty-cell';
  for (let suffix = 2; known.has(id); suffix += 1) id = `empty-cell-${suffix}`;
  const empty: NesMetatile = { id, name: 'Empty cell', width: layout.unitWidth, height: layout.unitHeight, cells: Array<number>(layout.unitWidth * layout.unitHeight).fill(pattern), palette: 0 };
  return { ok: true, result: { map: { ...map, chrCount, metatiles: [...map.metatiles, empty] }, value: map.metatiles.length, pattern } };
}
