// The Music Workshop's song: four logical lanes of tracker cells, chip-neutral instruments
// (with an optional Amiga sample and amplitude envelope), patterns, an order and the Amiga
// samples. Pure data types and the defaults of a new song; reading and writing live in
// song-format.ts, Paula periods and sample bytes in paula.ts, envelopes in envelope.ts.

export const SONG_FORMAT = 'glimbystudio-music';
export const SONG_VERSION = 1;
export const SONG_EXTENSION = '.glimbymusic.json';
export const LANES = 4;
export const MAX_PATTERN_ROWS = 64;
/** New patterns are named by their position in two hex digits, Pattern 00 to Pattern FF. */
export const MAX_SONG_PATTERNS = 256;
/** Instrument and sample ids travel in the players' byte tables (MUSIC_SAMPLE_COUNT AS U8). */
export const MAX_SONG_INSTRUMENTS = 255;
export const MAX_SONG_SAMPLES = 255;
/** The players count the rows of the whole order in 16 bits (MUSIC_ROWS AS U16). */
export const MAX_SONG_ROWS = 65535;
export const DEFAULT_PATTERN_ROWS = 32;

export type SongWaveform = 'triangle' | 'sawtooth' | 'pulse' | 'noise';
export const SONG_WAVEFORMS: readonly SongWaveform[] = ['triangle', 'sawtooth', 'pulse', 'noise'];
export const SONG_WAVEFORM_LABELS: Record<SongWaveform, string> = {
  triangle: '△ Triangle',
  sawtooth: '╱ Saw',
  pulse: '▯ Pulse',
  noise: '▦ Noise',
};

export interface SongCell {
  /** null, "OFF", or a note name such as "C-4" or "C#4" (octave 0..8). */
  note: string | null;
  instrument: number;
  /** Up to 3 characters from A V U D T W and hex digits; stored, not played. */
  effect: string;
  /** After a module import: the channel volume 0..64 and the module's own Paula period. */
  volume?: number;
  period?: number;
}

export type SongRow = [SongCell, SongCell, SongCell, SongCell];

export interface SongPattern {
  id: number;
  name: string;
  rows: SongRow[];
}

export interface SongTrack {
  id: number;
  name: string;
  enabled: boolean;
  color: string;
}

/** Amiga amplitude envelope: four segments at 50 Hz ticks, one of which may be held. */
export interface AmigaEnvelope {
  levels: [number, number, number, number];
  rates: [number, number, number, number];
  /** -1 for none, else the segment 0..3 held until the note is released. */
  sustain: number;
}

export interface SongInstrument {
  id: number;
  name: string;
  waveform: SongWaveform;
  duty: number;
  noiseMode: 'white' | 'periodic';
  /** Seconds. */
  attack: number;
  decay: number;
  /** Level 0..1. */
  sustain: number;
  release: number;
  /** Fraction of a row the note is held. */
  gate: number;
  arpeggio: number[];
  arpeggioRate: number;
  vibratoDepth: number;
  vibratoSpeed: number;
  vibratoDelay: number;
  tremoloDepth: number;
  tremoloSpeed: number;
  /** Id of an Amiga sample; absent for the chip's square wave. */
  sample?: number;
  envelope?: AmigaEnvelope;
}

export interface AmigaSample {
  id: number;
  name: string;
  /** Base64 of signed 8-bit PCM. */
  data: string;
  lengthBytes: number;
  loopStartBytes: number;
  /** The sample loops when this is above 2. */
  loopLengthBytes: number;
  volume: number;
  finetune: number;
  /** A recording: the Paula period at which it plays at its recorded speed on middle C. */
  homePeriod?: number;
  /** A designed single-cycle waveform and its eight harmonic weights. */
  designed?: boolean;
  harmonics?: number[];
}

