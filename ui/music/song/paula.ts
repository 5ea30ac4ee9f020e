// The Amiga's Paula side of a song: the period each note plays at (square wave, designed
// waveform or recording), designed single-cycle waveforms from harmonics, sample bytes as
// Base64, and the sample bank file the sample player copies into chip RAM.
import type { AmigaSample, Song, SongInstrument } from './song-model';

/** Paula's PAL clock in Hz. */
export const PAULA_CLOCK = 3546895;
export const MIN_PERIOD = 124;
export const MAX_PERIOD = 65535;

/** ProTracker's periods for MIDI notes 48..83 (C-3..B-5 in this product's naming, C-1..B-3 in the tracker's). */
export const PROTRACKER_PERIODS: readonly number[] = [
  856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
  428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
  214, 202, 190, 180, 169, 160, 151, 143, 135, 127, 120, 113,
];
export const PROTRACKER_FIRST_NOTE = 48;
export const PROTRACKER_LAST_NOTE = 83;

function clampPeriod(period: number): number {
  return Math.min(MAX_PERIOD, Math.max(MIN_PERIOD, Math.round(period)));
}

/** The square wave's period: the tracker table, extended by octaves past its ends. */
export function squarePeriod(midi: number, finetune = 0): number {
  const edge = Math.min(PROTRACKER_LAST_NOTE, Math.max(PROTRACKER_FIRST_NOTE, midi));
  const period = PROTRACKER_PERIODS[edge - PROTRACKER_FIRST_NOTE] * 2 ** ((edge - midi) / 12);
  return clampPeriod(period * 2 ** (-finetune / 96));
}

/** A designed single-cycle waveform's period: one cycle per note frequency. */
export function designedPeriod(midi: number, lengthBytes: number, finetune = 0): number {
  const hz = 440 * 2 ** ((midi - 69) / 12) * 2 ** (finetune / 96);
  return clampPeriod(PAULA_CLOCK / (hz * Math.max(2, lengthBytes)));
}

/** A recording's period: its home period on middle C, transposed. */
export function recordingPeriod(midi: number, homePeriod: number, finetune = 0): number {
  return clampPeriod(homePeriod * 2 ** ((60 - midi) / 12) * 2 ** (-finetune / 96));
}

/** The sample an instrument plays, if it names one the song has. */
export function instrumentSample(song: Song, instrument: SongInstrument): AmigaSample | undefined {
  return instrument.sample === undefined ? undefined : song.amigaSamples?.find((sample) => sample.id === instrument.sample);
}

/** The period a note plays at on an instrument, by what it plays. */
export function notePeriod(midi: number, sample: AmigaSample | undefined): number {
  if (sample?.designed) return designedPeriod(midi, sample.lengthBytes, sample.finetune);
  if (sample?.homePeriod !== undefined) return recordingPeriod(midi, sample.homePeriod, sample.finetune);
  return squarePeriod(midi, sample?.finetune ?? 0);
}

export type HarmonicShape = 'sine' | 'square' | 'saw' | 'triangle' | 'pulse';

/** Eight harmonic weights of a starting shape. */
export function shapeHarmonics(shape: HarmonicShape): number[] {
  return Array.from({ length: 8 }, (_, i) => {
    const h = i + 1;
    switch (shape) {
      case 'sine':
        return h === 1 ? 1 : 0;
      case 'square':
        return h % 2 === 1 ? 1 / h : 0;
      case 'saw':
        return (h % 2 === 1 ? 1 : -1) / h;
      case 'triangle':
        return h % 2 === 1 ? (((h - 1) / 2) % 2 === 0 ? 1 : -1) / (h * h) : 0;
      default:
        return 1;
    }
  });
}

/** One cycle of N samples from harmonic weights, normalised to a peak of 1, as signed bytes. */
export function designWaveform(harmonics: readonly number[], length = 32): Int8Array {
  const cycle = Array.from({ length }, (_, t) => harmonics.reduce((sum, weight, i) => sum + weight * Math.sin((2 * Math.PI * (i + 1) * t) / length), 0));
  const peak = Math.max(...cycle.map(Math.abs));
  return Int8Array.from(cycle, (value) => (peak > 0 ? Math.round((value / peak) * 127) : 0));
}

const BASE64_CODES = Uint8Array.from('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', (c) => c.charCodeAt(0));
const PAD = 61; // "="

/** Base64 by table into a byte buffer: a module's megabyte of samples costs milliseconds, where btoa over a built string cost a few hundred. */
export function bytesToBase64(bytes: Int8Array | Uint8Array): string {
  const unsigned = new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const length = unsigned.length;
  const out = new Uint8Array(Math.ceil(length / 3) * 4);
  let at = 0;
  for (let i = 0; i < length; i += 3) {
    const triple = (unsigned[i] << 16) | ((i + 1 < length ? unsigned[i + 1] : 0) << 8) | (i + 2 < length ? unsigned[i + 2] : 0);
    out[at++] = BASE64_CODES[triple >> 18];
    out[at++] = BASE64_CODES[(triple >> 12) & 63];
    out[at++] = i + 1 < length ? BASE64_CODES[(triple >> 6) & 63] : PAD;
    out[at++] = i + 2 < length ? BASE64_CODES[triple & 63] : PAD;
  }
  return new TextDecoder().decode(out);
}

export function base64ToBytes(data: string): Int8Array {
  const text = atob(data);
  const bytes = new Int8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = (text.charCodeAt(i) << 24) >> 24;
  return bytes;
}

/** The bank file's name: the song's slug + "-samples.bin". */
export function sampleBankName(song: Pick<Song, 'name'>): string {
  const slug = song.name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  return `${slug || 'music'}-samples.bin`;
}

/** The samples sorted by id, each padded to an even length, concatenated. */
export function sampleBankBytes(song: Pick<Song, 'amigaSamples'>): Uint8Array {
  const samples = [...(song.amigaSamples ?? [])].sort((a, b) => a.id - b.id);
  const parts = samples.map((sample) => {
    const bytes = base64ToBytes(sample.data);
    const padded = new Uint8Array(bytes.length + (bytes.length % 2));
    padded.set(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length));
    return padded;
  });
  const bank = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bank.set(part, at);
    at += part.length;
  }
  return bank;
}
