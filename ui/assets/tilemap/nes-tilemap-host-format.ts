// How the host reads, creates and writes NES tile map files.
import type { AssetFormat } from '../frame/workshop-contract';
import { NES_TILEMAP_FORMAT, newNesTileMap, readNesTileMap, serialiseNesTileMap, type NesTileMap } from './nes-tilemap-format';

export const nesTileMapHostFormat: AssetFormat<NesTileMap> = {
  parse(text) {
    const read = readNesTileMap(text);
    if (!read.ok) throw new Error(read.error);
    return read.map;
  },
  formatTags: [NES_TILEMAP_FORMAT],
  serialise: (asset) => serialiseNesTileMap(asset),
  fresh: (fileName) => newNesTileMap(fileName),
};
