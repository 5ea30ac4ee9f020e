// The binary files an outside renderer needs to check a NES export: read from a NES tile
// map or sprite file, the same bytes the includes carry. Pure: text in, named byte arrays out.
import { readNesSprite, nesTileBytes } from '../sprites-nes-atari8/nes-sprite-format';
import { readNesTileMap } from './nes-tilemap-format';
import { attributeBytes, chrBytes, mapBytes, nametableBytes, paletteBytes } from './nes-tilemap-bytes';
import { tileLayout } from './nes-tile-layout';
import { repairNesPalettes } from './nes-palette-repair';
import { parseJsonOf } from '../../common/guarded-json';
import { emptyCellExport } from './nes-empty-cells';

export type NesBinaryFiles = Record<string, Uint8Array>;

export function nesBinaryFiles(text: string): NesBinaryFiles {
  // A sprite or a tile map: neither nests deeper than four levels.
  const parsed = parseJsonOf(text, { name: 'NES asset', invalid: 'Invalid NES asset project file.', maxDepth: 4 });
  const format = (parsed as { format?: unknown } | null)?.format;
  if (format === 'glimbystudio-nes-sprite') {
    const read = readNesSprite(text);
    if (!read.ok) throw new Error(read.error);
    const sprite = read.asset;
    return {
      'chr.bin': Uint8Array.from(sprite.frames.flatMap(nesTileBytes)),
      // Sprite palettes as the PPU holds them at $3F10: entry 0 of each is the backdrop mirror.
      'palettes.bin': Uint8Array.from(sprite.palettes.flatMap((palette) => [0x0f, ...palette])),
    };
  }
  const read = readNesTileMap(text);
  if (!read.ok) throw new Error(read.error);
  const repaired = repairNesPalettes(read.map);
  if (!repaired.ok) throw new Error(repaired.error);
  const layout = tileLayout(repaired.repair.map);
  if (!layout.ok) throw new Error(layout.error);
  const empty = emptyCellExport(repaired.repair.map, layout.layout);
  if (!empty.ok) throw new Error(empty.error);
  const map = empty.result.map;
  return {
    'chr.bin': Uint8Array.from(chrBytes(map.tiles, map.chrCount)),
    'palettes.bin': Uint8Array.from(paletteBytes(map.palettes)),
    'map.bin': Uint8Array.from(mapBytes(map, empty.result.value)),
    'nametable.bin': Uint8Array.from(nametableBytes(map, layout.layout, empty.result.pattern)),
    'attributes.bin': Uint8Array.from(attributeBytes(map, layout.layout)),
  };
}
