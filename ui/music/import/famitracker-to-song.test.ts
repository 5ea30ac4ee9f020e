import { describe, expect, it } from 'vitest';
import { readSong, writeSong } from '../song/song-format';
import { songRenderJob } from '../song/song-render';
import { buildFtm } from './famitracker-fixture';
import { convertFamiTrackerModule, convertFamiTrackerText, famiTrackerImportStatus } from './famitracker-to-song';

/** A text export: cells on all four 2A03 lanes plus DPCM, two frames of 40 rows. */
function textExport(options: { track?: string; extra?: string; instruments?: boolean; order?: boolean } = {}): string {
  const instruments =
    options.instruments === false
      ? ''
      : `MACRO 0 0 -1 -1 0 : 15 12 8
MACRO 1 0 -1 -1 0 : 0 -30 7 1 2 3 4 5 6 7
MACRO 2 0 -1 -1 0 : 0 12 -6
MACRO 4 0 -1 -1 0 : 1
INST2A03 0 0 0 0 -1 0 "Lead"
INST2A03 1 -1 -1 -1 -1 -1 "Bass"
`;
  return `TITLE "Castle"
AUTHOR "Someone"
${instruments}
${options.track ?? 'TRACK 40 6 150 "Stage one"'}
COLUMNS : 1 1 1 1 1
${options.order === false ? '' : 'ORDER 00 : 00 00 00 00 00\nORDER 01 : 01 00 00 00 00'}
PATTERN 00
ROW 00 : C-4 00 F 001 : C-2 01 . 1A0 : E-3 .. . 3FF : 3-# 00 4 ... : ... .. . ...
ROW 01 : ... .. 9 402 : --- .. . 2AB : ... .. . V03 : ... .. . B01 : ... .. . ...
ROW 02 : D-4 .. . F06 : D-2 .. 5 ... : ... .. . F01 : ... .. . Z40 : ... .. . ...
PATTERN 01
ROW 1B : G-4 01 . ... : ... .. . ... : ... .. . ... : ... .. . ... : ... .. . ...
${options.extra ?? ''}`;
}

