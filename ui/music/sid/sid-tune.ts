// The SID tune: three voices of the C64's sound chip, instruments, patterns of tracker rows,
// an order list, the chip's filter and volume, and an optional register capture. Pure data
// types and the defaults of a new tune; reading and writing live in sid-tune-format.ts.
import type { FilterMode } from './sid-vocabulary';

export const SID_MUSIC_FORMAT = 'glimbystudio-sid-music';
export const SID_MUSIC_VERSION = 1;
export const SID_MUSIC_EXTENSION = '.c64music.json';

export const MAX_INSTRUMENTS = 32;
export const MAX_PATTERNS = 64;
export const MAX_ORDER = 128;
export const MAX_ROWS = 128;
export const DEFAULT_PATTERN_ROWS = 32;
export const VOICES = 3;

export type SidModel = '6581' | '8580';
export type SidClock = 'pal' | 'ntsc';

export interface SidCell {
  /** null for no new note, "OFF" to release, or a note name as written ("C-4", "c#4"). */
  note: string | null;
  /** The instrument a note in this cell plays, 1..32. */
  instrument: number;
  /** Upper case, at most 3 characters; empty for none. */
  effect: string;
}

export type SidRow = [SidCell, SidCell, SidCell];

export interface SidPattern {
  id: number;
  name: string;
  rows: SidRow[];
}

export interface WaveStep {
  tick: number;
  waveform: string;
}

export interface SidInstrument {
  id: number;
  name: string;
  waveform: string;
  pulseWidth: number;
  attack: number;
  decay: number;
  sustain: number;
  release: number;
  gateTicks: number;
  arpeggio: number[];
  arpeggioRate: number;
  vibratoDepth: number;
  vibratoSpeed: number;
  vibratoDelay: number;
  vibratoPhase: number;
  pulseModDepth: number;
  pulseModSpeed: number;
  ringMod: boolean;
  sync: boolean;
  filter: boolean;
  hardRestart: boolean;
  waveTable: WaveStep[];
}

export interface SidFilter {
  mode: FilterMode;
  cutoff: number;
  resonance: number;
}

/** Lets the exported player share the chip with another include that uses a voice now and then. */
export interface VoiceStealGuard {
  busy: string;
  voiceVariable?: string;
  skips: [string | null, string | null, string | null];
  voiceVariableOffset: number;
}

/** A register capture taken from an imported .sid file. */
export interface SidStream {
  data: string;
  frames: number;
  rateHz: number;
  startFrame: number;
  loopStart?: number;
  loopFrames?: number;
  encoding: 'mask' | 'pairs';
}

export interface SidTune {
  format: typeof SID_MUSIC_FORMAT;
  version: typeof SID_MUSIC_VERSION;
  name: string;
  author: string;
  model: SidModel;
  clock: SidClock;
  bpm: number;
  speed: number;
  masterVolume: number;
  filter: SidFilter;
  instruments: SidInstrument[];
  patterns: SidPattern[];
  order: number[];
  loop: boolean;
  voiceEnabled: [boolean, boolean, boolean];
  patternEnabled: number[];
  voiceStealGuard?: VoiceStealGuard;
  tuningCents?: number;
  stream?: SidStream;
}

export function emptyCell(): SidCell {
  return { note: null, instrument: 1, effect: '' };
}

export function emptyRow(): SidRow {
  return [emptyCell(), emptyCell(), emptyCell()];
}

export function emptyRows(count = DEFAULT_PATTERN_ROWS): SidRow[] {
  return Array.from({ length: count }, emptyRow);
}

/** "Pattern 0A" for id 10: how the workshop names a pattern it adds. */
export function newPatternName(id: number): string {
  return `Pattern ${id.toString(16).toUpperCase().padStart(2, '0')}`;
}

export function defaultInstrument(position: number): SidInstrument {
  return {
    id: position + 1,
    name: `Instrument ${position + 1}`,
    waveform: 'pulse',
    pulseWidth: 2048,
    attack: 0,
    decay: 5,
    sustain: 10,
    release: 3,
    gateTicks: 5,
    arpeggio: [0],
    arpeggioRate: 1,
    vibratoDepth: 0,
    vibratoSpeed: 6,
    vibratoDelay: 2,
    vibratoPhase: 0,
    pulseModDepth: 0,
    pulseModSpeed: 2,
    ringMod: false,
    sync: false,
    filter: false,
    hardRestart: true,
    waveTable: [],
  };
}

export function createDefaultTune(): SidTune {
  return {
    format: SID_MUSIC_FORMAT,
    version: SID_MUSIC_VERSION,
    name: 'New SID Tune',
    author: '',
    model: '6581',
    clock: 'pal',
    bpm: 125,
    speed: 6,
    masterVolume: 15,
    filter: { mode: 'off', cutoff: 1180, resonance: 0 },
    instruments: [defaultInstrument(0)],
    patterns: [{ id: 0, name: newPatternName(0), rows: emptyRows() }],
    order: [0],
    loop: true,
    voiceEnabled: [true, true, true],
    patternEnabled: [0],
  };
}

/** The instrument a cell's id names, else the first instrument (what the preview and player fall back to). */
export function instrumentById(tune: SidTune, id: number): SidInstrument {
  return tune.instruments.find((instrument) => instrument.id === id) ?? tune.instruments[0];
}
