// The SID tune as the host reads, creates and writes it.
import type { AssetFormat } from '../../assets/frame/workshop-contract';
import { createDefaultTune, type SidTune } from './sid-tune';
import { readSidTune, sidTuneFromJson, writeSidTune } from './sid-tune-format';

export const sidTuneHostFormat: AssetFormat<SidTune> = {
  parse: (text) => readSidTune(text),
  // The workshop hands its save the tune's JSON object; reading it back first keeps the file strict.
  serialise: (tune) => writeSidTune(sidTuneFromJson(tune)),
  fresh: () => createDefaultTune(),
};
