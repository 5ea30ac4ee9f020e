// The constant tables of the exported tracker player, derived from a tune, and the feature
// flags that decide which tables, variables and statements the player carries. The size
// estimate follows the same flags.
import { songRows } from './sid-song';
import { MAX_INSTRUMENTS, type SidInstrument, type SidTune } from './sid-tune';
import { instrumentControl } from './sid-registers';
import { hardwareSpeed, noteChipFrequency, playerGateTicks, refreshRate } from './sid-timing';
import { NOTE_OFF, noteMidi, parseEffect } from './sid-vocabulary';

export const NOTE_CODE_OFF = 254;
export const NOTE_CODE_NONE = 255;
/** Per-instrument tables are indexed by instrument id 0..32. */
export const INSTRUMENT_SLOTS = MAX_INSTRUMENTS + 1;
const MAX_WAVE_STEPS_PER_INSTRUMENT = 16;
const MAX_WAVE_STEPS = 255;
const VIBRATO_TABLE_STEPS = 32;

export interface PlayerFeatures {
  effects: boolean;
  arpeggio: boolean;
  wave: boolean;
  vibrato: boolean;
}

export interface SidPlayerTables {
  rows: number;
  hardwareSpeed: number;
  features: PlayerFeatures;
  notes: number[];
  instruments: number[];
  effects: number[];
  effectParams: number[];
  frequencies: number[];
  voiceEnabled: number[];
  wave: number[];
  attack: number[];
  decay: number[];
  sustain: number[];
  release: number[];
  pulse: number[];
  gateTicks: number[];
  pulseDepth: number[];
  filtered: number[];
  arpFirst: number[];
  arpLength: number[];
  arp: number[];
  waveFirst: number[];
  waveCount: number[];
  waveStepTick: number[];
  waveStepWave: number[];
  vibAmp: number[];
  vibStep: number[];
  vibDelay: number[];
  vibPhase0: number[];
  vibMag: number[];
  vibDown: number[];
}

