// The NES-safe layout: every 2 × 2 tile group that mixes palettes takes its majority
// palette (ties to the palette met first, left to right and top to bottom), and each
// non-empty cell of another palette gets a palette variant of its metatile. Used by the
// "Apply NES-safe layout" button and, on a copy, by the export.
import type { NesMetatile, NesTileMap } from './nes-tilemap-format';
import { conflictingGroups, groupPalettes, tileLayout, tilePalettes } from './nes-tile-layout';

export const TOO_MANY_METATILES = 'This map needs more than 256 metatiles after NES palette repair.';

export interface PaletteRepair {
  map: NesTileMap;
  groupsFixed: number;
  variantsAdded: number;
}

export function majorityPalette(palettes: readonly number[]): number {
  const counts = new Map<number, number>();
  for (const palette of palettes) counts.set(palette, (counts.get(palette) ?? 0) + 1);
  let best = palettes[0];
  for (const [palette, count] of counts) if (count > (counts.get(best) ?? 0)) best = palette;
  return best;
}

export function repairNesPalettes(map: NesTileMap): { ok: true; repair: PaletteRepair } | { ok: false; error: string } {
  const found = tileLayout(map);
  if (!found.ok) return found;
  const layout = found.layout;
  const groups = conflictingGroups(map, layout);
  if (groups.length === 0) return { ok: true, repair: { map, groupsFixed: 0, variantsAdded: 0 } };

  const metatiles = map.metatiles.slice();
  const byId = new Map(metatiles.map((metatile) => [metatile.id, metatile]));
  const variants = new Map<string, string>();
  const layer = map.layers[0];
  const cells = layer.cells.slice();
  const variantOf = (metatile: NesMetatile, palette: number): string => {
    const key = `${metatile.id}\n${palette}`;
    const known = variants.get(key);
    if (known !== undefined) return known;
    const base = `${metatile.id}-palette-${palette}`;
    let id = base;
    for (let suffix = 2; byId.has(id); suffix += 1) id = `${base}-${suffix}`;
    const variant: NesMetatile = { ...metatile, cells: metatile.cells.slice(), id, name: `${metatile.name} (P${palette})`, palette };
    metatiles.push(variant);
    byId.set(id, variant);
    variants.set(key, id);
    return id;
  };

  // The tile palettes are read once and kept current as cells change, so the repair is
  // linear in the map's size (a cell of a large metatile spans several groups, and a
  // later group must see what an earlier one wrote).
  const palettes = tilePalettes(map, layout);
  const setCell = (at: number, id: string, palette: number) => {
    cells[at] = id;
    const cellX = at % layer.width;
    const cellY = Math.floor(at / layer.width);
    for (let ty = cellY * layout.unitHeight; ty < (cellY + 1) * layout.unitHeight; ty += 1) {
      for (let tx = cellX * layout.unitWidth; tx < (cellX + 1) * layout.unitWidth; tx += 1) palettes[ty * layout.width + tx] = palette;
    }
  };
  for (const group of groups) {
    const keep = majorityPalette(groupPalettes(palettes, layout, group.x, group.y, 2));
    for (let ty = group.y; ty < Math.min(group.y + 2, layout.height); ty += 1) {
      for (let tx = group.x; tx < Math.min(group.x + 2, layout.width); tx += 1) {
        const at = Math.floor(ty / layout.unitHeight) * layer.width + Math.floor(tx / layout.unitWidth);
        const id = cells[at];
        const metatile = id === null ? undefined : byId.get(id);
        if (metatile && metatile.palette !== keep) setCell(at, variantOf(metatile, keep), keep);
      }
    }
  }
  if (metatiles.length > 256) return { ok: false, error: TOO_MANY_METATILES };
  return {
    ok: true,
    repair: { map: { ...map, metatiles, layers: [{ ...layer, cells }, ...map.layers.slice(1)] }, groupsFixed: groups.length, variantsAdded: variants.size },
  };
}
