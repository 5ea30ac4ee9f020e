// How the host reads, creates and writes Atari 7800 tile map files.
import type { AssetFormat } from '../frame/workshop-contract';
import { ATARI7800_TILEMAP_FORMAT, newAtari7800TileMap, readAtari7800TileMap, serialiseAtari7800TileMap, type Atari7800TileMap } from './atari7800-tilemap-format';

export const atari7800TileMapHostFormat: AssetFormat<Atari7800TileMap> = {
  parse(text) {
    const read = readAtari7800TileMap(text);
    if (!read.ok) throw new Error(read.error);
    return read.map;
  },
  formatTags: [ATARI7800_TILEMAP_FORMAT],
  serialise: (asset) => serialiseAtari7800TileMap(asset),
  fresh: (fileName, context) => newAtari7800TileMap(fileName, context.sharedPalettes ?? null),
};
