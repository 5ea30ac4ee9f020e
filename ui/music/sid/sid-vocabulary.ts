// The words a SID tune is written in: waveform combinations, filter modes, note names and
// effect codes, with the chip values each one stands for. Pure; shared by the tune reader,
// the preview synthesiser and the exported player.

export type WaveformPart = 'triangle' | 'sawtooth' | 'pulse' | 'noise';

/** Control-register bits of the four waveforms, in canonical order. */
export const WAVEFORM_BITS: Readonly<Record<WaveformPart, number>> = { triangle: 16, sawtooth: 32, pulse: 64, noise: 128 };
export const WAVEFORM_PARTS: readonly WaveformPart[] = ['triangle', 'sawtooth', 'pulse', 'noise'];
export const CONTROL_GATE = 1;
export const CONTROL_SYNC = 2;
export const CONTROL_RING = 4;

/** The 16 combinations the editor offers, in its order. */
export const WAVEFORM_CHOICES: readonly string[] = [
  'triangle',
  'sawtooth',
  'pulse',
  'noise',
  'triangle+sawtooth',
  'triangle+pulse',
  'sawtooth+pulse',
  'triangle+sawtooth+pulse',
  'triangle+noise',
  'sawtooth+noise',
  'pulse+noise',
  'triangle+sawtooth+noise',
  'triangle+pulse+noise',
  'sawtooth+pulse+noise',
  'triangle+sawtooth+pulse+noise',
  'silent',
];

const WAVEFORM_SYMBOLS: Readonly<Record<WaveformPart, string>> = { triangle: '△', sawtooth: '╱', pulse: '▯', noise: '▦' };

/**
 * A waveform text in canonical order ("pulse + triangle" gives "triangle+pulse"), or null
 * when a part is unknown or the text is empty. "silent" stands alone.
 */
export function parseWaveform(text: string): string | null {
  const parts = text.split('+').map((part) => part.trim());
  if (parts.length === 1 && parts[0] === 'silent') return 'silent';
  const present = new Set<string>();
  for (const part of parts) {
    if (!(WAVEFORM_PARTS as readonly string[]).includes(part)) return null;
    present.add(part);
  }
  return WAVEFORM_PARTS.filter((part) => present.has(part)).join('+');
}

/** The waveform bits of a canonical combination (0 for silent). */
export function waveformBits(waveform: string): number {
  if (waveform === 'silent') return 0;
  let bits = 0;
  for (const part of waveform.split('+')) bits |= WAVEFORM_BITS[part as WaveformPart] ?? 0;
  return bits;
}

/** "△ + ▯" for triangle+pulse, "∅ Silent" for silent. */
export function waveformSymbols(waveform: string): string {
  if (waveform === 'silent') return '∅ Silent';
  return waveform
    .split('+')
    .map((part) => WAVEFORM_SYMBOLS[part as WaveformPart] ?? part)
    .join(' + ');
}

export type FilterMode =
  | 'off'
  | 'lowpass'
  | 'bandpass'
  | 'lowpass+bandpass'
  | 'highpass'
  | 'notch'
  | 'bandpass+highpass'
  | 'lowpass+bandpass+highpass';

export interface FilterModeInfo {
  mode: FilterMode;
  /** High nibble of the mode/volume register. */
  bits: number;
  label: string;
}

export const FILTER_MODES: readonly FilterModeInfo[] = [
  { mode: 'off', bits: 0, label: 'Off / bypass' },
  { mode: 'lowpass', bits: 16, label: 'Low-pass · full' },
  { mode: 'bandpass', bits: 32, label: 'Band-pass · thin' },
  { mode: 'lowpass+bandpass', bits: 48, label: 'LP + BP · full and thin' },
  { mode: 'highpass', bits: 64, label: 'High-pass · bright' },
  { mode: 'notch', bits: 80, label: 'Notch · LP + HP' },
  { mode: 'bandpass+highpass', bits: 96, label: 'BP + HP · thin and bright' },
  { mode: 'lowpass+bandpass+highpass', bits: 112, label: 'All three · LP + BP + HP' },
];

export function isFilterMode(value: unknown): value is FilterMode {
  return FILTER_MODES.some((info) => info.mode === value);
}

export function filterModeBits(mode: FilterMode): number {
  return FILTER_MODES.find((info) => info.mode === mode)?.bits ?? 0;
}

export const NOTE_NAMES: readonly string[] = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];
export const NOTE_OFF = 'OFF';
/** The editor's note list: C-1 to B-6. */
export const EDITOR_LOWEST_NOTE = 24;
export const EDITOR_HIGHEST_NOTE = 95;

/** MIDI note n written as "C-4" (60) or "A#4" (70). */
export function noteName(midi: number): string {
  return NOTE_NAMES[((midi % 12) + 12) % 12].padEnd(2, '-') + String(Math.floor(midi / 12) - 1);
}

/**
 * The MIDI number of a written note: a letter A to G, "#" or "-", one digit, case ignored
 * ("c#4" is 61). Null for anything else, including names the scale lacks such as "E#4".
 */
export function noteMidi(text: string | null | undefined): number | null {
  if (typeof text !== 'string') return null;
  const match = /^([A-Ga-g])([#-])([0-9])$/.exec(text);
  if (!match) return null;
  const name = match[1].toUpperCase() + (match[2] === '#' ? '#' : '');
  const index = NOTE_NAMES.indexOf(name);
  if (index < 0) return null;
  return (Number(match[3]) + 1) * 12 + index;
}

/** Typed note input in stored form: "c4" becomes "C-4", "off" becomes "OFF"; null when not a note. */
export function parseTypedNote(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed.toUpperCase() === NOTE_OFF) return NOTE_OFF;
  const full = /^[A-Ga-g][0-9]$/.test(trimmed) ? `${trimmed[0]}-${trimmed[1]}` : trimmed;
  const midi = noteMidi(full);
  return midi === null ? null : noteName(midi);
}

export const EFFECT_NONE = 0;
export const EFFECT_ARPEGGIO = 1;
export const EFFECT_VIBRATO = 2;
export const EFFECT_SLIDE_UP = 3;
export const EFFECT_SLIDE_DOWN = 4;
export const EFFECT_FILTER = 5;

const EFFECT_NUMBERS: Readonly<Record<string, number>> = {
  A: EFFECT_ARPEGGIO,
  V: EFFECT_VIBRATO,
  U: EFFECT_SLIDE_UP,
  D: EFFECT_SLIDE_DOWN,
  F: EFFECT_FILTER,
};

export interface Effect {
  /** The exported player's effect number, 0 for none. */
  number: number;
  x: number;
  y: number;
  /** The parameter byte x × 16 + y. */
  param: number;
}

const NO_EFFECT: Effect = { number: EFFECT_NONE, x: 0, y: 0, param: 0 };

/** An effect text read as code and parameters; anything but a known letter and two hex digits is no effect. */
export function parseEffect(text: string | null | undefined): Effect {
  const match = /^([AVUDF])([0-9A-F])([0-9A-F])$/.exec((text ?? '').toUpperCase());
  if (!match) return NO_EFFECT;
  const x = parseInt(match[2], 16);
  const y = parseInt(match[3], 16);
  return { number: EFFECT_NUMBERS[match[1]], x, y, param: x * 16 + y };
}
