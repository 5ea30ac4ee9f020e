// A Standard MIDI file turned into a SID tune: the bass on voice 1, the melody on voice 2,
// a middle note on voice 3 and drums as noise hits on voice 3, in 32-row phrases, each note
// at its own time and released by an "OFF" where its note-off falls before the voice's next note.
import { createDefaultTune, defaultInstrument, type SidCell, type SidInstrument, type SidPattern, type SidRow, type SidTune } from '../sid/sid-tune';
import { noteName } from '../sid/sid-vocabulary';
import { parseMidiFile } from './midi-file';
import { assignVoices, midiGrid, midiGridReport, midiSongName, writeReleases } from './midi-grid';

export interface SidImport {
  tune: SidTune;
  warnings: string[];
}

const PATTERN_ROWS = 32;
/** A single note below this goes to the bass voice. */
const BASS_SPLIT = 48;
const DRUM_NOTE = 'C-3';
const DRUM_INSTRUMENT = 4;
/** Voice 1 takes the bass, voice 3 a middle note and voice 2 the melody. */
const ROLES = { low: 0, middle: 2, high: 1 };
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
  let chordDropped = 0;
  let drumsOverNotes = 0;
  // A tracker cell holds C-0 and up; lower keys are moved up by octaves.
  const cellNote = (key: number): string => {
    if (key >= LOWEST_NOTE) return noteName(key);
    raised++;
    return noteName(key + 12 * Math.ceil((LOWEST_NOTE - key) / 12));
  };
  const ends: (number | undefined)[][] = [[], [], []];
  // The row each voice's note ends on.
  const held = [0, 0, 0];
  const rows: SidRow[] = grid.rows.map((row, index) => {
    const cells: SidRow = [1, 2, 3].map((voiceInstrument): SidCell => ({ note: null, instrument: voiceInstrument, effect: '' })) as SidRow;
    const { placed, dropped } = assignVoices(row.melodic, held.map((end) => end > index), BASS_SPLIT, ROLES);
    chordDropped += dropped;
    for (const [voice, note] of placed) {
      cells[voice] = { note: cellNote(note.key), instrument: voice + 1, effect: '' };
      ends[voice][index] = note.endRow;
      held[voice] = note.endRow;
    }
    if (row.percussion) {
      if (cells[2].note !== null) drumsOverNotes++;
      held[2] = index + 1;
      cells[2] = { note: DRUM_NOTE, instrument: DRUM_INSTRUMENT, effect: '' };
      ends[2][index] = index + 1;
    }
    return cells;
  });
  writeReleases(rows, ends, (instrument) => ({ note: 'OFF', instrument, effect: '' }));
  const patterns: SidPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    patterns.push({ id, name: `MIDI phrase ${hex2(id)}`, rows: rows.slice(start, start + PATTERN_ROWS) });
  }
  const ids = patterns.map((pattern) => pattern.id);
  const tune: SidTune = {
    ...createDefaultTune(),
    name: midiSongName(fileName, 'MIDI conversion'),
    author: 'Imported from MIDI',
    bpm: grid.bpm,
    speed: grid.speed,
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
  const warnings = midiGridReport(grid, midi.unreleased, patterns.length);
  if (chordDropped > 0) {
    warnings.push(`${chordDropped} note(s) of chords of more than three notes were dropped: the tune has three voices, which keep each chord's lowest, highest and middle notes.`);
  }
  if (drumsOverNotes > 0) warnings.push(`${drumsOverNotes} drum hit(s) took voice 3 from a chord's middle note on the same row, since the tune has three voices.`);
  if (raised > 0) {
    warnings.push(`${raised} note${raised === 1 ? ' was' : 's were'} below C-0, the lowest a tracker cell holds, and moved up by octaves.`);
  }
  return { tune, warnings };
}
