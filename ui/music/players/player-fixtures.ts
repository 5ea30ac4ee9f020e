// Songs for the players' tests.
import { createDefaultSong, emptySongRow, type Song } from '../song/song-model';

export type FixtureNote = [row: number, lane: number, note: string, instrument?: number];

/** A one-pattern song of `rows` rows holding the given notes (instrument 1 unless named). */
export function songWith(notes: FixtureNote[], rows = 8, extra: Partial<Song> = {}): Song {
  const song = { ...createDefaultSong(), ...extra };
  song.patterns = [{ id: 0, name: 'Pattern 00', rows: Array.from({ length: rows }, emptySongRow) }];
  for (const [row, lane, note, instrument = 1] of notes) song.patterns[0].rows[row][lane] = { note, instrument, effect: '' };
  return song;
}
