import { describe, expect, it } from 'vitest';
import { readSidTune, writeSidTune } from '../sid/sid-tune-format';
import { midiFile, midiTrack, tempoEvent, variableLength } from './midi-fixture';
import { convertMidiToSidTune } from './midi-to-sid';

const on = (delta: number, channel: number, key: number) => [...variableLength(delta), 0x90 | channel, key, 100];
const off = (delta: number, channel: number, key: number) => [...variableLength(delta), 0x80 | channel, key, 0];

/** One track of notes [channel, key, start sixteenth, length in sixteenths] at 96 ticks a quarter. */
function song(notes: [number, number, number, number][], tempo?: number): Uint8Array {
  const events: { tick: number; bytes: (delta: number) => number[] }[] = [];
  for (const [channel, key, start, length] of notes) {
    events.push({ tick: start * 24, bytes: (delta) => on(delta, channel, key) });
    events.push({ tick: (start + length) * 24, bytes: (delta) => off(delta, channel, key) });
  }
  events.sort((a, b) => a.tick - b.tick);
  let last = 0;
  const body = events.flatMap((event) => {
    const bytes = event.bytes(event.tick - last);
    last = event.tick;
    return bytes;
  });
  return midiFile(0, 96, [midiTrack([...(tempo ? tempoEvent(0, tempo) : []), ...body])]);
}

describe('MIDI to SID tune', () => {
  it.each([
    [[[0, 60, 0, 1], [0, 62, 19, 1]] as [number, number, number, number][], 32],
    [[[0, 60, 0, 1], [0, 62, 2999, 1]] as [number, number, number, number][], 2048],
  ])('lays notes on a grid of 32 to 2048 rows', (notes, rows) => {
    const { tune } = convertMidiToSidTune(song(notes), 'x.mid');
    expect(tune.patterns.reduce((sum, pattern) => sum + pattern.rows.length, 0)).toBe(rows);
    expect(tune.patterns).toHaveLength(Math.ceil(rows / 32));
    expect(tune.patterns[1]?.name ?? tune.patterns[0].name).toMatch(/^MIDI phrase 0[01]$/);
  });

  it.each([
    [47, 0, 1],
    [48, 1, 2],
  ])('puts a single note %s on voice %s+1 with instrument %s', (key, voice, instrumentId) => {
    const { tune } = convertMidiToSidTune(song([[0, key, 0, 1]]), 'x.mid');
    expect(tune.patterns[0].rows[0][voice]).toEqual({ note: voice === 0 ? 'B-2' : 'C-3', instrument: instrumentId, effect: '' });
  });

  it('spreads a chord over the voices and lets a drum take voice 3', () => {
    const { tune } = convertMidiToSidTune(
      song([
        [0, 40, 0, 4], [0, 52, 0, 4], [0, 55, 0, 4], [0, 64, 0, 4],
        [0, 50, 4, 4], [0, 70, 4, 4], [0, 60, 4, 4], [9, 36, 4, 1],
      ]),
      'tunes/Fanfare.MIDI',
    );
    const [first, , , , second] = tune.patterns[0].rows;
    expect(first.map((cell) => [cell.note, cell.instrument])).toEqual([['E-2', 1], ['E-4', 2], ['E-3', 3]]);
    expect(second.map((cell) => [cell.note, cell.instrument])).toEqual([['D-3', 1], ['A#4', 2], ['C-3', 4]]);
    expect(tune.patterns[0].rows[2].map((cell) => [cell.note, cell.instrument])).toEqual([[null, 1], [null, 2], [null, 3]]);
    expect(tune.name).toBe('Fanfare');
  });

  it('sets the tune up as the import describes and survives a save and reopen', () => {
    const { tune, warnings } = convertMidiToSidTune(song([[0, 60, 0, 1]], 400_000), 'a.mid');
    expect(tune).toMatchObject({ author: 'Imported from MIDI', bpm: 150, speed: 6, masterVolume: 13, loop: false, model: '6581', clock: 'pal' });
    expect(tune.filter).toEqual({ mode: 'lowpass', cutoff: 1180, resonance: 7 });
    expect(tune.instruments.map((instrument) => instrument.name)).toEqual(['MIDI bass pulse', 'MIDI lead saw', 'MIDI square counter', 'MIDI drum noise']);
    expect(tune.instruments[3]).toMatchObject({ waveform: 'noise', gateTicks: 1, sustain: 0 });
    expect(warnings).toEqual([]);
    expect(readSidTune(writeSidTune(tune))).toEqual(readSidTune(writeSidTune(readSidTune(writeSidTune(tune)))));
    expect(readSidTune(writeSidTune(tune)).patterns[0].rows[0][1].note).toBe('C-4');
  });

  it('clamps a fast tempo to 300 bpm', () => {
    expect(convertMidiToSidTune(song([[0, 60, 0, 1]], 100_000), 'a.mid').tune.bpm).toBe(300);
  });

  it('moves keys below C-0 up by octaves, so they survive a reopen, and says how many', () => {
    const { tune, warnings } = convertMidiToSidTune(song([[0, 5, 0, 1], [0, 3, 1, 1]]), 'a.mid');
    expect(tune.patterns[0].rows[0][0].note).toBe('F-0');
    expect(readSidTune(writeSidTune(tune)).patterns[0].rows[1][0].note).toBe('D#0');
    expect(warnings).toEqual(['2 notes were below C-0, the lowest a tracker cell holds, and moved up by octaves.']);
  });
});

describe('MIDI to SID tune: what the three voices cannot hold', () => {
  it('ends notes at their note-off, says when a drum takes voice 3 and when rows are cut', () => {
    // A four-note chord of two sixteenths with a snare on its row, and a note far past 2,048 rows.
    const { tune, warnings } = convertMidiToSidTune(song([[0, 40, 0, 2], [0, 50, 0, 2], [0, 55, 0, 2], [0, 60, 0, 2], [9, 38, 0, 1], [0, 62, 3000, 1]]), 'x.mid');
    const rows = tune.patterns[0].rows;
    expect(rows.slice(0, 3).map((row) => row.map((cell) => cell.note))).toEqual([
      ['E-2', 'C-4', 'C-3'],
      [null, null, 'OFF'],
      ['OFF', 'OFF', null],
    ]);
    expect(warnings).toEqual([
      "The song holds 2048 rows (64 patterns); 1 note(s) after 256.0 s of the file's 375.1 s were cut.",
      "1 note(s) of chords of more than three notes were dropped: the tune has three voices, which keep each chord's lowest, highest and middle notes.",
      '1 drum hit(s) took voice 3 from a chord\'s middle note on the same row, since the tune has three voices.',
    ]);
  });
});
