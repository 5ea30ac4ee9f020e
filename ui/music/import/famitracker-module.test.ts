import { describe, expect, it } from 'vitest';
import { FAMI_RELEASE, patternKey, sequenceKey } from './famitracker-song';
import { ascii, buildFtm, ftmBlock, le32, type FtmOptions } from './famitracker-fixture';
import { FTM_ERRORS, parseFamiTrackerModule } from './famitracker-module';

/** Two 2A03 instruments, two sequences, two frames and a few cells on three channels. */
const SONG: FtmOptions = {
  title: 'Castle\nTheme',
  author: 'Someone',
  trackNames: ['Stage one'],
  instruments: [
    { index: 0, name: 'Lead pulse', sequences: [0, -1, -1, -1, 1] },
    { index: 3, name: '', sequences: [-1, 2, -1, -1, -1] },
  ],
  sequences: [
    { index: 0, type: 0, values: [15, 12, 8] },
    { index: 1, type: 4, values: [2] },
    { index: 2, type: 1, values: [0, -12, 7] },
  ],
  speed: 5,
  tempo: 140,
  rows: 32,
  frames: [[0, 0, 0, 0, 0], [1, 0, 2, 0, 0]],
  cells: [
    { channel: 0, pattern: 0, row: 0, note: 1, octave: 4, instrument: 0, volume: 15, effects: [[1, 6]] },
    { channel: 0, pattern: 0, row: 1, note: 14, octave: 0 },
    { channel: 1, pattern: 0, row: 4, note: 4, octave: 3, instrument: 3, effects: [[10, 0x37]] },
    { channel: 3, pattern: 0, row: 2, note: 5, octave: 2, volume: 8 },
    { channel: 0, pattern: 1, row: 31, note: 12, octave: 7 },
  ],
};

function cellAt(song: ReturnType<typeof parseFamiTrackerModule>, channel: number, pattern: number, row: number) {
  return song.patterns.get(patternKey(channel, pattern))?.get(row);
}

