// What a song's cells can hold, for the tracker grid: notes of octaves 0 to 8 (the song
// format's range), the song's instruments, and the effect letters with hex digits.
import type { TrackerFormat } from '../tracker/tracker-edit';
import { cleanSongEffect } from './song-format';
import { typedSongNote } from './song-edits';
import type { Song } from './song-model';

export function songTrackerFormat(song: Pick<Song, 'instruments'>): TrackerFormat {
  return {
    lowestNote: 12,
    highestNote: 119,
    noteRangeText: 'a song holds C-0 to B-8.',
    highestInstrument: Math.max(1, ...song.instruments.map((instrument) => instrument.id)),
    cleanEffect: cleanSongEffect,
    effectRadix: 16,
    typedNote: typedSongNote,
  };
}
