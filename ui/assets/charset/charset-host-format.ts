// How the host reads, creates and writes charset files, `.64c` dumps included.
import type { AssetFormat } from '../frame/workshop-contract';
import { newCharsetAsset, readC64Dump, readCharsetProject, serialiseCharset, type CharsetAsset, type CharsetVariant } from './charset-format';

/** The side a new file takes: the one the workshop asked for, else its file name's. */
export function createdVariant(fileName: string, options: unknown): CharsetVariant {
  const asked = (options as { variant?: unknown } | undefined)?.variant;
  if (asked === 'c64' || asked === 'atari8') return asked;
  return /\.atari8(tiles|charset)(\.json)?$/i.test(fileName) ? 'atari8' : 'c64';
}

export const charsetHostFormat: AssetFormat<CharsetAsset> = {
  parse(text) {
    const read = readCharsetProject(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  binary: {
    extensions: ['.64c'],
    parse(bytes) {
      const read = readC64Dump(bytes, 'standard');
      if (!read.ok) throw new Error(read.error);
      return read.dump.asset;
    },
  },
  serialise: (asset) => serialiseCharset(asset),
  fresh: (fileName, context) => newCharsetAsset(createdVariant(fileName, context.options)),
};
