// The sound as the host reads, creates and writes it.
import type { AssetFormat } from '../../assets/frame/workshop-contract';
import { readSound, writeSound } from './sfx-format';
import { newSound, sfxTargetOf, type SoundProject } from './sfx-model';

export const soundHostFormat: AssetFormat<SoundProject> = {
  parse: (text) => readSound(text),
  serialise: (sound) => writeSound(sound),
  fresh: (_fileName, context) => newSound(sfxTargetOf((context.options as { target?: string } | undefined)?.target ?? 'nes')),
};
