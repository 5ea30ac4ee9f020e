// The workshop's built-in example tunes. The first one also stands in for the instruments
// and patterns of a tune file that has none (the tune reader's fallback).
import { defaultInstrument, emptyRow, type SidInstrument, type SidPattern, type SidRow, type SidTune } from './sid-tune';

function instrument(position: number, settings: Partial<SidInstrument>): SidInstrument {
  return { ...defaultInstrument(position), ...settings };
}

// A voice's part written one row a step: "C-3" plays a note, "OFF" releases, "." holds;
// a note may carry its instrument and effect as "C-3/2/A37".
function part(text: string): Array<[string | null, number, string]> {
  return text
    .trim()
    .split(/\s+/)
    .map((step) => {
      if (step === '.') return [null, 1, ''];
      const [note, instrumentId = '1', effect = ''] = step.split('/');
      return [note, Number(instrumentId), effect];
    });
}

function pattern(id: number, name: string, voices: [string, string, string]): SidPattern {
  const parts = voices.map(part);
  const length = Math.max(...parts.map((steps) => steps.length));
  const rows: SidRow[] = [];
  for (let index = 0; index < length; index += 1) {
    const row = emptyRow();
    parts.forEach((steps, voice) => {
      const step = steps[index];
      if (step) row[voice] = { note: step[0], instrument: step[1], effect: step[2] };
    });
    rows.push(row);
  }
  return { id, name, rows };
}

const BASS = 'C-2/1 . C-3/1 . C-2/1 . C-3/1 . G#1/1 . G#2/1 . A#1/1 . A#2/1 .';
const DRUMS = 'C-5/4 . C-6/4 . C-5/4 . C-6/4 . C-5/4 . C-6/4 . C-5/4 C-5/4 C-6/4 C-6/4';

function firstExampleTune(): SidTune {
  return {
    format: 'glimbystudio-sid-music',
    version: 1,
    name: 'Space Patrol',
    author: 'GlimbyStudio',
    model: '6581',
    clock: 'pal',
    bpm: 125,
    speed: 6,
    masterVolume: 15,
    filter: { mode: 'lowpass', cutoff: 1180, resonance: 7 },
    instruments: [
      instrument(0, { name: 'Bass', waveform: 'pulse', pulseWidth: 1024, attack: 0, decay: 9, sustain: 4, release: 4, gateTicks: 4, pulseModDepth: 600, pulseModSpeed: 1.5, filter: true }),
      instrument(1, { name: 'Lead', waveform: 'sawtooth', attack: 1, decay: 6, sustain: 10, release: 6, gateTicks: 12, vibratoDepth: 18, vibratoSpeed: 5, vibratoDelay: 6 }),
      instrument(2, { name: 'Chord', waveform: 'pulse', pulseWidth: 1600, attack: 0, decay: 8, sustain: 6, release: 5, gateTicks: 10, arpeggio: [0, 4, 7], arpeggioRate: 1 }),
      instrument(3, {
        name: 'Drum',
        waveform: 'noise',
        attack: 0,
        decay: 6,
        sustain: 0,
        release: 4,
        gateTicks: 2,
        waveTable: [
          { tick: 0, waveform: 'noise' },
          { tick: 1, waveform: 'pulse' },
          { tick: 2, waveform: 'noise' },
        ],
      }),
    ],
    patterns: [
      pattern(0, 'Intro', [BASS, '. . . . . . . . . . . . . . . .', DRUMS]),
      pattern(1, 'Theme', [BASS, 'C-4/2 . D#4/2 . G-4/2 . . . G#4/2 . G-4/2 . D#4/2 . OFF .', DRUMS]),
      pattern(2, 'Chords', [BASS, 'C-4/3 . . . C-4/3 . . . G#3/3 . . . A#3/3 . . .', DRUMS]),
      pattern(3, 'Break', [BASS, 'G-4/2/V24 . . . F-4/2 . D#4/2/U04 . D-4/2 . . . C-4/2 . OFF .', 'C-5/4 . . . C-5/4 . . . C-5/4 . C-5/4 . C-6/4 C-6/4 C-6/4 C-6/4']),
    ],
    order: [0, 1, 2, 1, 3],
    loop: true,
    voiceEnabled: [true, true, true],
    patternEnabled: [0, 1, 2, 3],
  };
}

/** The built-in example tunes, first the one whose parts a file without instruments or patterns falls back to. */
export function exampleTunes(): SidTune[] {
  return [firstExampleTune()];
}

/** Fresh copies of the first example tune's four instruments. */
export function fallbackInstruments(): SidInstrument[] {
  return firstExampleTune().instruments;
}

/** Fresh copies of the first example tune's four patterns. */
export function fallbackPatterns(): SidPattern[] {
  return firstExampleTune().patterns;
}
