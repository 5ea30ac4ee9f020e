// The NES background as the PPU takes it: CHR pattern bytes, palette bytes, the map's
// metatile values, the nametable of CHR numbers the map implies, and the attribute bytes.
// Model in, bytes out, so the include and the binary writer share them.
import type { ChrPattern, NesTileMap } from './nes-tilemap-format';
import { mapValues } from './c64-tilemap-include';
import { groupPalettes, tilePalettes, type TileLayout } from './nes-tile-layout';

/** 8 bytes of bit plane 0, then 8 of bit plane 1; rows top first, the leftmost pixel in bit 7. */
export function chrPatternBytes(pattern: ChrPattern): number[] {
  const plane = (bit: number) => pattern.map((row) => row.reduce((byte, value, x) => (value & bit ? byte | (0x80 >> x) : byte), 0));
  return [...plane(1), ...plane(2)];
}

/** The first `count` patterns, 16 bytes each. */
export function chrBytes(tiles: readonly ChrPattern[], count: number): number[] {
  return tiles.slice(0, count).flatMap(chrPatternBytes);
}

/** The 16 background palette bytes, palette 0 first. */
export function paletteBytes(palettes: readonly (readonly number[])[]): number[] {
  return [0, 1, 2, 3].flatMap((p) => [0, 1, 2, 3].map((v) => palettes[p]?.[v] ?? 15));
}

/** Metatile index per map cell of the first layer; empty and unknown cells are `emptyValue`. */
export function mapBytes(map: Pick<NesTileMap, 'layers' | 'metatiles'>, emptyValue = 0): number[] {
  return mapValues(map.layers[0].cells, map.metatiles, emptyValue);
}

/** The CHR number of every 8 × 8 tile of the layout, row by row; empty cells show `emptyPattern`. */
export function nametableBytes(map: Pick<NesTileMap, 'layers' | 'metatiles'>, layout: TileLayout, emptyPattern = 0): number[] {
  const layer = map.layers[0];
  const byId = new Map(map.metatiles.map((metatile) => [metatile.id, metatile]));
  const out: number[] = [];
  for (let ty = 0; ty < layout.height; ty += 1) {
    for (let tx = 0; tx < layout.width; tx += 1) {
      const id = layer.cells[Math.floor(ty / layout.unitHeight) * layer.width + Math.floor(tx / layout.unitWidth)];
      const metatile = id === null ? undefined : byId.get(id);
      if (!metatile) {
        out.push(emptyPattern);
        continue;
      }
      // A metatile smaller than the layout unit cannot occur: the layout is its size.
      out.push(metatile.cells[(ty % layout.unitHeight) * metatile.width + (tx % layout.unitWidth)] ?? 0);
    }
  }
  return out;
}

export function attributeSize(layout: TileLayout): { width: number; height: number } {
  return { width: Math.ceil(layout.width / 4), height: Math.ceil(layout.height / 4) };
}

/**
 * One byte per 4 × 4 tile block, row by row. Quadrant q (0 top-left, 1 top-right,
 * 2 bottom-left, 3 bottom-right) puts its palette in bits 2q and 2q+1: the palette of its
 * first non-empty tile in reading order, 0 when it has none or lies outside the map.
 */
export function attributeBytes(map: Pick<NesTileMap, 'layers' | 'metatiles'>, layout: TileLayout): number[] {
  const palettes = tilePalettes(map, layout);
  const size = attributeSize(layout);
  const out: number[] = [];
  for (let by = 0; by < size.height; by += 1) {
    for (let bx = 0; bx < size.width; bx += 1) {
      let byte = 0;
      for (let q = 0; q < 4; q += 1) {
        const found = groupPalettes(palettes, layout, bx * 4 + (q % 2) * 2, by * 4 + Math.floor(q / 2) * 2, 2);
        byte |= ((found[0] ?? 0) & 3) << (2 * q);
      }
      out.push(byte);
    }
  }
  return out;
}
