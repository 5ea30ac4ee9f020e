// How the host reads and creates Atari 7800 tile map files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newAtari7800TileMap, readAtari7800TileMap, type Atari7800TileMap } from './atari7800-tilemap-format';

export const atari7800TileMapHostFormat: AssetFormat<Atari7800TileMap> = {
  parse(text) {
    const read = readAtari7800TileMap(text);
    if (!read.ok) throw new Error(read.error);
    return read.map;
  },
  fresh: (fileName, context) => newAtari7800TileMap(fileName, context.sharedPalettes ?? null),
};
