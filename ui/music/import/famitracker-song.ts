// One description of a FamiTracker song, whichever form it came in (the text export or the
// binary module): what the Music Workshop's FamiTracker conversion reads.

/** Sequence types, in FamiTracker's numbering. */
export const FAMI_SEQUENCE_VOLUME = 0;
export const FAMI_SEQUENCE_ARPEGGIO = 1;
export const FAMI_SEQUENCE_PITCH = 2;
export const FAMI_SEQUENCE_HI_PITCH = 3;
export const FAMI_SEQUENCE_DUTY = 4;

/** An arpeggio sequence's setting: its values are offsets, absolute notes, or steps from the last offset. */
export const FAMI_ARPEGGIO_ABSOLUTE = 0;
export const FAMI_ARPEGGIO_FIXED = 1;
export const FAMI_ARPEGGIO_RELATIVE = 2;

/** A cell's note release ("==="): the note enters its envelopes' release part. */
export const FAMI_RELEASE = 'RELEASE';

export interface FamiInstrument {
  index: number;
  name: string;
  /** Sequence index per type (volume, arpeggio, pitch, hi-pitch, duty); -1 when off. */
  sequences: [number, number, number, number, number];
}

export interface FamiCell {
  /** A note name such as "C-4" or "C#4" in FamiTracker's own octaves, "OFF", `FAMI_RELEASE`, or null for none. */
  note: string | null;
  instrument: number | null;
  volume: number | null;
  /** The cell's effects as text, such as "F06"; empty ones left out. */
  effects: string[];
}

export interface FamiSong {
  title: string;
  author: string;
  /** The first track's name. */
  trackName: string;
  tempo: number | null;
  speed: number | null;
  rowsPerPattern: number;
  channelCount: number;
  expansion: number;
  instruments: FamiInstrument[];
  /** Sequence values by `${type}:${index}`. */
  sequences: Map<string, number[]>;
  /** Sequence settings by `${type}:${index}`, where the file keeps them (0 otherwise). */
  sequenceSettings: Map<string, number>;
  /** Each order frame: one pattern number per channel. */
  frames: number[][];
  /** Pattern rows by `${channel}:${pattern}`, each row index to its cell. */
  patterns: Map<string, Map<number, FamiCell>>;
  warnings: string[];
}

export function sequenceKey(type: number, index: number): string {
  return `${type}:${index}`;
}

export function patternKey(channel: number, pattern: number): string {
  return `${channel}:${pattern}`;
}

const NOTE_OFFSETS: Record<string, number> = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };
const NOTE_NAMES = ['C-', 'C#', 'D-', 'D#', 'E-', 'F-', 'F#', 'G-', 'G#', 'A-', 'A#', 'B-'];

/** The name of a MIDI note number (C-4 is 60). */
export function noteNameOf(midi: number): string {
  return `${NOTE_NAMES[((midi % 12) + 12) % 12]}${Math.floor(midi / 12) - 1}`;
}

/** A note as FamiTracker writes it: letter, accidental, octave 0..7; null when unreadable. */
export function famiNoteToMidi(text: string): number | null {
  const match = /^([A-Ga-g])([-.#+bBfF])([0-7])$/.exec(text);
  if (match === null) return null;
  const accidental = match[2];
  const shift = accidental === '#' || accidental === '+' ? 1 : /[bBfF]/.test(accidental) ? -1 : 0;
  return (Number(match[3]) + 1) * 12 + NOTE_OFFSETS[match[1].toUpperCase()] + shift;
}
