// What an exported player will cost in C64 memory, shown before export. It follows the
// tracker player's feature flags: a feature the tune does not use costs nothing.
import { buildPlayerTables } from './sid-player-tables';
import { readVoiceStealGuard } from './sid-tune-format';
import type { SidTune } from './sid-tune';

export interface SidSizeEstimate {
  /** Bytes of constant tables in the tracker player. */
  tables: number;
  /** Bytes of player code. */
  player: number;
  total: number;
  /** The exact register player's size, for a tune that carries a capture. */
  exact?: number;
}

const LARGE_TABLE = 256;

export function estimatePlayerSize(tune: SidTune): SidSizeEstimate {
  const tables = buildPlayerTables(tune);
  const { effects, arpeggio, wave, vibrato } = tables.features;
  let tableBytes = tables.rows * 3 * (effects ? 4 : 2) + 256 + 3 + 363;
  if (arpeggio) tableBytes += 66 + 33 + tables.arp.length;
  if (wave) tableBytes += 33 + 33 + 2 * tables.waveStepTick.length;
  if (vibrato) tableBytes += 132 + 64;

  let player = 2120;
  if (arpeggio) player += 200;
  if (wave) player += 187;
  if (vibrato) player += 783;
  if (readVoiceStealGuard(tune.voiceStealGuard)) player += 638;
  // Only the per-row tables can pass 256 entries; the others have 33, 128 or at most 255.
  const rowTableEntries = tables.rows * 3;
  if (rowTableEntries > LARGE_TABLE || (arpeggio && tables.arp.length > LARGE_TABLE)) player += 130;

  const estimate: SidSizeEstimate = { tables: tableBytes, player, total: tableBytes + player };
  if (tune.stream) estimate.exact = tune.stream.data.length / 2 + 566;
  return estimate;
}
