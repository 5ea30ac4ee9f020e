// The chip registers a cell and its instrument set: the workshop's register view, which also
// documents how the tune maps onto the SID ($D400 onwards).
import type { SidCell, SidInstrument, SidTune } from './sid-tune';
import { noteChipFrequency } from './sid-timing';
import { CONTROL_GATE, CONTROL_RING, CONTROL_SYNC, filterModeBits, noteMidi, waveformBits } from './sid-vocabulary';

export const SID_BASE = 54272;

export interface RegisterEntry {
  address: number;
  label: string;
  value: number;
}

/** "$D400" for 54272. */
export function registerAddressText(address: number): string {
  return `$${address.toString(16).toUpperCase().padStart(4, '0')}`;
}

/** The control value of an instrument: waveform bits, sync, ring modulation, without the gate. */
export function instrumentControl(instrument: Pick<SidInstrument, 'waveform' | 'sync' | 'ringMod'>, waveform = instrument.waveform): number {
  return waveformBits(waveform) + (instrument.sync ? CONTROL_SYNC : 0) + (instrument.ringMod ? CONTROL_RING : 0);
}

/** The seven registers of `voice` (0..2) for a cell played with an instrument, then the four filter and volume registers. */
export function sidRegisterView(tune: SidTune, voice: number, cell: SidCell, instrument: SidInstrument): RegisterEntry[] {
  const base = SID_BASE + 7 * voice;
  const midi = noteMidi(cell.note);
  const frequency = midi === null ? 0 : noteChipFrequency(midi, tune.clock, tune.tuningCents ?? 0);
  let route = 0;
  tune.instruments.slice(0, 3).forEach((candidate, index) => {
    if (candidate.filter) route |= 1 << index;
  });
  return [
    { address: base, label: 'FREQ LO', value: frequency & 255 },
    { address: base + 1, label: 'FREQ HI', value: frequency >> 8 },
    { address: base + 2, label: 'PULSE LO', value: instrument.pulseWidth & 255 },
    { address: base + 3, label: 'PULSE HI', value: instrument.pulseWidth >> 8 },
    { address: base + 4, label: 'CONTROL', value: instrumentControl(instrument) + CONTROL_GATE },
    { address: base + 5, label: 'ATTACK / DECAY', value: instrument.attack * 16 + instrument.decay },
    { address: base + 6, label: 'SUSTAIN / RELEASE', value: instrument.sustain * 16 + instrument.release },
    { address: 0xd415, label: 'FILTER LO', value: tune.filter.cutoff & 7 },
    { address: 0xd416, label: 'FILTER HI', value: tune.filter.cutoff >> 3 },
    { address: 0xd417, label: 'RESONANCE / ROUTE', value: tune.filter.resonance * 16 + route },
    { address: 0xd418, label: 'MODE / VOLUME', value: filterModeBits(tune.filter.mode) + tune.masterVolume },
  ];
}