export interface Song {
  format: typeof SONG_FORMAT;
  version: typeof SONG_VERSION;
  name: string;
  author: string;
  bpm: number;
  speed: number;
  rowsPerBeat: number;
  loop: boolean;
  tracks: [SongTrack, SongTrack, SongTrack, SongTrack];
  /** The output channel 0..3 of each lane; absent while lane i goes to channel i. Kept, not played. */
  laneChannels?: [number, number, number, number];
  instruments: SongInstrument[];
  patterns: SongPattern[];
  order: number[];
  amigaSamples?: AmigaSample[];
}

export function emptySongCell(): SongCell {
  return { note: null, instrument: 1, effect: '' };
}

export function emptySongRow(): SongRow {
  return [emptySongCell(), emptySongCell(), emptySongCell(), emptySongCell()];
}

/** "Pattern 0A" for position 10. */
export function songPatternName(position: number): string {
  return `Pattern ${position.toString(16).toUpperCase().padStart(2, '0')}`;
}

export function defaultTracks(): Song['tracks'] {
  return [
    { id: 0, name: 'Lead', enabled: true, color: 'amber' },
    { id: 1, name: 'Bass', enabled: true, color: 'blue' },
    { id: 2, name: 'Harmony', enabled: true, color: 'green' },
    { id: 3, name: 'Rhythm', enabled: true, color: 'purple' },
  ];
}

function baseInstrument(id: number, name: string): SongInstrument {
  return {
    id,
    name,
    waveform: 'pulse',
    duty: 0.5,
    noiseMode: 'white',
    attack: 0,
    decay: 4,
    sustain: 0.75,
    release: 0.12,
    gate: 0.82,
    arpeggio: [0],
    arpeggioRate: 1,
    vibratoDepth: 0,
    vibratoSpeed: 6,
    vibratoDelay: 2,
    tremoloDepth: 0,
    tremoloSpeed: 5,
  };
}

/** The four instruments of a new song; an imported or added instrument starts from one of them. */
export function defaultSongInstruments(): SongInstrument[] {
  return [
    { ...baseInstrument(1, 'Warm bass'), waveform: 'triangle', sustain: 0.72, gate: 0.7 },
    { ...baseInstrument(2, 'Bright lead'), waveform: 'sawtooth', attack: 0.01, sustain: 0.82, release: 0.18, vibratoDepth: 0.025, vibratoSpeed: 6, vibratoDelay: 3 },
    { ...baseInstrument(3, 'Chord pulse'), waveform: 'pulse', duty: 0.35, sustain: 0.62, gate: 0.58, arpeggio: [0, 4, 7] },
    { ...baseInstrument(4, 'Noise hit'), waveform: 'noise', noiseMode: 'white', decay: 0.04, sustain: 0.2, release: 0.04, gate: 0.3 },
  ];
}

export function createDefaultSong(): Song {
  return {
    format: SONG_FORMAT,
    version: SONG_VERSION,
    name: 'New Song',
    author: '',
    bpm: 125,
    speed: 6,
    rowsPerBeat: 4,
    loop: true,
    tracks: defaultTracks(),
    instruments: defaultSongInstruments(),
    patterns: [{ id: 0, name: songPatternName(0), rows: Array.from({ length: DEFAULT_PATTERN_ROWS }, emptySongRow) }],
    order: [0],
  };
}

/** The channel a lane is routed to: lane i goes to channel i unless the song says otherwise. */
export function laneChannel(song: Pick<Song, 'laneChannels'>, lane: number): number {
  return song.laneChannels?.[lane] ?? lane;
}

/** The instrument a cell names, else the first (what the preview and the players fall back to). */
export function songInstrumentById(song: Song, id: number): SongInstrument | undefined {
  return song.instruments.find((instrument) => instrument.id === id) ?? song.instruments[0];
}

/** The rows the song plays: every pattern of the order, in order. */
export function songTimeline(song: Song): SongRow[] {
  const byId = new Map(song.patterns.map((pattern) => [pattern.id, pattern]));
  return song.order.flatMap((id) => byId.get(id)?.rows ?? []);
}

/** Seconds a row lasts: 2.5 / bpm × speed. */
export function songRowSeconds(song: Pick<Song, 'bpm' | 'speed'>): number {
  return (2.5 / song.bpm) * song.speed;
}
