// How the host reads, creates and writes Atari 7800 sprite files.
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import type { AssetFormat } from '../frame/workshop-contract';
import { createdSprite, readAtari7800Sprite, serialiseAtari7800Sprite, type Atari7800Sprite, type SpriteCreateOptions } from './atari7800-sprite-format';

export const atari7800SpriteHostFormat: AssetFormat<Atari7800Sprite> = {
  parse(text) {
    const read = readAtari7800Sprite(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  serialise: (asset) => serialiseAtari7800Sprite(asset),
  fresh: (_name, context) => createdSprite(context.options as SpriteCreateOptions | undefined, context.sharedPalettes ?? defaultPaletteTable()),
};
