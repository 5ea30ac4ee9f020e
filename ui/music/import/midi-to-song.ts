// A Standard MIDI file turned into a Music Workshop song: the melody on lane 1, the bass on
// lane 2, a middle note on lane 3 and drums on lane 4, in 32-row phrases, each note at its
// own time and ended by an "OFF" where its note-off falls before the lane's next note.
import { noteName } from '../sid/sid-vocabulary';
import { createDefaultSong, emptySongRow, type Song, type SongPattern, type SongRow } from '../song/song-model';
import { parseMidiFile } from './midi-file';
import { assignVoices, midiGrid, midiGridReport, midiSongName, writeReleases } from './midi-grid';

export interface MidiSongImport {
  song: Song;
  /** What could not be carried over, and how the timing was kept. */
  warnings: string[];
}

const PATTERN_ROWS = 32;
/** A single note below this goes to the bass lane. */
const BASS_SPLIT = 60;
const LOWEST = 36;
const HIGHEST = 95;
const DRUM_LANE = 3;
/** Lane 2 takes the bass, lane 3 a middle note and lane 1 the melody. */
const ROLES = { low: 1, middle: 2, high: 0 };
const INSTRUMENTS = [2, 1, 3];

/** Converts MIDI bytes to a song and its warnings; throws one sentence when the file cannot be read. */
export function convertMidiToSong(bytes: Uint8Array, fileName: string): MidiSongImport {
  const midi = parseMidiFile(bytes);
  const grid = midiGrid(midi);
  let clamped = 0;
  let chordDropped = 0;
  const ends: (number | undefined)[][] = [[], [], [], []];
  // The row each melodic lane's note ends on.
  const held = [0, 0, 0];
  const rows: SongRow[] = grid.rows.map((gridRow, index) => {
    const row = emptySongRow();
    // Distinct notes after clamping; the longest wins when two become one.
    const byKey = new Map<number, { key: number; endRow: number }>();
    for (const note of gridRow.melodic) {
      const key = Math.min(HIGHEST, Math.max(LOWEST, note.key));
      if (key !== note.key) clamped++;
      const known = byKey.get(key);
      byKey.set(key, { key, endRow: Math.max(known?.endRow ?? 0, note.endRow) });
    }
    const notes = [...byKey.values()].sort((a, b) => a.key - b.key);
    const { placed, dropped } = assignVoices(notes, held.map((end) => end > index), BASS_SPLIT, ROLES);
    chordDropped += dropped;
    for (const [lane, note] of placed) {
      row[lane] = { note: noteName(note.key), instrument: INSTRUMENTS[lane], effect: '' };
      ends[lane][index] = note.endRow;
      held[lane] = note.endRow;
    }
    if (gridRow.percussion) {
      row[DRUM_LANE] = { note: 'C-5', instrument: 4, effect: '' };
      ends[DRUM_LANE][index] = index + 1;
    }
    return row;
  });
  writeReleases(rows, ends, (instrument) => ({ note: 'OFF', instrument, effect: '' }));
  const patterns: SongPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    patterns.push({ id, name: `MIDI phrase ${id.toString(16).toUpperCase().padStart(2, '0')}`, rows: rows.slice(start, start + PATTERN_ROWS) });
  }
  const warnings = midiGridReport(grid, midi.unreleased, patterns.length);
  if (chordDropped > 0) {
    warnings.push(`${chordDropped} note(s) of chords of more than three notes were dropped: the song has three melodic lanes, which keep each chord's lowest, highest and middle notes.`);
  }
  if (clamped > 0) warnings.push(`${clamped} note(s) outside C-2 to B-6 were moved to the nearest end of that range.`);
  const song: Song = {
    ...createDefaultSong(),
    name: midiSongName(fileName, 'MIDI conversion'),
    author: 'Imported from MIDI',
    bpm: grid.bpm,
    speed: grid.speed,
    rowsPerBeat: grid.rowsPerBeat,
    loop: false,
    patterns,
    order: patterns.map((pattern) => pattern.id),
  };
  return { song, warnings };
}
