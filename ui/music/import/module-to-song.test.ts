import { describe, expect, it } from 'vitest';
import { base64ToBytes } from '../song/paula';
import { readSong, writeSong } from '../song/song-format';
import { buildModule, type FixtureCell } from './module-fixture';
import { convertModuleToSong, periodNote, songGrid } from './module-to-song';

const NO_SPEED = 'No speed or tempo command was found, so the default 6 / 125 BPM was used.';
const CARRIED =
  "The module's own periods and channel volumes are carried on the notes, so a tune tuned off the standard table and a sliced recording's dynamics both survive.";
const OFF_TABLE =
  "Some notes sit outside the standard period table; the note column names the nearest note, but each one plays at the module's own period.";

const convert = (cells: FixtureCell[][], extra: Parameters<typeof buildModule>[0] = {}) =>
  convertModuleToSong(buildModule({ samples: [{ name: 'lead', data: [1, 2, 3, 4], volume: 40 }], patterns: cells, ...extra }), 'songs/tune.mod');

describe('module to song', () => {
  it('converts samples, cells and channel volumes, and reports in order', () => {
    const { song, report } = convertModuleToSong(
      buildModule({
        title: '',
        signature: '8CHN',
        channels: 8,
        restart: 0,
        samples: [
          { name: 'unused', data: [9, 9] },
          { name: 'bass', data: [1, -2, 3, -4, 5, -6, 7, -8], volume: 48, finetune: -3, loopStart: 6, loopLength: 6 },
          { name: 'empty', data: [] },
          { name: 'snare', data: [10, 20], volume: 32 },
        ],
        order: [0],
        patterns: [
          [
            { row: 0, channel: 0, period: 428, sample: 2 },
            { row: 1, channel: 0, period: 404 },
            { row: 2, channel: 0, period: 381, effect: 0x0c, parameter: 80 },
            { row: 3, channel: 0, period: 360, sample: 2, effect: 0x0c, parameter: 10 },
            { row: 4, channel: 0, effect: 0x0e, parameter: 0xc0 },
            { row: 0, channel: 1, period: 214, sample: 4, effect: 0x01, parameter: 0x1f },
            { row: 1, channel: 1, effect: 0x00, parameter: 0x00 },
            { row: 2, channel: 1, effect: 0x00, parameter: 0x37 },
            { row: 3, channel: 1, effect: 0x04, parameter: 0x44 },
            { row: 4, channel: 1, effect: 0x03, parameter: 0x10 },
            { row: 5, channel: 1, effect: 0x03, parameter: 0x10 },
            { row: 6, channel: 1, effect: 0x0e, parameter: 0xc3 },
            { row: 7, channel: 1, effect: 0x0a, parameter: 0x01 },
            { row: 8, channel: 2, period: 428, sample: 3 },
            // Channel 5 is beyond what the workshop converts.
            { row: 0, channel: 5, period: 428, sample: 1 },
          ],
        ],
      }),
      'music/Funk.MOD',
    );
    expect(song).toMatchObject({ name: 'Funk', author: '', bpm: 125, speed: 6, rowsPerBeat: 4, loop: true, order: [0, 1] });
    expect(song.instruments.map((instrument) => [instrument.id, instrument.name, instrument.sustain, instrument.sample])).toEqual([
      [1, '02 bass', 0.75, 1],
      [2, '03 empty', 1, undefined],
      [3, '04 snare', 0.5, 3],
    ]);
    expect(song.instruments[2].waveform).toBe('pulse');
    expect(song.amigaSamples?.map(({ data, ...rest }) => ({ ...rest, bytes: [...base64ToBytes(data)] }))).toEqual([
      { id: 1, name: 'bass', lengthBytes: 8, loopStartBytes: 6, loopLengthBytes: 2, volume: 48, finetune: -3, bytes: [1, -2, 3, -4, 5, -6, 7, -8] },
      { id: 3, name: 'snare', lengthBytes: 2, loopStartBytes: 0, loopLengthBytes: 2, volume: 32, finetune: 0, bytes: [10, 20] },
    ]);
    const rows = song.patterns[0].rows;
    expect(rows.slice(0, 5).map((row) => row[0])).toEqual([
      { note: 'C-4', instrument: 1, effect: '', period: 428, volume: 48 },
      { note: 'C#4', instrument: 1, effect: '', period: 404, volume: 48 },
      { note: 'D-4', instrument: 1, effect: '', period: 381, volume: 64 },
      { note: 'D#4', instrument: 1, effect: '', period: 360, volume: 10 },
      { note: 'OFF', instrument: 1, effect: '' },
    ]);
    expect(rows.slice(0, 8).map((row) => row[1].effect)).toEqual(['U1F', '', 'A37', 'V44', '', '', '', '']);
    expect(rows[0][1]).toMatchObject({ note: 'C-5', instrument: 3, volume: 32 });
    expect(rows[8][2]).toMatchObject({ note: 'C-4', instrument: 2, volume: 64 });
    expect(report).toEqual([
      'Converted 1 order(s) into 2 pattern(s), 3 instrument(s) and 2 sample(s).',
      "The module's samples are imported (10 bytes), and the exported Amiga player replays them through Paula's DMA.",
      'Only the samples the song actually plays were imported; unused slots were left behind: 01 unused.',
      'The module declares 8 channels; only the first four were converted, because Paula has four voices.',
      '1 note(s) on channels 5 to 8 were left out with them.',
      "The module's restart position (order 0) is not used; the whole song loops instead.",
      NO_SPEED,
      CARRIED,
      'Effects with no equivalent here were dropped: tone portamento (2), volume slide (1), extended command (1)',
    ]);
  });

  it.each([
    ['first half', 10, [11]],
    ['last row of the first half', 31, [32]],
    ['second half', 40, [32, 9]],
  ])('cuts a module pattern at a break in the %s', (_where, row, lengths) => {
    const { song, report } = convert([[{ row, channel: 2, effect: 0x0d }, { row: row + 1, channel: 0, period: 428, sample: 1 }]]);
    expect(song.patterns.map((pattern) => pattern.rows.length)).toEqual(lengths);
    expect(song.patterns.map((pattern) => pattern.name)).toEqual(['Pattern 00a', 'Pattern 00b'].slice(0, lengths.length));
    expect(report).toContain('1 pattern break(s) are honoured: the pattern ends there and the song moves to the next order, as the module asks.');
  });

  it('names the nearest note for an off-table period and keeps the period', () => {
    expect(periodNote(428)).toEqual({ note: 'C-4', exact: true });
    expect(periodNote(430)).toEqual({ note: 'C-4', exact: false });
    // Past the table's ends the periods go on by octaves.
    expect(periodNote(1000)).toEqual({ note: 'A-2', exact: false });
    expect(periodNote(1712)).toEqual({ note: 'C-2', exact: false });
    expect(periodNote(100)).toEqual({ note: 'C#6', exact: false });
    const exact = convert([[{ row: 0, channel: 0, period: 428, sample: 1 }]]);
    expect(exact.report).not.toContain(OFF_TABLE);
    const off = convert([[{ row: 0, channel: 0, period: 430, sample: 1 }]]);
    expect(off.song.patterns[0].rows[0][0]).toMatchObject({ note: 'C-4', period: 430, volume: 40 });
    expect(off.report.slice(-2)).toEqual([CARRIED, OFF_TABLE]);
  });

  it('stores identical patterns once and follows the order table', () => {
    const same = [{ row: 0, channel: 0, period: 428, sample: 1 }];
    const { song, report } = convert([same, same, [{ row: 5, channel: 1, period: 214, sample: 1 }]], { order: [0, 1, 2, 0] });
    expect(song.patterns.map((pattern) => pattern.name)).toEqual(['Pattern 00a', 'Pattern 00b', 'Pattern 02a']);
    expect(song.order).toEqual([0, 1, 0, 1, 2, 1, 0, 1]);
    expect(report[0]).toBe('Converted 4 order(s) into 3 pattern(s), 1 instrument(s) and 1 sample(s).');
  });

  it.each([
    ['a speed', [{ row: 0, channel: 0, effect: 0x0f, parameter: 3 }], { speed: 3, bpm: 125 }, null],
    ['a tempo', [{ row: 0, channel: 0, effect: 0x0f, parameter: 140 }], { speed: 6, bpm: 140 }, null],
    ['a speed above 16', [{ row: 0, channel: 0, effect: 0x0f, parameter: 20 }], { speed: 10, bpm: 125 }, "Module speed 20 is above Music Workshop's maximum of 16; each row spans 2 song rows at speed 10, so the tempo stays the module's."],
    ['F00, then a speed', [{ row: 0, channel: 0, effect: 0x0f, parameter: 0 }, { row: 1, channel: 3, effect: 0x0f, parameter: 4 }], { speed: 4 }, null],
    ['a speed after a break only', [{ row: 0, channel: 0, effect: 0x0d }, { row: 1, channel: 0, effect: 0x0f, parameter: 4 }], { speed: 6, bpm: 125 }, NO_SPEED],
  ])('takes %s from the first F', (_name, cells, expected, line) => {
    const { song, report } = convert([cells]);
    expect(song).toMatchObject(expected);
    if (line) expect(report).toContain(line);
    else expect(report.join(' ')).not.toMatch(/No speed|clamped/);
    // The song file keeps the speed as imported.
    expect(readSong(writeSong(song)).speed).toBe(song.speed);
  });

  it('plays each pattern at the speed set when it plays, placing rows at their time', () => {
    const { song, report } = convert([[{ row: 0, channel: 0, period: 428, sample: 1, effect: 0x0f, parameter: 4 }], [{ row: 0, channel: 0, period: 214, sample: 1, effect: 0x0f, parameter: 2 }]], { order: [1, 0] });
    // Speed 2, then 4: the song runs at 2, and pattern 00's rows each take two song rows.
    expect(song.speed).toBe(2);
    const timeline = song.order.flatMap((id) => song.patterns[id].rows);
    expect(timeline).toHaveLength(64 + 128);
    expect([timeline[0][0].note, timeline[64][0].note, timeline[65][0].note]).toEqual(['C-5', 'C-4', null]);
    expect(report).toContain("The module changes speed or tempo 1 time(s) as it plays; each row is placed at its own time on the song's speed 2 at 125 BPM, so a longer row is followed by empty rows.");
  });

  it.each([
    ['speed 6 throughout', [[6, 125, 100]], 8192, { speed: 6, bpm: 125 }],
    ['mostly 6 with rows of 4', [[6, 125, 100], [4, 125, 10]], 8192, { speed: 3, bpm: 125 }],
    ['mostly 6 with one row of 1, when it fits', [[6, 125, 100], [1, 125, 1]], 8192, { speed: 1, bpm: 125 }],
    ['mostly 6 with one row of 1, when it would not', [[6, 125, 2000], [1, 125, 1]], 8192, { speed: 2, bpm: 125 }],
    ['the tempo that plays longest', [[6, 125, 10], [6, 150, 100]], 8192, { speed: 6, bpm: 150 }],
  ])('picks the song grid for %s', (_name, groups, maxRows, expected) => {
    const rows = groups.flatMap(([ticks, bpm, count]) => Array.from({ length: count }, (_, row) => ({ position: 0, pattern: 0, row, ticks, bpm })));
    expect(songGrid(rows, maxRows)).toEqual(expected);
  });

  it('lays out breaks, jumps and loops as they play, and says where the module loops', () => {
    const note = (row: number, period: number) => ({ row, channel: 0, period, sample: 1 });
    const { song, report } = convert(
      [
        // Order 0: rows 0..3 looped twice more (E60, E62), then a break to row 60 of order 1.
        [note(0, 428), { row: 0, channel: 1, effect: 0x0e, parameter: 0x60 }, { row: 3, channel: 1, effect: 0x0e, parameter: 0x62 }, { row: 4, channel: 1, effect: 0x0d, parameter: 0x60 }],
        // Order 1: rows 60..63, then a jump with a break back to its own row 60, which has played: the song loops there.
        [note(60, 214), { row: 63, channel: 1, effect: 0x0b, parameter: 1 }, { row: 63, channel: 2, effect: 0x0d, parameter: 0x60 }],
      ],
      { order: [0, 1] },
    );
    const timeline = song.order.flatMap((id) => song.patterns[id].rows).map((row) => row[0].note);
    expect(timeline).toEqual(['C-4', null, null, null, 'C-4', null, null, null, 'C-4', null, null, null, null, 'C-5', null, null, null]);
    expect(report).toEqual(expect.arrayContaining([
      '2 pattern break(s) are honoured: the pattern ends there and the song moves to the next order, as the module asks.',
      '1 position jump(s) are followed, as the module asks.',
      '2 pattern loop repeat(s) are written out, each pass in the song.',
      'The module loops back to order 1, row 60; the song plays up to there and then loops from its start.',
    ]));
    expect(report.join(' ')).not.toMatch(/dropped/);
  });

  it('reads stale order slots, "32CH" modules and cut samples, and names what is missing', () => {
    // Slot 5, past the song's length of 1, names pattern 9, which the file does not hold.
    const bytes = buildModule({ signature: '32CH', channels: 32, samples: [{ name: 'lead', data: [1, 2, 3, 4, 5, 6, 7, 8] }], order: [0], patterns: [[{ row: 0, channel: 0, period: 428, sample: 1 }]] });
    bytes[952 + 5] = 9;
    const { song, report } = convertModuleToSong(bytes.subarray(0, bytes.length - 6), 'songs/mod.intro');
    expect(song.name).toBe('test module');
    expect(song.amigaSamples?.[0].lengthBytes).toBe(2);
    expect(report).toContain('The file ends before all its sample data: 1 sample(s) are cut short: 01 lead (6 of 8 bytes).');
    expect(report.join(' ')).not.toMatch(/unused slots/);
    expect(convertModuleToSong(buildModule({ title: '' }), 'music/mod.intro').song.name).toBe('intro');
  });

  it('falls back to one instrument when no sample is played, and names the song from the title', () => {
    const { song, report } = convertModuleToSong(buildModule({ title: 'Title\u0001', patterns: [[{ row: 0, channel: 0, period: 428 }]] }), 'x.mod');
    expect(song.name).toBe('Title');
    expect(song.instruments.map((instrument) => instrument.name)).toEqual(['01 Module']);
    expect(song.amigaSamples).toBeUndefined();
    expect(report.at(-1)).toBe("The module names no samples, so its notes play the editor's default patch.");
    expect(convertModuleToSong(buildModule({ title: '' }), '.mod').song.name).toBe('MOD import');
  });

  it('warns about sample data beyond half of the chip RAM', () => {
    const big = Array.from({ length: 100_000 }, (_, i) => i % 100);
    const { report } = convert([[1, 2, 3].map((sample) => ({ row: 0, channel: sample, period: 428, sample }))], { samples: [{ data: big }, { data: big }, { data: big }] });
    expect(report).toContain(
      'That is 293 KB of sample data; an Amiga 500 has 512 KB of chip RAM and DMA can only read from chip RAM, so trim the song or the samples if it will not load.',
    );
  });

  it('keeps loops inside the sample and on even bytes', () => {
    const bytes = buildModule({ samples: [{ data: [1, 2, 3, 4, 5, 6], loopStart: 4, loopLength: 10 }], patterns: [[{ row: 0, channel: 0, period: 428, sample: 1 }]] });
    // A loop start past the data (claimed by the header, cut by the file) is clamped too.
    const { song } = convertModuleToSong(bytes, 'a.mod');
    expect(song.amigaSamples?.[0]).toMatchObject({ lengthBytes: 6, loopStartBytes: 4, loopLengthBytes: 2 });
    const cut = convertModuleToSong(bytes.subarray(0, bytes.length - 3), 'a.mod').song;
    expect(cut.amigaSamples?.[0]).toMatchObject({ lengthBytes: 3, loopStartBytes: 3, loopLengthBytes: 0 });
  });

  it('either converts or refuses with one sentence when the file is cut anywhere', () => {
    const whole = buildModule({ samples: [{ data: [1, 2, 3, 4] }], order: [0, 1], patterns: [[{ row: 0, channel: 0, period: 428, sample: 1 }], []] });
    const messages = new Set<string>();
    for (let length = 0; length <= whole.length; length += 7) {
      try {
        convertModuleToSong(whole.subarray(0, length), 'cut.mod');
      } catch (error) {
        messages.add((error as Error).message);
      }
    }
    expect([...messages].sort()).toEqual([
      'This file is too short to be a ProTracker module.',
      'This module names more patterns than the file contains; it is truncated.',
    ].sort());
  });
});
