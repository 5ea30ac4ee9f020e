import { describe, expect, it } from 'vitest';
import { writeSidTune } from './sid-tune-format';
import { createDefaultTune } from './sid-tune';
import {
  checkedIncludeName,
  downloadFileName,
  existingIncludesText,
  instrumentWarnings,
  memoryStripText,
  proposedIncludeName,
  registerDigits,
  transportStatus,
} from './sid-workshop-texts';
import { importTuneFile, pickDroppedTune, type SidReader } from './tune-import';
import { midiFile, midiTrack } from '../import/midi-fixture';

describe('names the workshop proposes', () => {
  it.each([
    ['songs/intro.c64music.json', 'Whatever', 'intro.cbi'],
    ['C:\\music\\Boss Theme.glimbymusic.json', '', 'boss-theme.cbi'],
    ['drums.sng', '', 'drums.cbi'],
    [null, '  My Tune!  ', 'my-tune.cbi'],
    [null, '***', 'sid-tune.cbi'],
  ])('%j (tune %j) proposes %j', (fileName, tuneName, include) => {
    expect(proposedIncludeName(fileName, tuneName)).toBe(include);
  });

  it('downloads a tune under its slug', () => {
    expect(downloadFileName({ name: 'Zak -- Title' })).toBe('zak-title.c64music.json');
    expect(downloadFileName({ name: '' })).toBe('sid-tune.c64music.json');
  });

  it.each([
    ['intro', 'intro.cbi'],
    [' intro.CBI ', 'intro.CBI'],
    ['', null],
    ['src/intro', null],
    ['a\\b', null],
  ])('include name %j exports as %j', (typed, name) => {
    expect(checkedIncludeName(typed)).toBe(name);
  });
});

describe('workshop lines', () => {
  it('writes the Memory strip in bytes and kilobytes', () => {
    expect(memoryStripText({ tables: 700, player: 2120, total: 2820 })).toBe('2.8 KB (700 B of tables, 2.1 KB of player)');
    expect(memoryStripText({ tables: 10, player: 20, total: 30, exact: 5000 })).toBe('30 B (10 B of tables, 20 B of player) · exact player 4.9 KB');
  });

  it('shows a register in hex and binary', () => {
    expect(registerDigits(0x41)).toEqual({ hex: '$41', binary: '01000001' });
  });

  it('warns about ring modulation off triangle and a filtered voice with the filter off', () => {
    const tune = createDefaultTune();
    const instrument = { ...tune.instruments[0], ringMod: true, filter: true, waveform: 'pulse' };
    expect(instrumentWarnings(tune, instrument)).toHaveLength(2);
    expect(instrumentWarnings({ ...tune, filter: { ...tune.filter, mode: 'lowpass' } }, { ...instrument, waveform: 'triangle' })).toEqual([]);
  });

  it.each([
    [{ state: 'stopped', progress: '', playhead: null, patternId: null }, 'MOS 6581 preview · PAL tuning'],
    [{ state: 'rendering', progress: '', playhead: null, patternId: null }, 'Rendering SID preview… please wait'],
    [{ state: 'song-paused', progress: '', playhead: { patternId: 10, rowIndex: 31 }, patternId: null }, 'Paused · Pattern 0A · row 1F'],
    [{ state: 'pattern-playing', progress: '', playhead: null, patternId: 2 }, 'Pattern 02 · row --'],
    [{ state: 'audition', progress: '', playhead: null, patternId: null }, 'Auditioning instrument patch'],
  ] as const)('transport status %#', (preview, text) => {
    expect(transportStatus(preview, createDefaultTune(), 0)).toBe(text);
  });

  it.each([
    [null, ['a.cbi'], 'Could not load existing includes: denied'],
    [[], null, 'No .cbi in src/ carries a GlimbyStudio music marker yet.'],
    [['a.cbi'], null, '1 existing include available - each carries a GlimbyStudio music marker, so replacing one is safe.'],
    [['a.cbi', 'b.cbi'], null, '2 existing includes available - each carries a GlimbyStudio music marker, so replacing one is safe.'],
  ])('existing includes %j', (names, failed, text) => {
    expect(existingIncludesText(failed ? null : names, failed ? 'denied' : null)).toBe(text);
  });
});

describe('the import routine', () => {
  const noSid: SidReader = async () => {
    throw new Error('not here');
  };

  it('reads a saved project and a MIDI file, and refuses other files with the sentence', async () => {
    const saved = new TextEncoder().encode(writeSidTune({ ...createDefaultTune(), name: 'Saved' }));
    const json = await importTuneFile('music/saved.c64music.json', saved, noSid);
    expect(json).toMatchObject({ ok: true, message: 'Loaded saved.c64music.json as a new tune. Save will ask for a file name', tune: { name: 'Saved' } });

    const midi = midiFile(0, 96, [midiTrack([0, 0x90, 60, 100, 96, 0x80, 60, 0])]);
    const converted = await importTuneFile('song.MID', midi, noSid);
    expect(converted.ok && converted.message).toBe('Converted song.MID into a new tune: 1 pattern · 4 instruments. Save will ask for a file name');

    expect(await importTuneFile('notes.txt', new Uint8Array(), noSid)).toMatchObject({
      ok: false,
      message: 'Could not read notes.txt: This is not a tune this Workshop reads. Open a MIDI file, a GoatTracker .sng, a .sid file or a saved SID music project.',
    });
  });

  it('reports a .sid with its seconds and warnings, and a reader failure as the error line', async () => {
    const reader: SidReader = async () => ({ tune: createDefaultTune(), warnings: ['One.', 'Two.'], seconds: 2.88 });
    expect(await importTuneFile('x.sid', new Uint8Array(), reader)).toMatchObject({
      ok: true,
      message: "Converted x.sid into a new tune: 1 pattern · 1 instrument from 2.9s of the tune's own player. Save will ask for a file name · One. Two.",
    });
    expect(await importTuneFile('bad.sid', new Uint8Array(), noSid)).toMatchObject({ ok: false, message: 'Could not read bad.sid: not here' });
    expect(await importTuneFile('broken.json', new TextEncoder().encode('{"format":1}'), noSid)).toMatchObject({
      ok: false,
      message: 'Could not read broken.json: Invalid SID music project file.',
    });
  });

  it.each([
    [[], 'Nothing to import.'],
    [[{ name: 'notes.txt' }], 'Drop a MIDI file, a GoatTracker .sng or a .sid file to import it.'],
  ])('a drop of %j says %j', (files, message) => {
    expect(pickDroppedTune(files)).toEqual({ message });
  });

  it('takes the first tune file of a drop', () => {
    expect(pickDroppedTune([{ name: 'a.txt' }, { name: 'b.SNG' }, { name: 'c.sid' }])).toEqual({ file: { name: 'b.SNG' } });
  });
});
