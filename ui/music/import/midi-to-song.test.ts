import { describe, expect, it } from 'vitest';
import { readSong, writeSong } from '../song/song-format';
import { midiFile, midiTrack, tempoEvent, variableLength } from './midi-fixture';
import { convertMidiToSong } from './midi-to-song';

const on = (delta: number, channel: number, key: number) => [...variableLength(delta), 0x90 | channel, key, 100];
const off = (delta: number, channel: number, key: number) => [...variableLength(delta), 0x80 | channel, key, 0];

/** Notes that all start on tick 0 and last a quarter note. */
function chord(keys: [channel: number, key: number][], tempo = 500_000): Uint8Array {
  const events = [...tempoEvent(0, tempo), ...keys.flatMap(([channel, key]) => on(0, channel, key))];
  keys.forEach(([channel, key], i) => events.push(...off(i === 0 ? 96 : 0, channel, key)));
  return midiFile(0, 96, [midiTrack(events)]);
}

describe('MIDI to Music Workshop song', () => {
  it.each([
    [59, 1, 1, 'B-3'],
    [60, 0, 2, 'C-4'],
    [20, 1, 1, 'C-2'],
    [110, 0, 2, 'B-6'],
  ])('puts a single note %s on lane %s+1 with instrument %s', (key, lane, instrument, note) => {
    const song = convertMidiToSong(chord([[0, key]]), 'a.mid').song;
    expect(song.patterns[0].rows[0][lane]).toEqual({ note, instrument, effect: '' });
  });

  it('spreads a chord: lowest to lane 2, highest to lane 1, middle to lane 3, drums to lane 4', () => {
    const song = convertMidiToSong(chord([[0, 48], [0, 55], [0, 64], [0, 72], [9, 38]]), 'songs/Groove.midi').song;
    expect(song.patterns[0].rows[0].map((cell) => [cell.note, cell.instrument])).toEqual([['C-5', 2], ['C-3', 1], ['G-3', 3], ['C-5', 4]]);
    expect(song).toMatchObject({ name: 'Groove', author: 'Imported from MIDI', bpm: 120, loop: false, order: [0] });
    expect(song.patterns[0].name).toBe('MIDI phrase 00');
    expect(readSong(writeSong(song))).toEqual(song);
  });

  it('converts a file with more notes than a function call takes arguments, cut to 2048 rows', () => {
    const events: number[] = [];
    for (let note = 0; note < 150_000; note++) events.push(0, ...(note === 0 ? [0x90] : []), 60 + (note % 12), 90, 24, 60 + (note % 12), 0);
    const song = convertMidiToSong(midiFile(1, 96, [midiTrack(tempoEvent(0, 500_000)), midiTrack(events)]), 'long.mid').song;
    expect(song.patterns).toHaveLength(64);
    expect(song.patterns[63].rows[31][0].note).toBe('G-4'); // note 2047: key 60 + 2047 mod 12
  });

  it('clamps the tempo to 300 bpm', () => {
    expect(convertMidiToSong(chord([[0, 60]], 100_000), 'a.mid').song.bpm).toBe(300);
  });
});

describe('MIDI to Music Workshop song: timing and what the lanes cannot hold', () => {
  const track = (events: number[]) => midiFile(0, 96, [midiTrack([...tempoEvent(0, 500_000), ...events])]);

  it('keeps a run of thirty-seconds a run, on 8 rows per beat', () => {
    const events: number[] = [];
    for (let i = 0; i < 8; i++) events.push(...on(0, 0, 72 + i), ...off(12, 0, 72 + i));
    const { song, warnings } = convertMidiToSong(track(events), 'run.mid');
    expect(song).toMatchObject({ speed: 3, rowsPerBeat: 8, bpm: 120 });
    expect(song.patterns[0].rows.slice(0, 8).map((row) => row[0].note)).toEqual(['C-5', 'C#5', 'D-5', 'D#5', 'E-5', 'F-5', 'F#5', 'G-5']);
    expect(warnings).toEqual(['Notes closer together than a sixteenth were kept apart on 8 rows per beat (speed 3).']);
    expect(readSong(writeSong(song))).toEqual(song);
  });

  it('keeps drums that send no note-off as hits, and names notes that fell on one row', () => {
    // Eight kicks with no note-off, an eighth apart; two notes a hundred-and-twenty-eighth apart.
    const kicks = Array.from({ length: 8 }, (_, i) => on(i === 0 ? 0 : 48, 9, 36)).flat();
    const { song, warnings } = convertMidiToSong(track([...kicks, ...on(0, 0, 64), ...on(3, 0, 67), ...off(93, 0, 64), ...off(0, 0, 67)]), 'drums.mid');
    const drums = song.patterns[0].rows.map((row) => row[3].note);
    expect(drums.filter((note) => note === 'C-5')).toHaveLength(8);
    expect(drums.slice(0, 3)).toEqual(['C-5', 'OFF', 'C-5']);
    expect(warnings).toEqual(expect.arrayContaining([
      '8 note(s) had no note-off: drum hits stay hits, and other notes are held to the next note on their key or the end of their track.',
      '1 note(s) fell on one row with an earlier note less than a row before them, and play together with it.',
    ]));
  });
});
