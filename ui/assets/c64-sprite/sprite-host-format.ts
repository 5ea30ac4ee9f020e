// How the host reads, creates and writes C64 sprite files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newC64Sprite, readC64Sprite, serialiseC64Sprite, type C64SpriteAsset } from './sprite-format';

export const spriteHostFormat: AssetFormat<C64SpriteAsset> = {
  parse(text) {
    const read = readC64Sprite(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  serialise: (asset) => serialiseC64Sprite(asset),
  fresh: () => newC64Sprite(),
};
