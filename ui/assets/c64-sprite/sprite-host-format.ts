// How the host reads and creates C64 sprite files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newC64Sprite, readC64Sprite, type C64SpriteAsset } from './sprite-format';

export const spriteHostFormat: AssetFormat<C64SpriteAsset> = {
  parse(text) {
    const read = readC64Sprite(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  fresh: () => newC64Sprite(),
};