describe('FamiTracker song to Music Workshop song', () => {
  it('lays the channels on the four lanes with per-waveform and per-volume instruments', () => {
    const { song, warnings } = convertFamiTrackerText(textExport(), 'songs/castle.txt');
    expect(song.instruments.map((instrument) => instrument.name)).toEqual([
      'Lead · pulse', 'Lead · triangle', 'Lead · noise',
      'Bass · pulse', 'Bass · triangle', 'Bass · noise',
      'Lead · pulse', 'Lead · noise', 'Bass · pulse',
    ]);
    const [leadPulse, , , bassPulse, , , loudLead, quietNoise, quietBassPulse] = song.instruments;
    expect(leadPulse).toMatchObject({ waveform: 'pulse', duty: 0.25, noiseMode: 'white', sustain: 1, arpeggio: [0, -24, 7, 1, 2, 3, 4, 5], vibratoDepth: 0.12, vibratoSpeed: 6 });
    expect(bassPulse).toMatchObject({ duty: 0.5, sustain: 0.8, arpeggio: [0], vibratoDepth: 0 });
    expect(loudLead.sustain).toBe(1);
    expect(quietNoise).toMatchObject({ waveform: 'noise', sustain: 4 / 15 });
    expect(quietBassPulse).toMatchObject({ waveform: 'pulse', sustain: 5 / 15 });

    // Two frames of 40 rows: 80 rows in three 32-row phrases, the last padded.
    expect(song.patterns.map((pattern) => [pattern.name, pattern.rows.length])).toEqual([
      ['FamiTracker phrase 00', 32], ['FamiTracker phrase 01', 32], ['FamiTracker phrase 02', 32],
    ]);
    expect(song.order).toEqual([0, 1, 2]);
    const row = (index: number) => song.patterns[Math.floor(index / 32)].rows[index % 32].map((cell) => [cell.note, cell.instrument, cell.effect]);
    // The pulse lanes sound an octave above the triangle for the same FamiTracker note.
    expect(row(0)).toEqual([['C-5', 7, 'A01'], ['C-3', 4, 'UA0'], ['E-3', 2, 'UFF'], ['C-5', 8, '']]);
    expect(row(1)).toEqual([[null, 1, 'V02'], ['OFF', 4, 'DAB'], [null, 2, 'W03'], [null, 3, '']]);
    expect(row(2)).toEqual([['D-5', 1, ''], ['D-3', 9, ''], [null, 2, ''], [null, 3, '']]);
    expect(row(40 + 27)[0]).toEqual(['G-5', 4, '']);
    expect(row(79)[0].slice(0, 1)).toEqual([null]);

    expect(song).toMatchObject({ name: 'Stage one', author: 'Someone', bpm: 150, speed: 6, loop: true });
    expect(warnings).toEqual([
      'The FamiTracker DPCM channel was ignored because Music Workshop currently has four portable lanes.',
      "FamiTracker volume envelopes were reduced to each instrument's starting level.",
      'FamiTracker pitch envelopes were approximated as vibrato.',
      'FamiTracker portamento was approximated as a pitch slide.',
      'FamiTracker effect F was not reproduced in the portable tracker (2 cells).',
      'FamiTracker effect Z was not reproduced in the portable tracker (1 cell).',
      // Pattern 00's B01 plays in both frames.
      '2 FamiTracker frame jump(s) (Bxx) were not followed; the song plays its frames in order and loops at the end.',
    ]);
    expect(readSong(writeSong(song))).toEqual(song);
  });

  it.each([
    ['TRACK 40 20 150 "x"', { speed: 16, bpm: 150 }, "FamiTracker speed 20 was clamped to Music Workshop's maximum of 16."],
    ['TRACK 40 6 400 "x"', { speed: 6, bpm: 300 }, "FamiTracker tempo 400 was clamped to Music Workshop's 30–300 BPM range."],
    ['TRACK 40 6 12 "x"', { speed: 6, bpm: 30 }, "FamiTracker tempo 12 was clamped to Music Workshop's 30–300 BPM range."],
    ['TRACK 40 0 0 "x"', { speed: 6, bpm: 125 }, null],
  ])('%s gives %o', (track, expected, warning) => {
    const { song, warnings } = convertFamiTrackerText(textExport({ track }), 'a.txt');
    expect(song).toMatchObject(expected);
    expect(warnings.filter((line) => /speed|tempo/.test(line))).toEqual(warning ? [warning] : []);
  });

  it('names the song by track, then title, then file name', () => {
    expect(convertFamiTrackerText(textExport({ track: 'TRACK 40 6 150 ""' }), 'a.txt').song.name).toBe('Castle');
    const untitled = textExport({ track: 'TRACK 40 6 150 ""' }).replace('TITLE "Castle"', '').replace('AUTHOR "Someone"', '');
    expect(convertFamiTrackerText(untitled, 'music/Dungeon.TXT').song).toMatchObject({ name: 'Dungeon', author: 'Imported from FamiTracker' });
    expect(convertFamiTrackerText(untitled, '.txt').song.name).toBe('FamiTracker import');
  });

  it('stands one instrument in for none, and plays every pattern in turn without an order', () => {
    const { song } = convertFamiTrackerText(textExport({ instruments: false, order: false }), 'a.txt');
    expect(song.instruments.slice(0, 3).map((instrument) => instrument.name)).toEqual(['Imported instrument · pulse', 'Imported instrument · triangle', 'Imported instrument · noise']);
    // Patterns 00 and 01 in turn on every lane: 80 rows, pattern 01's row 27 at row 67.
    expect(song.patterns).toHaveLength(3);
    expect(song.patterns[2].rows[40 + 27 - 64][0].note).toBe('G-5');
  });

  it('imports the first of two TRACKs and warns once, in the status line', () => {
    const result = convertFamiTrackerText(textExport({ extra: 'TRACK 64 3 120 "Bonus"\nPATTERN 00\nROW 00 : C-1 00 . ... : ... .. . ... : ... .. . ... : ... .. . ... : ... .. . ...\nTRACK 64 3 120 "More"\n' }), 'castle.txt');
    expect(result.song.patterns).toHaveLength(3);
    expect(result.warnings.filter((line) => line === 'Only the first FamiTracker track was imported.')).toHaveLength(1);
    expect(famiTrackerImportStatus('castle.txt', result)).toBe(`Converted castle.txt into a new 3-pattern song · ${result.warnings.join(' ')}`);
  });

  it('warns about expansion chips and writes a plain status line without warnings', () => {
    const expansion = convertFamiTrackerText(textExport().replace('AUTHOR', 'EXPANSION 1\nAUTHOR'), 'a.txt');
    expect(expansion.warnings).toContain('Expansion-chip channels were ignored; only the native 2A03 pulse, triangle, and noise lanes were imported.');
    const plain = convertFamiTrackerModule(
      buildFtm({ channels: 4, instruments: [{ index: 0, name: 'Solo' }], cells: [{ channel: 0, pattern: 0, row: 0, note: 1, octave: 4, instrument: 0 }] }),
      'solo.ftm',
    );
    expect(plain.warnings).toEqual([]);
    expect(famiTrackerImportStatus('solo.ftm', plain)).toBe('Converted solo.ftm into a new 2-pattern song');
  });

  it('converts a module like the same song exported as text', () => {
    const bytes = buildFtm({
      title: 'Castle',
      author: 'Someone',
      trackNames: ['Stage one'],
      rows: 40,
      tempo: 150,
      instruments: [
        { index: 0, name: 'Lead', sequences: [0, 0, 0, -1, 0] },
        { index: 1, name: 'Bass' },
      ],
      sequences: [
        { index: 0, type: 0, values: [15, 12, 8] },
        { index: 0, type: 1, values: [0, -30, 7, 1, 2, 3, 4, 5, 6, 7] },
        { index: 0, type: 2, values: [0, 12, -6] },
        { index: 0, type: 4, values: [1] },
      ],
      frames: [[0, 0, 0, 0, 0], [1, 0, 0, 0, 0]],
      cells: [
        { channel: 0, pattern: 0, row: 0, note: 1, octave: 4, instrument: 0, volume: 15, effects: [[10, 1]] },
        { channel: 1, pattern: 0, row: 0, note: 1, octave: 2, instrument: 1, effects: [[16, 0xa0]] },
        { channel: 2, pattern: 0, row: 0, note: 5, octave: 3, effects: [[6, 0xff]] },
        { channel: 3, pattern: 0, row: 0, note: 4, octave: 0, instrument: 0, volume: 4 },
        { channel: 0, pattern: 0, row: 1, note: 0, octave: 0, volume: 9, effects: [[11, 2]] },
        { channel: 1, pattern: 0, row: 1, note: 14, octave: 0, effects: [[17, 0xab]] },
        { channel: 2, pattern: 0, row: 1, note: 0, octave: 0, effects: [[18, 3]] },
        { channel: 3, pattern: 0, row: 1, note: 0, octave: 0, effects: [[2, 1]] },
        { channel: 0, pattern: 0, row: 2, note: 3, octave: 4, effects: [[1, 6]] },
        { channel: 1, pattern: 0, row: 2, note: 3, octave: 2, volume: 5 },
        { channel: 2, pattern: 0, row: 2, note: 0, octave: 0, effects: [[1, 1]] },
        { channel: 3, pattern: 0, row: 2, note: 0, octave: 0, effects: [[15, 0x40]] },
        { channel: 0, pattern: 1, row: 27, note: 8, octave: 4, instrument: 1 },
      ],
    });
    const fromModule = convertFamiTrackerModule(bytes, 'castle.ftm');
    const fromText = convertFamiTrackerText(textExport(), 'castle.txt');
    expect(fromModule.song).toEqual(fromText.song);
    expect(fromModule.warnings).toEqual(fromText.warnings);
  });

  it.each([
    ['text', () => convertFamiTrackerText('hello', 'a.txt'), "This does not contain a readable FamiTracker text export. Use FamiTracker's Export Text command."],
    ['module', () => convertFamiTrackerModule(new Uint8Array([1, 2, 3]), 'a.ftm'), "This is not a FamiTracker module: it does not begin with FamiTracker's signature. In FamiTracker, use File → Export Text and import that instead."],
  ])('passes the %s reader errors on', (_kind, convert, message) => {
    expect(convert).toThrow(message);
  });
});

