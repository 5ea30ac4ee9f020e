import { describe, expect, it } from 'vitest';
import { FAMI_RELEASE, famiNoteToMidi, patternKey, sequenceKey } from './famitracker-song';
import { famiWords, parseFamiTrackerText } from './famitracker-text';

const EXPORT = `# FamiTracker text export 0.4.2

TITLE           "Castle ""Theme"""
AUTHOR          "Someone"
EXPANSION       0

MACRO       0   0  -1  -1   0 : 15 12 8
MACRO       4   1  -1  -1   0 : 2
INST2A03   0     0  -1  -1  -1   1 "Lead pulse"
INST2A03   1    -1  -1  -1  -1  -1
INSTVRC6   2    -1  -1  -1  -1 "Saw"
DPCMDEF   0   32 "kick"

TRACK  32   6 150 "Stage one"
COLUMNS : 1 1 1 1 1

ORDER 00 : 00 00 00 00 00
ORDER 01 : 01 00 00 00 00

PATTERN 00
ROW 00 : C-4 00 F ... : Eb3 01 . 401 : F#2 .. . ... : 3-# 00 8 ... : ... .. . ...
ROW 01 : --- .. . ... : === .. . ... : ... .. . ... : ... .. . ... : ... .. . ...

PATTERN 01
ROW 00 : A+4 00 . ... : ... .. . ... : ... .. . ... : ... .. . ... : ... .. . ...

TRACK  64   3 120 "Bonus"
COLUMNS : 1 1 1 1 1
ORDER 00 : 05 05 05 05 05
PATTERN 05
ROW 00 : C-1 00 F ... : ... .. . ... : ... .. . ... : ... .. . ... : ... .. . ...
`;

describe('FamiTracker text export', () => {
  it('splits words with quoted words kept whole', () => {
    expect(famiWords('TITLE  "Castle ""Theme"""  x')).toEqual(['TITLE', 'Castle "Theme"', 'x']);
  });

  it.each([
    ['C-4', 60],
    ['C#4', 61],
    ['C+4', 61],
    ['Eb3', 51],
    ['Ef3', 51],
    ['B.0', 23],
    ['H-4', null],
  ])('reads the note %s as %s', (text, midi) => {
    expect(famiNoteToMidi(text)).toBe(midi);
  });

  it('reads the first track, its instruments, sequences, order and cells', () => {
    const song = parseFamiTrackerText(EXPORT);
    expect(song).toMatchObject({ title: 'Castle "Theme"', author: 'Someone', trackName: 'Stage one', rowsPerPattern: 32, speed: 6, tempo: 150, channelCount: 5 });
    expect(song.instruments).toEqual([
      { index: 0, name: 'Lead pulse', sequences: [0, -1, -1, -1, 1] },
      { index: 1, name: 'Instrument 1', sequences: [-1, -1, -1, -1, -1] },
    ]);
    expect(song.sequences.get(sequenceKey(0, 0))).toEqual([15, 12, 8]);
    expect(song.frames).toEqual([[0, 0, 0, 0, 0], [1, 0, 0, 0, 0]]);
    const row0 = (channel: number) => song.patterns.get(patternKey(channel, 0))!.get(0)!;
    expect(row0(0)).toEqual({ note: 'C-4', instrument: 0, volume: 15, effects: [] });
    expect(row0(1)).toEqual({ note: 'D#3', instrument: 1, volume: null, effects: ['401'] });
    expect(row0(2).note).toBe('F#2');
    expect(row0(3)).toMatchObject({ note: 'C-5', volume: 8 });
    expect(song.patterns.get(patternKey(0, 0))!.get(1)!.note).toBe('OFF');
    expect(song.patterns.get(patternKey(1, 0))!.get(1)!.note).toBe(FAMI_RELEASE);
    expect(song.patterns.get(patternKey(0, 1))!.get(0)!.note).toBe('A#4');
    expect(song.patterns.has(patternKey(0, 5))).toBe(false);
    expect(song.warnings).toEqual([
      'DPCM or expansion-chip data was not imported into the portable four-lane model.',
      'Only the first FamiTracker track was imported.',
    ]);
  });

  it('orders frames by number, however large, without walking the numbers between', () => {
    const song = parseFamiTrackerText('TRACK 64 6 150 ""\nORDER 7FFFFFF0 : 02\nORDER 03 : 01\nPATTERN 00\n');
    expect(song.frames).toEqual([[1], [2]]);
    expect(song.warnings).toEqual([]);
  });

  it('keeps the first 256 frames of a longer order, and says so', () => {
    const orders = Array.from({ length: 300 }, (_, frame) => `ORDER ${frame.toString(16)} : ${(frame % 7).toString(16)}`).join('\n');
    const song = parseFamiTrackerText(`TRACK 64 6 150 ""\n${orders}\nPATTERN 00\n`);
    expect(song.frames).toHaveLength(256);
    expect(song.frames[255]).toEqual([255 % 7]);
    expect(song.warnings).toEqual(['Only the first 256 FamiTracker frames were imported.']);
  });

  it.each([
    ['no track', 'TITLE "x"\nPATTERN 00\n'],
    ['no pattern', 'TRACK 64 6 150 "x"\nORDER 00 : 00\n'],
    ['something else', 'MThd\u0000\u0000'],
  ])('refuses %s', (_name, text) => {
    expect(() => parseFamiTrackerText(text)).toThrow("This does not contain a readable FamiTracker text export. Use FamiTracker's Export Text command.");
  });
});
