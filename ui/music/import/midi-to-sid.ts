// A Standard MIDI file turned into a SID tune: the bass on voice 1, the melody on voice 2,
// a middle note on voice 3 and drums as noise hits on voice 3, in 32-row phrases.
import { createDefaultTune, defaultInstrument, type SidCell, type SidInstrument, type SidPattern, type SidRow, type SidTune } from '../sid/sid-tune';
import { noteName } from '../sid/sid-vocabulary';
import { parseMidiFile } from './midi-file';
import { arrangeChord, midiGrid, midiSongName } from './midi-grid';

export interface SidImport {
  tune: SidTune;
  warnings: string[];
}

const PATTERN_ROWS = 32;
/** A single note below this goes to the bass voice. */
const BASS_SPLIT = 48;
const DRUM_NOTE = 'C-3';
const DRUM_INSTRUMENT = 4;
/** The lowest note a tune can hold is C-0 (MIDI 12). */
const LOWEST_NOTE = 12;

function instrument(id: number, name: string, settings: Partial<SidInstrument>): SidInstrument {
  return { ...defaultInstrument(id - 1), name, ...settings, id };
}

function midiInstruments(): SidInstrument[] {
  return [
    instrument(1, 'MIDI bass pulse', { waveform: 'pulse', pulseWidth: 1152, decay: 4, sustain: 10, release: 2, filter: true }),
    instrument(2, 'MIDI lead saw', { waveform: 'sawtooth', decay: 5, sustain: 9, release: 3, vibratoDepth: 6, vibratoSpeed: 6, vibratoDelay: 2, filter: true }),
    instrument(3, 'MIDI square counter', { waveform: 'pulse', pulseWidth: 1800, decay: 4, sustain: 8, release: 2 }),
    instrument(4, 'MIDI drum noise', { waveform: 'noise', decay: 1, sustain: 0, release: 1, gateTicks: 1 }),
  ];
}

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

/** Converts MIDI bytes to a SID tune; throws one sentence when the file cannot be read. */
export function convertMidiToSidTune(bytes: Uint8Array, fileName: string): SidImport {
  const midi = parseMidiFile(bytes);
  const grid = midiGrid(midi);
  let raised = 0;
  // A tracker cell holds C-0 and up; lower keys are moved up by octaves.
  const cellNote = (key: number): string => {
    if (key >= LOWEST_NOTE) return noteName(key);
    raised++;
    return noteName(key + 12 * Math.ceil((LOWEST_NOTE - key) / 12));
  };
  const rows: SidRow[] = grid.map((row) => {
    const cells: SidRow = [1, 2, 3].map((voiceInstrument): SidCell => ({ note: null, instrument: voiceInstrument, effect: '' })) as SidRow;
    const { low, high, middle } = arrangeChord(row.melodic, BASS_SPLIT);
    if (low !== undefined) cells[0] = { note: cellNote(low), instrument: 1, effect: '' };
    if (high !== undefined) cells[1] = { note: cellNote(high), instrument: 2, effect: '' };
    if (middle !== undefined) cells[2] = { note: cellNote(middle), instrument: 3, effect: '' };
    if (row.percussion) cells[2] = { note: DRUM_NOTE, instrument: DRUM_INSTRUMENT, effect: '' };
    return cells;
  });
  const patterns: SidPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    patterns.push({ id, name: `MIDI phrase ${hex2(id)}`, rows: rows.slice(start, start + PATTERN_ROWS) });
  }
  const ids = patterns.map((pattern) => pattern.id);
  const tune: SidTune = {
    ...createDefaultTune(),
    name: midiSongName(fileName, 'MIDI conversion'),
    author: 'Imported from MIDI',
    bpm: Math.min(300, Math.max(30, Math.round(60_000_000 / midi.tempo))),
    speed: 6,
    masterVolume: 13,
    loop: false,
    model: '6581',
    clock: 'pal',
    filter: { mode: 'lowpass', cutoff: 1180, resonance: 7 },
    voiceEnabled: [true, true, true],
    instruments: midiInstruments(),
    patterns,
    order: ids,
    patternEnabled: ids,
  };
  const warnings: string[] = [];
  if (raised > 0) {
    warnings.push(`${raised} note${raised === 1 ? ' was' : 's were'} below C-0, the lowest a tracker cell holds, and moved up by octaves.`);
  }
  return { tune, warnings };
}
