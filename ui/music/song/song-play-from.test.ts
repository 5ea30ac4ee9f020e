import { describe, expect, it } from 'vitest';
import { createDefaultSong, emptySongRow, songTimeline, type Song } from './song-model';
import { placeAt, songFrom } from './song-play-from';

function twoPatterns(): Song {
  const song = createDefaultSong();
  const rows = (count: number, note: string) => Array.from({ length: count }, (_, row) => {
    const cells = emptySongRow();
    cells[0] = { ...cells[0], note: row === 0 ? note : null };
    return cells;
  });
  return { ...song, patterns: [{ id: 0, name: 'A', rows: rows(8, 'C-4') }, { id: 1, name: 'B', rows: rows(4, 'E-4') }], order: [0, 1, 0] };
}

describe('playing a song from a place', () => {
  it('renders from the row on, then the rest of the order, with each row placed', () => {
    const playback = songFrom(twoPatterns(), { patternId: 0, row: 6 });
    const timeline = songTimeline(playback.song);
    expect(timeline.length).toBe(2 + 4 + 8);
    expect(playback.places.length).toBe(timeline.length);
    expect(playback.places.slice(0, 3)).toEqual([{ patternId: 0, row: 6 }, { patternId: 0, row: 7 }, { patternId: 1, row: 0 }]);
    expect(timeline[2][0].note).toBe('E-4');
    expect(placeAt(playback, 0.25, 0.12)).toEqual({ patternId: 1, row: 0 });
    expect(placeAt(playback, 99, 0.12)).toBeNull();
  });

  it('the whole song places every row of the order', () => {
    const playback = songFrom(twoPatterns());
    expect(playback.places.length).toBe(20);
    expect(playback.places[8]).toEqual({ patternId: 1, row: 0 });
  });
});
