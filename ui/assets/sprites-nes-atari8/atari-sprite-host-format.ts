// How the host reads, creates and writes Atari 8-bit sprite files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newAtariSprite, readAtariSprite, serialiseAtariSprite, type AtariSpriteAsset } from './atari-sprite-format';

export const atariSpriteHostFormat: AssetFormat<AtariSpriteAsset> = {
  parse(text) {
    const read = readAtariSprite(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  serialise: (asset) => serialiseAtariSprite(asset),
  fresh: () => newAtariSprite(),
};
