// Playing a song from a place: the pattern's first place in the order from the given row,
// then the rest of the order, with the pattern and row each rendered row came from, so the
// grid can show (and follow) the row that plays.
import type { Song } from './song-model';

export interface SongPlace {
  patternId: number;
  row: number;
}

export interface SongPlayback {
  song: Song;
  places: SongPlace[];
}

function placesOf(song: Song, order: readonly number[], first?: SongPlace): SongPlace[] {
  const byId = new Map(song.patterns.map((pattern) => [pattern.id, pattern]));
  return order.flatMap((id, position) => {
    const rows = byId.get(id)?.rows.length ?? 0;
    const from = position === 0 && first ? first.row : 0;
    return Array.from({ length: Math.max(0, rows - from) }, (_, at) => ({ patternId: id, row: from + at }));
  });
}

/** The whole song, or the song from a row of a pattern on. */
export function songFrom(song: Song, from?: SongPlace): SongPlayback {
  if (!from) return { song, places: placesOf(song, song.order) };
  const pattern = song.patterns.find((item) => item.id === from.patternId);
  if (!pattern) return { song, places: placesOf(song, song.order) };
  const position = song.order.indexOf(from.patternId);
  const rest = position < 0 ? [] : song.order.slice(position + 1);
  const startId = Math.max(...song.patterns.map((item) => item.id)) + 1;
  const start = { ...pattern, id: startId, rows: pattern.rows.slice(from.row) };
  const played: Song = { ...song, patterns: [...song.patterns, start], order: [startId, ...rest] };
  const places = placesOf(song, [from.patternId, ...rest], from);
  return { song: played, places };
}

/** The place that plays at a time into the playback, or null past its end. */
export function placeAt(playback: SongPlayback, seconds: number, rowSeconds: number): SongPlace | null {
  const index = Math.floor(seconds / rowSeconds);
  return index >= 0 && index < playback.places.length ? playback.places[index] : null;
}
