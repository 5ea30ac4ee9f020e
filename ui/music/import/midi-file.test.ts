import { describe, expect, it } from 'vitest';
import { midiFile, midiTrack, tempoEvent, variableLength } from './midi-fixture';
import { parseMidiFile } from './midi-file';

const on = (delta: number, channel: number, key: number, velocity = 100) => [...variableLength(delta), 0x90 | channel, key, velocity];
const off = (delta: number, channel: number, key: number) => [...variableLength(delta), 0x80 | channel, key, 0];

describe('Standard MIDI file', () => {
  it('reads the same notes from format 0 with running status and from format 1', () => {
    // Format 0: one track, running status after the first note-on, velocity-0 note-offs.
    const format0 = midiFile(0, 96, [
      midiTrack([...tempoEvent(0, 400_000), ...on(0, 0, 60), 0, 64, 100, 0, 67, 100, ...variableLength(96), 60, 0, 0, 64, 0, 0, 67, 0]),
    ]);
    // Format 1: a tempo track and one track per note.
    const format1 = midiFile(1, 96, [
      midiTrack(tempoEvent(0, 400_000)),
      midiTrack([...on(0, 0, 60), ...off(96, 0, 60)]),
      midiTrack([...on(0, 0, 64), ...off(96, 0, 64)]),
      midiTrack([...on(0, 0, 67), ...off(96, 0, 67)]),
    ]);
    const a = parseMidiFile(format0);
    const b = parseMidiFile(format1);
    expect(a.notes).toEqual(b.notes);
    expect(a.notes.map((note) => [note.key, note.start, note.duration])).toEqual([
      [60, 0, 96],
      [64, 0, 96],
      [67, 0, 96],
    ]);
    expect([a.tempo, a.division, b.format]).toEqual([400_000, 96, 1]);
  });

  it('closes the oldest open note of a key, keeps unreleased ones, reads the tempo map, and skips SysEx, meta and other messages', () => {
    const file = midiFile(0, 96, [
      midiTrack([
        ...on(0, 9, 36),
        ...on(10, 9, 36),
        0x00, 0xf0, 0x03, 0x01, 0x02, 0xf7, // SysEx skipped by its length
        0x00, 0xff, 0x01, 0x02, 0x68, 0x69, // a text meta event
        0x00, 0xc0, 0x05, // program change: one data byte
        0x00, 0xb0, 0x07, 0x64, // controller: two
        ...off(20, 9, 36),
        ...on(0, 0, 50), // never released: held to the next strike of its key
        ...tempoEvent(0, 600_000),
        ...on(40, 0, 50), // never released: held to the track's end
        ...tempoEvent(0, 300_000),
        ...tempoEvent(0, 200_000), // the later of two on one tick wins
        ...off(8, 0, 99), // a note-off for no note, moving the track's end on
      ]),
    ]);
    const midi = parseMidiFile(file);
    expect(midi.notes.map(({ channel, key, start, duration }) => [channel, key, start, duration])).toEqual([
      [9, 36, 0, 30],
      // A percussion note never released is a hit.
      [9, 36, 10, 0],
      [0, 50, 30, 40],
      [0, 50, 70, 8],
    ]);
    expect(midi.unreleased).toBe(3);
    expect(midi.tempo).toBe(500_000);
    expect(midi.tempos).toEqual([{ tick: 0, tempo: 500_000 }, { tick: 30, tempo: 600_000 }, { tick: 70, tempo: 200_000 }]);
  });

  it('gives a note off at its own tick a length of one', () => {
    const midi = parseMidiFile(midiFile(0, 96, [midiTrack([...on(5, 2, 70), ...off(0, 2, 70)])]));
    expect(midi.notes[0]).toMatchObject({ start: 5, duration: 1 });
  });

  it.each([
    ['no header tag', Uint8Array.from([0x52, 0x49, 0x46, 0x46, 0, 0, 0, 6, 0, 0, 0, 1, 0, 96]), 'This is not a Standard MIDI file.'],
    ['format 3', midiFile(3, 96, [midiTrack(on(0, 0, 60))]), 'Only PPQN-based MIDI files are supported.'],
    ['no track', midiFile(0, 96, []), 'Only PPQN-based MIDI files are supported.'],
    ['SMPTE division', midiFile(0, 0xe728, [midiTrack(on(0, 0, 60))]), 'Only PPQN-based MIDI files are supported.'],
    ['a bad track tag', Uint8Array.from([...midiFile(0, 96, []).subarray(0, 10), 0, 1, 0, 96, 0x4d, 0x54, 0x72, 0x58, 0, 0, 0, 0]), 'MIDI track data is malformed.'],
    ['a track cut inside an event', midiFile(0, 96, [[0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 40, 0x00, 0x90, 60]]), 'MIDI track data is malformed.'],
    ['no notes', midiFile(0, 96, [midiTrack(tempoEvent(0, 400_000))]), 'The MIDI file contains no playable notes.'],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => parseMidiFile(bytes)).toThrow(message);
  });
});
