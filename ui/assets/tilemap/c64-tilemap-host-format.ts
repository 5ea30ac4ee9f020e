// How the host reads, creates and writes C64 tile map files.
import type { AssetFormat } from '../frame/workshop-contract';
import { C64_TILEMAP_FORMAT, newC64TileMap, readC64TileMap, serialiseC64TileMap, type C64TileMap } from './c64-tilemap-format';

export const c64TileMapHostFormat: AssetFormat<C64TileMap> = {
  parse(text) {
    const read = readC64TileMap(text);
    if (!read.ok) throw new Error(read.error);
    return read.map;
  },
  formatTags: [C64_TILEMAP_FORMAT],
  serialise: (asset) => serialiseC64TileMap(asset),
  fresh: (fileName, context) => newC64TileMap(fileName, context.firstCharset ?? null),
};
