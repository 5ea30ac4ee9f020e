// A Standard MIDI file turned into a Music Workshop song: the melody on lane 1, the bass on
// lane 2, a middle note on lane 3 and drums on lane 4, in 32-row phrases.
import { noteName } from '../sid/sid-vocabulary';
import { createDefaultSong, emptySongRow, type Song, type SongPattern, type SongRow } from '../song/song-model';
import { parseMidiFile } from './midi-file';
import { arrangeChord, midiGrid, midiSongName } from './midi-grid';

const PATTERN_ROWS = 32;
/** A single note below this goes to the bass lane. */
const BASS_SPLIT = 60;
const LOWEST = 36;
const HIGHEST = 95;

/** Converts MIDI bytes to a song; throws one sentence when the file cannot be read. */
export function convertMidiToSong(bytes: Uint8Array, fileName: string): Song {
  const midi = parseMidiFile(bytes);
  const rows: SongRow[] = midiGrid(midi).map((gridRow) => {
    const row = emptySongRow();
    const keys = [...new Set(gridRow.melodic.map((key) => Math.min(HIGHEST, Math.max(LOWEST, key))))].sort((a, b) => a - b);
    const { low, high, middle } = arrangeChord(keys, BASS_SPLIT);
    if (low !== undefined) row[1] = { note: noteName(low), instrument: 1, effect: '' };
    if (high !== undefined) row[0] = { note: noteName(high), instrument: 2, effect: '' };
    if (middle !== undefined) row[2] = { note: noteName(middle), instrument: 3, effect: '' };
    if (gridRow.percussion) row[3] = { note: 'C-5', instrument: 4, effect: '' };
    return row;
  });
  const patterns: SongPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    patterns.push({ id, name: `MIDI phrase ${id.toString(16).toUpperCase().padStart(2, '0')}`, rows: rows.slice(start, start + PATTERN_ROWS) });
  }
  return {
    ...createDefaultSong(),
    name: midiSongName(fileName, 'MIDI conversion'),
    author: 'Imported from MIDI',
    bpm: Math.min(300, Math.max(30, Math.round(60_000_000 / Math.max(1, midi.tempo)))),
    loop: false,
    patterns,
    order: patterns.map((pattern) => pattern.id),
  };
}
