// How the host reads, creates and writes Apple II graphics files.
import type { AssetFormat } from '../frame/workshop-contract';
import { newApple2Asset, presetById, readApple2Asset, serialiseApple2, type Apple2Asset } from './apple2-format';

/** What the New dialog passes to the create flow: the preset, and its mode for the file name. */
export function apple2CreateOptions(presetId: string): { preset: string; mode: 'hires' | 'lores' } {
  return { preset: presetId, mode: presetById(presetId)?.mode === 'HGR' ? 'hires' : 'lores' };
}

export const apple2HostFormat: AssetFormat<Apple2Asset> = {
  parse(text) {
    const read = readApple2Asset(text);
    if (!read.ok) throw new Error(read.error);
    return read.asset;
  },
  serialise: (asset) => serialiseApple2(asset),
  fresh: (_fileName, context) => {
    const preset = (context.options as { preset?: unknown } | undefined)?.preset;
    return newApple2Asset(typeof preset === 'string' ? preset : 'hgr-sprite');
  },
};