/** The frequency of a rendered stretch, by its upward zero crossings (linear between samples). */
function measuredFrequency(samples: Float32Array, rate: number, from: number, to: number): number {
  const crossings: number[] = [];
  for (let n = Math.round(from * rate); n < Math.round(to * rate); n++) {
    if (samples[n - 1] < 0 && samples[n] >= 0) crossings.push(n - 1 + samples[n - 1] / (samples[n - 1] - samples[n]));
  }
  return ((crossings.length - 1) * rate) / (crossings[crossings.length - 1] - crossings[0]);
}

/** A one-track export with the given ROW lines on five columns, after the given header lines. */
function smallExport(rows: string[], header = ''): string {
  return `${header}
TRACK 8 6 150 "t"
COLUMNS : 1 1 1 1 1
ORDER 00 : 00 00 00 00 00
PATTERN 00
${rows.map((row, index) => `ROW ${index.toString(16).padStart(2, '0').toUpperCase()} : ${row}`).join('\n')}
`;
}

const EMPTY = '... .. . ...';

describe('FamiTracker pitch and the cells a song can keep', () => {
  it('plays A-3 at 440 Hz on a pulse channel and 220 Hz on the triangle, within 5 cents', () => {
    const silent = `${EMPTY} : ${EMPTY} : ${EMPTY} : ${EMPTY} : ${EMPTY}`;
    const { song } = convertFamiTrackerText(smallExport([`A-3 00 . ... : ${EMPTY} : ${EMPTY} : ${EMPTY} : ${EMPTY}`, silent, silent, silent, `${EMPTY} : ${EMPTY} : A-3 00 . ... : ${EMPTY} : ${EMPTY}`]), 'a.txt');
    const job = songRenderJob(song);
    while (!job.step());
    const row = 2.5 / song.bpm * song.speed;
    const cents = (hz: number, target: number) => Math.abs(1200 * Math.log2(hz / target));
    expect(cents(measuredFrequency(job.samples, job.rate, 0.01, row * 0.5), 440)).toBeLessThan(5);
    expect(cents(measuredFrequency(job.samples, job.rate, 4 * row + 0.01, 4.5 * row), 220)).toBeLessThan(5);
  });

  it('keeps only what a saved song holds, and names the rest with its count', () => {
    const text = smallExport(
      [
        `C-3 00 . 0.4 : C-3 00 . 00+ : ${EMPTY} : ${EMPTY} : ${EMPTY}`,
        `=== .. . ... : C-3 01 . 401 : ${EMPTY} : ${EMPTY} : ${EMPTY}`,
        `=== .. . ... : ${EMPTY} : ${EMPTY} : ${EMPTY} : C-3 00 . D00`,
        `C-3 .. . ... : ${EMPTY} : ${EMPTY} : ${EMPTY} : ${EMPTY}`,
      ],
      // Lower-case keywords, a fixed arpeggio on instrument 0 and a relative one on instrument 1.
      'macro 1 0 -1 -1 1 : 60 64\nMACRO 1 1 -1 -1 2 : 0 4 3\ninst2a03 0 -1 0 -1 -1 -1 "Fixed"\nINST2A03 1 -1 1 -1 -1 -1 "Relative"',
    );
    const { song, warnings } = convertFamiTrackerText(text, 'a.txt');
    // The DPCM column's D00 ends the frame after row 2: three rows, then padding.
    const cells = song.patterns[0].rows.slice(0, 4).map((row) => [row[0].note, row[0].effect, row[1].note, row[1].effect]);
    expect(cells).toEqual([
      ['C-4', '', 'C-4', ''],
      ['OFF', '', 'C-4', 'V01'],
      ['OFF', '', null, ''],
      [null, '', null, ''],
    ]);
    const byName = (name: string) => song.instruments.find((instrument) => instrument.name === name)!;
    expect(byName('Fixed · pulse').arpeggio).toEqual([0]);
    expect(byName('Relative · pulse').arpeggio).toEqual([0, 4, 7]);
    expect(warnings).toEqual(expect.arrayContaining([
      '2 FamiTracker note release(s) (===) became note offs (OFF), since a cell has no release of its own.',
      '2 FamiTracker effect(s) whose parameter is not two hexadecimal digits (0.4, 00+) were dropped, since a song cell can only keep hexadecimal parameters.',
      "1 FamiTracker fixed arpeggio sequence(s) play absolute notes, which an instrument's arpeggio offsets cannot hold; those instruments play their notes without them.",
      '1 FamiTracker pattern break(s) (Dxx) end their frame at that row, as FamiTracker plays them.',
      '1 DPCM note(s) were left out with that channel.',
    ]));
    // What is shown is what a save and a reopen give.
    expect(readSong(writeSong(song))).toEqual(song);
  });

  it.each([4, 6])('reads the arpeggio settings of a module whose SEQUENCES block is version %s', (version) => {
    const { song, warnings } = convertFamiTrackerModule(
      buildFtm({
        versions: { SEQUENCES: version },
        instruments: [{ index: 0, name: 'Fixed', sequences: [-1, 0, -1, -1, -1] }, { index: 1, name: 'Relative', sequences: [-1, 1, -1, -1, -1] }],
        sequences: [{ index: 0, type: 1, values: [60, 64], setting: 1 }, { index: 1, type: 1, values: [0, 4, 3], setting: 2 }],
        cells: [{ channel: 0, pattern: 0, row: 0, note: 1, octave: 3, instrument: 0 }, { channel: 1, pattern: 0, row: 0, note: 1, octave: 3, instrument: 1 }],
      }),
      'a.ftm',
    );
    expect(song.instruments.find((instrument) => instrument.name === 'Fixed · pulse')!.arpeggio).toEqual([0]);
    expect(song.instruments.find((instrument) => instrument.name === 'Relative · pulse')!.arpeggio).toEqual([0, 4, 7]);
    expect(warnings.some((warning) => warning.includes('fixed arpeggio'))).toBe(true);
  });
});

describe('a FamiTracker file without rows', () => {
  it('comes in with the one empty pattern a new song has, says so, and saves and reopens unchanged', () => {
    const text = ['# FamiTracker text export 0.4.2', '', 'TITLE "Empty"', '', 'TRACK  32   6 150 "Stage one"', 'COLUMNS : 1 1 1 1 1', '', 'PATTERN 00', ''].join('\n');
    const { song, warnings } = convertFamiTrackerText(text, 'empty.txt');
    expect(song.patterns.length).toBe(1);
    expect(song.order).toEqual([song.patterns[0].id]);
    expect(warnings).toContain('The file holds no pattern rows to play, so the song starts with one empty pattern.');
    expect(writeSong(readSong(writeSong(song)))).toBe(writeSong(song));
  });
});