describe('FamiTracker module reader', () => {
  it.each([
    ['file $0440, current blocks', {}],
    ['file $0420, PARAMS 4, INSTRUMENTS 5, SEQUENCES 5, PATTERNS 3', { fileVersion: 0x0420, versions: { PARAMS: 4, INSTRUMENTS: 5, SEQUENCES: 5, PATTERNS: 3 } }],
    ['file $0300, PARAMS 3, INSTRUMENTS 2, SEQUENCES 4, PATTERNS 2', { fileVersion: 0x0300, versions: { PARAMS: 3, INSTRUMENTS: 2, SEQUENCES: 4, PATTERNS: 2 } }],
    ['file $0300, SEQUENCES 3', { fileVersion: 0x0300, versions: { SEQUENCES: 3 } }],
  ])('reads %s', (_name, layout: FtmOptions) => {
    const song = parseFamiTrackerModule(buildFtm({ ...SONG, ...layout }));
    expect(song).toMatchObject({ title: 'CastleTheme', author: 'Someone', trackName: 'Stage one', channelCount: 5, expansion: 0, speed: 5, tempo: 140, rowsPerPattern: 32 });
    expect(song.instruments).toEqual([
      { index: 0, name: 'Lead pulse', sequences: [0, -1, -1, -1, 1] },
      { index: 3, name: 'Instrument 3', sequences: [-1, 2, -1, -1, -1] },
    ]);
    expect(song.sequences.get(sequenceKey(0, 0))).toEqual([15, 12, 8]);
    expect(song.sequences.get(sequenceKey(1, 2))).toEqual([0, -12, 7]);
    expect(song.frames).toEqual([[0, 0, 0, 0, 0], [1, 0, 2, 0, 0]]);
    expect(cellAt(song, 0, 0, 0)).toEqual({ note: 'C-4', instrument: 0, volume: 15, effects: ['F06'] });
    expect(cellAt(song, 0, 0, 1)).toEqual({ note: 'OFF', instrument: null, volume: null, effects: [] });
    expect(cellAt(song, 1, 0, 4)).toEqual({ note: 'D#3', instrument: 3, volume: null, effects: ['037'] });
    expect(cellAt(song, 3, 0, 2)).toMatchObject({ note: 'C-5', volume: 8 });
    expect(cellAt(song, 0, 1, 31)?.note).toBe('B-7');
    expect(song.warnings).toEqual([]);
  });

  it('reads the first layouts: speed in PARAMS, rows as single bytes, one effect per cell', () => {
    const bytes = buildFtm({
      ...SONG,
      fileVersion: 0x0200,
      versions: { PARAMS: 1, HEADER: 1, INSTRUMENTS: 1, SEQUENCES: 1, FRAMES: 1, PATTERNS: 1 },
      effectColumns: [1, 1, 1, 1, 1],
      speed: 8,
      machine: 1,
    });
    const song = parseFamiTrackerModule(bytes);
    expect(song).toMatchObject({ speed: 8, tempo: 125, rowsPerPattern: 64, trackName: '' });
    // Version 1 sequences have no type: an instrument's index of any kind finds them.
    expect(song.sequences.get(sequenceKey(4, 1))).toEqual([2]);
    expect(cellAt(song, 0, 0, 0)).toEqual({ note: 'C-4', instrument: 0, volume: 15, effects: ['F06'] });
    expect(song.frames[1]).toEqual([1, 0, 2, 0, 0]);
  });

  it.each([
    [5, 1, { speed: 5, tempo: 125 }],
    [5, 0, { speed: 5, tempo: 150 }],
    [19, 0, { speed: 19, tempo: 150 }],
    [20, 1, { speed: 6, tempo: 20 }],
    [150, 0, { speed: 6, tempo: 150 }],
  ])('FRAMES version 2 reads the single value %s (machine %s) as %o', (speed, machine, expected) => {
    const song = parseFamiTrackerModule(buildFtm({ ...SONG, versions: { FRAMES: 2 }, speed, machine }));
    expect(song).toMatchObject({ ...expected, rowsPerPattern: 32 });
  });

  it('maps notes, empty fields and effect numbers through the effect table', () => {
    const cells = [
      { channel: 0, pattern: 0, row: 0, note: 13, octave: 4, instrument: 64, volume: 16, effects: [[7, 1], [18, 0x0f]] },
      { channel: 0, pattern: 0, row: 1, note: 0, octave: 0, effects: [[25, 1], [33, 2]] },
      { channel: 0, pattern: 0, row: 2, note: 15, octave: 4, effects: [[2, 0], [29, 0x40]] },
      { channel: 2, pattern: 0, row: 0, note: 10, octave: 1, effects: [[32, 0xab], [6, 3]] },
    ] as FtmOptions['cells'];
    const song = parseFamiTrackerModule(buildFtm({ ...SONG, effectColumns: [1, 0, 1, 0, 0], cells }));
    // Note 13 is a release.
    expect(cellAt(song, 0, 0, 0)).toEqual({ note: FAMI_RELEASE, instrument: null, volume: null, effects: ['V0F'] });
    expect(cellAt(song, 0, 0, 1)).toEqual({ note: null, instrument: null, volume: null, effects: [] });
    expect(cellAt(song, 0, 0, 2)).toEqual({ note: null, instrument: null, volume: null, effects: ['B00', 'W40'] });
    expect(cellAt(song, 2, 0, 0)).toEqual({ note: 'A-1', instrument: null, volume: null, effects: ['JAB', '303'] });
  });

  it('steps over the other instrument kinds by their layouts and warns once', () => {
    for (const version of [2, 6]) {
      const instruments = [2, 3, 4, 5, 6].map((type) => ({ index: type, type, name: `Chip ${type}` }));
      instruments.push({ index: 9, type: 1, name: 'Plain' });
      const song = parseFamiTrackerModule(buildFtm({ ...SONG, versions: { INSTRUMENTS: version }, instruments }));
      expect(song.instruments.map((instrument) => instrument.name)).toEqual(['Plain']);
      expect(song.warnings).toEqual(['DPCM or expansion-chip data was not imported into the portable four-lane model.']);
    }
  });

  it('imports the first of several songs and says how many there were', () => {
    const cells = [...SONG.cells!, { track: 1, channel: 0, pattern: 5, row: 0, note: 1, octave: 1 }];
    const song = parseFamiTrackerModule(buildFtm({ ...SONG, trackNames: ['One', 'Two', 'Three'], cells }));
    expect(song.trackName).toBe('One');
    expect(song.frames).toHaveLength(2);
    expect(song.patterns.has(patternKey(0, 5))).toBe(false);
    expect(song.warnings).toEqual(['This module contains 3 songs; only the first was imported.']);
  });

  it('accepts the Dn-FamiTracker signature on a version it reads', () => {
    expect(parseFamiTrackerModule(buildFtm({ ...SONG, signature: 'Dn-FamiTracker Module' })).title).toBe('CastleTheme');
  });

  const instrumentsBlock = (count: number) => ftmBlock('INSTRUMENTS', 6, le32(count));
  const header = (version: number, signature = 'FamiTracker Module') => [...ascii(signature), ...le32(version)];
  it.each([
    ['another file', new Uint8Array(ascii('MThd\0\0\0\x06')), FTM_ERRORS.notFamiTracker],
    ['an empty file', new Uint8Array(0), FTM_ERRORS.notFamiTracker],
    ['version $0199', buildFtm({ ...SONG, fileVersion: 0x0199 }), FTM_ERRORS.tooOld],
    ['version $0450', buildFtm({ ...SONG, fileVersion: 0x0450 }), FTM_ERRORS.tooNew],
    ['a Dn-FamiTracker $0450', buildFtm({ ...SONG, fileVersion: 0x0450, signature: 'Dn-FamiTracker Module' }), FTM_ERRORS.dnFamiTracker],
    ['a block larger than the file', new Uint8Array([...header(0x0440), ...ftmBlock('PARAMS', 6, [0, 1, 2], 400), ...ascii('END')]), "The FamiTracker module's PARAMS block claims to be larger than the file."],
    ['257 instruments', buildFtm({ ...SONG, extraBlocks: [instrumentsBlock(257)] }), FTM_ERRORS.impossibleInstruments],
    ['a negative instrument count', buildFtm({ ...SONG, extraBlocks: [instrumentsBlock(-1)] }), FTM_ERRORS.impossibleInstruments],
    ['instrument type 7', buildFtm({ ...SONG, instruments: [{ index: 0, type: 7, name: 'x' }] }), 'This FamiTracker module uses an instrument type (7) that this importer does not read.'],
    ['no frames', buildFtm({ ...SONG, frames: [] }), FTM_ERRORS.orderList],
    ['257 frames', buildFtm({ ...SONG, frames: new Array(257).fill([0, 0, 0, 0, 0]) }), FTM_ERRORS.orderList],
    ['PATTERNS version 6', buildFtm({ ...SONG, versions: { PATTERNS: 6 } }), FTM_ERRORS.newerPatterns],
    ['a cell on channel 5 of 5', buildFtm({ ...SONG, cells: [{ channel: 5, pattern: 0, row: 0, note: 1, octave: 4 }] }), FTM_ERRORS.patterns],
    ['row 256', buildFtm({ ...SONG, cells: [{ channel: 0, pattern: 0, row: 256, note: 1, octave: 4 }] }), FTM_ERRORS.patterns],
    ['a huge item count', buildFtm({ ...SONG, cells: [], extraBlocks: [ftmBlock('PATTERNS', 4, [...le32(0), ...le32(0), ...le32(0), ...le32(0x7fffffff)])] }), FTM_ERRORS.patterns],
    ['no channels', buildFtm({ ...SONG, channels: 0, frames: [[]], cells: [] }), FTM_ERRORS.noChannels],
    ['no pattern cells', buildFtm({ ...SONG, cells: [] }), FTM_ERRORS.noPatterns],
    ['a huge sequence count', buildFtm({ ...SONG, extraBlocks: [ftmBlock('SEQUENCES', 6, le32(0x7fffffff))] }), "The FamiTracker module's SEQUENCES block did not read cleanly."],
    ['a huge channel count', buildFtm({ ...SONG, extraBlocks: [ftmBlock('PARAMS', 6, [0, ...le32(0x7fffffff), ...le32(0)]), ftmBlock('HEADER', 3, [0, 0, 0, 0, 0, 0])] }), "The FamiTracker module's HEADER block did not read cleanly."],
    ['an instrument name longer than its block', buildFtm({ ...SONG, extraBlocks: [ftmBlock('INSTRUMENTS', 6, [...le32(1), ...le32(0), 3, ...le32(0x7fffffff)])] }), "The FamiTracker module's INSTRUMENTS block did not read cleanly."],
    ['no END', buildFtm({ ...SONG, noEnd: true }), FTM_ERRORS.truncated],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => parseFamiTrackerModule(bytes)).toThrow(message);
  });

  it('refuses a file cut short anywhere with one of its sentences, never a crash', () => {
    const bytes = buildFtm({ ...SONG, instruments: [...SONG.instruments!, { index: 4, type: 4, name: 'FDS' }, { index: 5, type: 5, name: 'N163' }] });
    const sentences = new Set(Object.values(FTM_ERRORS).filter((value): value is string => typeof value === 'string'));
    for (let length = 0; length < bytes.length; length++) {
      let message = '';
      try {
        parseFamiTrackerModule(bytes.subarray(0, length));
      } catch (error) {
        message = (error as Error).message;
      }
      const known = sentences.has(message) || /^The FamiTracker module's [A-Z ]+ block (claims to be larger than the file|did not read cleanly)\.$/.test(message);
      expect(known, `cut at ${length}: ${message}`).toBe(true);
    }
  });
});
