// How the host reads, creates and writes NES sprite files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newNesSprite, readNesSprite, serialiseNesSprite, type NesSpriteAsset } from './nes-sprite-format';

export const nesSpriteHostFormat: AssetFormat<NesSpriteAsset> = {
  parse(text) {
    const read = readNesSprite(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  serialise: (asset) => serialiseNesSprite(asset),
  fresh: () => newNesSprite(),
};