export function hasVibrato(instrument: SidInstrument): boolean {
  return instrument.vibratoDepth > 0.5 && instrument.vibratoSpeed > 0;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/**
 * The arpeggio as the player steps it, one entry per frame: offsets rounded and clamped,
 * at most 8, each repeated arpeggioRate times (fewer when the list would pass 16 entries).
 */
export function expandArpeggio(instrument: Pick<SidInstrument, 'arpeggio' | 'arpeggioRate'>): number[] {
  const offsets = instrument.arpeggio.slice(0, 8).map((offset) => clamp(Math.round(offset), -24, 24));
  if (offsets.length === 0) return [0];
  if (offsets.length === 1) return offsets;
  const rate = clamp(Math.round(instrument.arpeggioRate), 1, 16);
  const repeat = Math.max(1, Math.min(rate, Math.floor(16 / offsets.length)));
  return offsets.flatMap((offset) => Array<number>(repeat).fill(offset));
}

/** The wave program as the player runs it: ticks clamped, sorted, one step per tick (the last wins), at most 16. */
export function playerWaveSteps(instrument: SidInstrument): Array<{ tick: number; control: number }> {
  const sorted = instrument.waveTable
    .map((step, index) => ({ tick: clamp(Math.round(step.tick), 0, 255), control: instrumentControl(instrument, step.waveform), index }))
    .sort((a, b) => a.tick - b.tick || a.index - b.index);
  const steps: Array<{ tick: number; control: number }> = [];
  for (const step of sorted) {
    if (steps.length > 0 && steps[steps.length - 1].tick === step.tick) steps[steps.length - 1] = step;
    else steps.push(step);
  }
  return steps.slice(0, MAX_WAVE_STEPS_PER_INSTRUMENT).map(({ tick, control }) => ({ tick, control }));
}

/** The note byte of a cell: 254 for OFF, the MIDI number, 255 for none or a note past the frequency table. */
export function noteCode(note: string | null): number {
  if (note === NOTE_OFF) return NOTE_CODE_OFF;
  const midi = noteMidi(note);
  // The frequency table covers MIDI 0..127; "G#9" and above would read past its end.
  return midi === null || midi > 127 ? NOTE_CODE_NONE : midi;
}

export function buildPlayerTables(tune: SidTune): SidPlayerTables {
  const rows = songRows(tune);
  const cells = [0, 1, 2].flatMap((voice) => rows.map((row) => row.cells[voice]));
  const parsedEffects = cells.map((cell) => parseEffect(cell.effect));

  const lowest = tune.instruments.reduce((best, instrument) => (instrument.id < best.id ? instrument : best), tune.instruments[0]);
  const byId: Array<SidInstrument | undefined> = Array.from({ length: INSTRUMENT_SLOTS }, (_, id) =>
    tune.instruments.find((instrument) => instrument.id === id),
  );
  const slot = (id: number): SidInstrument => byId[id] ?? lowest;
  const perInstrument = (value: (instrument: SidInstrument) => number): number[] =>
    Array.from({ length: INSTRUMENT_SLOTS }, (_, id) => value(slot(id)));

  const arpFirst: number[] = [];
  const arpLength: number[] = [];
  const arp: number[] = [];
  for (let id = 0; id < INSTRUMENT_SLOTS; id += 1) {
    const instrument = byId[id];
    const expanded = instrument ? expandArpeggio(instrument) : [0];
    arpFirst.push(arp.length);
    arpLength.push(expanded.length);
    arp.push(...expanded.map((offset) => offset + 24));
  }

  const waveFirst: number[] = [];
  const waveCount: number[] = [];
  const waveStepTick: number[] = [];
  const waveStepWave: number[] = [];
  for (let id = 0; id < INSTRUMENT_SLOTS; id += 1) {
    const instrument = byId[id];
    const steps = instrument ? playerWaveSteps(instrument).slice(0, MAX_WAVE_STEPS - waveStepTick.length) : [];
    waveFirst.push(waveStepTick.length);
    waveCount.push(steps.length);
    for (const step of steps) {
      waveStepTick.push(step.tick);
      waveStepWave.push(step.control);
    }
  }

  const refresh = refreshRate(tune);
  const tuning = tune.tuningCents ?? 0;
  const vibratoTable = Array.from({ length: VIBRATO_TABLE_STEPS }, (_, k) => Math.sin((2 * Math.PI * k) / VIBRATO_TABLE_STEPS));

  return {
    rows: rows.length,
    hardwareSpeed: hardwareSpeed(tune),
    features: {
      effects: parsedEffects.some((effect) => effect.number !== 0 || effect.param !== 0),
      arpeggio: tune.instruments.some((instrument) => expandArpeggio(instrument).length > 1),
      wave: waveStepTick.length > 0,
      vibrato: tune.instruments.some(hasVibrato),
    },
    notes: cells.map((cell) => noteCode(cell.note)),
    instruments: cells.map((cell) => cell.instrument),
    effects: parsedEffects.map((effect) => effect.number),
    effectParams: parsedEffects.map((effect) => effect.param),
    // The chip value already holds the tune's tuning: applying it here again would put the
    // player off the pitch the preview plays at.
    frequencies: Array.from({ length: 128 }, (_, midi) => clamp(noteChipFrequency(midi, tune.clock, tuning), 1, 65535)),
    voiceEnabled: tune.voiceEnabled.map((enabled) => (enabled ? 1 : 0)),
    wave: perInstrument((instrument) => instrumentControl(instrument)),
    attack: perInstrument((instrument) => instrument.attack),
    decay: perInstrument((instrument) => instrument.decay),
    sustain: perInstrument((instrument) => instrument.sustain),
    release: perInstrument((instrument) => instrument.release),
    pulse: perInstrument((instrument) => instrument.pulseWidth),
    gateTicks: perInstrument((instrument) => playerGateTicks(instrument.gateTicks, tune)),
    pulseDepth: perInstrument((instrument) => instrument.pulseModDepth),
    filtered: perInstrument((instrument) => (instrument.filter ? 1 : 0)),
    arpFirst,
    arpLength,
    arp,
    waveFirst,
    waveCount,
    waveStepTick,
    waveStepWave,
    vibAmp: perInstrument((instrument) => (hasVibrato(instrument) ? clamp(Math.round((instrument.vibratoDepth * 256) / 1731), 1, 255) : 0)),
    vibStep: perInstrument((instrument) => (hasVibrato(instrument) ? clamp(Math.round((instrument.vibratoSpeed * 256) / refresh), 1, 255) : 0)),
    vibDelay: perInstrument((instrument) => (hasVibrato(instrument) ? clamp(Math.round(instrument.vibratoDelay), 0, 255) : 0)),
    vibPhase0: perInstrument((instrument) => instrument.vibratoPhase & 192),
    vibMag: vibratoTable.map((value) => Math.round(Math.abs(value) * 64)),
    vibDown: vibratoTable.map((value) => (value < 0 ? 1 : 0)),
  };
}
