import { describe, expect, it } from 'vitest';
import { createDefaultSong } from '../song/song-model';
import { commentName, eventSummary, noteNumber, portableNote, sustainLevel, tableBlock } from './player-common';

describe('note numbers and names', () => {
  it.each<[string | null, number | null, string]>([
    ['C-4', 60, 'NOTE_C4'],
    ['F#3', 54, 'NOTE_FS3'],
    ['e#4', 65, 'NOTE_F4'],
    ['B-8', 119, 'NOTE_B6'],
    ['C-0', 12, 'NOTE_C2'],
    ['C-9', null, 'NOTE_C4'],
    ['H-4', null, 'NOTE_C4'],
    ['OFF', null, 'NOTE_C4'],
    [null, null, 'NOTE_C4'],
  ])('%s is MIDI %s and %s', (note, midi, name) => {
    expect(noteNumber(note)).toBe(midi);
    expect(portableNote(note)).toBe(name);
  });
});

describe('levels', () => {
  it.each([
    [0.5, 15, 8],
    [0.5, 64, 32],
    [1.4, 15, 15],
    [-1, 64, 0],
    [Number.NaN, 15, 0],
  ])('sustain %s of %s is %s', (sustain, top, level) => {
    expect(sustainLevel({ ...createDefaultSong().instruments[0], sustain }, top)).toBe(level);
  });
});

describe('table blocks', () => {
  it('breaks values into lines of 12, or of 10 when asked, with commas between lines', () => {
    const values = Array.from({ length: 13 }, (_, index) => index);
    expect(tableBlock('T', 'U8', values)).toEqual(['CONST T(12) AS U8 =', '    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,', '    12']);
    expect(tableBlock('T', 'U8', values, 10)).toEqual(['CONST T(12) AS U8 =', '    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,', '    10, 11, 12']);
  });

  it('writes an empty table as one zero, and sizes by the given count', () => {
    expect(tableBlock('T', 'U16', [])).toEqual(['CONST T(0) AS U16 =', '    0']);
    expect(tableBlock('T', 'U16', [], 12, 3)).toEqual(['CONST T(2) AS U16 =', '    0']);
  });
});

describe('summary and name', () => {
  it('lists 24 events and marks the rest', () => {
    const events = Array.from({ length: 25 }, (_, row) => ({ row, voice: row % 2, note: 'NOTE_C4', rest: row === 1 }));
    const summary = eventSummary(events);
    expect(summary.startsWith("' what the player does, as row:voice=note: 0:0=NOTE_C4 1:1=OFF 2:0=NOTE_C4")).toBe(true);
    expect(summary.endsWith('23:1=NOTE_C4 ...')).toBe(true);
    expect(eventSummary(events.slice(0, 24)).endsWith('23:1=NOTE_C4')).toBe(true);
    expect(eventSummary([])).toBe("' this song has no note events, so the player has nothing to play");
  });

  it('strips line breaks from the song name', () => {
    expect(commentName({ ...createDefaultSong(), name: 'Tune\nPROC X\r\u2028' })).toBe('TunePROC X');
  });
});
