import { describe, expect, it } from 'vitest';
import { exampleTunes, fallbackInstruments, fallbackPatterns } from './sid-example-tunes';
import { createDefaultTune } from './sid-tune';
import { INVALID_SID_MUSIC, readSidTune, writeSidTune } from './sid-tune-format';

const HEAD = { format: 'glimbystudio-sid-music', version: 1, name: 'Tune' };

function read(fields: Record<string, unknown>) {
  return readSidTune(JSON.stringify({ ...HEAD, ...fields }));
}

function pattern(id: number, rows: unknown[] = [[{ note: 'C-4', instrument: 1, effect: '' }]]) {
  return { id, name: `P${id}`, rows };
}

describe('reading a tune file', () => {
  it.each([
    ['version 2', { ...HEAD, version: 2 }],
    ['no name', { format: HEAD.format, version: 1 }],
    ['a number as name', { ...HEAD, name: 7 }],
    ['another format', { ...HEAD, format: 'glimbystudio-c64-sprite' }],
    ['a list', [HEAD]],
    ['null', null],
  ])('refuses %s', (_case, value) => {
    expect(() => readSidTune(JSON.stringify(value))).toThrow(INVALID_SID_MUSIC);
  });

  it('refuses text that is not JSON with its own sentence', () => {
    expect(() => readSidTune('{"format": ')).toThrow(/^Invalid SID music project file\.$/);
  });

  it('repairs the tune settings', () => {
    const tune = read({
      author: 5,
      model: '8581',
      clock: 'NTSC',
      bpm: 301.4,
      speed: 0,
      masterVolume: 9.6,
      filter: { mode: 'band', cutoff: 9000 },
      loop: 'no',
      voiceEnabled: [false, 0, null],
      tuningCents: -250,
      patterns: [pattern(0)],
    });
    expect(tune).toMatchObject({
      author: '',
      model: '6581',
      clock: 'pal',
      bpm: 300,
      speed: 1,
      masterVolume: 10,
      filter: { mode: 'lowpass', cutoff: 2047, resonance: 7 },
      loop: true,
      voiceEnabled: [false, true, true],
      tuningCents: -100,
    });
  });

  it('keeps cells as written where they are notes, and repairs the rest', () => {
    const tune = read({
      patterns: [
        pattern(0, [
          [
            { note: 'c#4', instrument: 40, effect: 'a47x' },
            { note: 'H-4', instrument: 'two', effect: 'z12' },
            { note: 'off', instrument: 0, effect: 7 },
          ],
          [{ note: 'A-4' }],
          'not a row',
        ]),
      ],
    });
    const [first, second, third] = tune.patterns[0].rows;
    expect(first).toEqual([
      { note: 'c#4', instrument: 32, effect: 'A47' },
      { note: null, instrument: 1, effect: 'Z12' },
      { note: 'OFF', instrument: 1, effect: '' },
    ]);
    expect(second[0].note).toBe('A-4');
    expect(second[1]).toEqual({ note: null, instrument: 1, effect: '' });
    expect(third).toHaveLength(3);
  });

  it('repairs the order and the enabled set against the patterns', () => {
    const tune = read({ patterns: [pattern(0), pattern(5)], order: [5, 0, 9, '0'], patternEnabled: [9, 5, 5, 0] });
    expect(tune.order).toEqual([5, 0]);
    expect(tune.patternEnabled).toEqual([5, 0]);
    expect(read({ patterns: [pattern(3)], order: [1] }).order).toEqual([3]);
    expect(read({ patterns: [pattern(0)], patternEnabled: [] }).patternEnabled).toEqual([]);
  });

  it('limits lists: 32 instruments, 64 patterns, 128 order entries and rows', () => {
    const tune = read({
      instruments: Array.from({ length: 10_000 }, (_, i) => ({ id: i + 1 })),
      patterns: Array.from({ length: 70 }, (_, id) => pattern(id % 64, Array.from({ length: 200 }, () => []))),
      order: Array.from({ length: 300 }, () => 0),
    });
    expect(tune.instruments).toHaveLength(32);
    expect(tune.patterns).toHaveLength(64);
    expect(tune.patterns[0].rows).toHaveLength(128);
    expect(tune.order).toHaveLength(128);
  });

  it('falls back to the first example tune\'s instruments and patterns when a file has none', () => {
    const tune = read({ instruments: [], order: [2, 7] });
    expect(tune.instruments).toEqual(fallbackInstruments());
    expect(tune.instruments).toHaveLength(4);
    expect(tune.patterns).toEqual(fallbackPatterns());
    expect(tune.patterns).toHaveLength(4);
    expect(tune.order).toEqual([2]);
  });

  it('gives an empty pattern 32 empty rows and a pattern without id its position', () => {
    const tune = read({ patterns: [pattern(0), { rows: [] }, { id: 64 }] });
    expect(tune.patterns.map((p) => [p.id, p.name, p.rows.length])).toEqual([
      [0, 'P0', 1],
      [1, 'Pattern 1', 32],
      [2, 'Pattern 2', 32],
    ]);
  });

  it('repairs instruments and reads ids up to 32', () => {
    const tune = read({
      patterns: [pattern(0)],
      instruments: [
        { id: 32, name: 'Lead', waveform: 'pulse + triangle', vibratoPhase: 100, arpeggio: [0, 30.4, -40, 'x', 1, 2, 3, 4, 5, 6], sync: 1, hardRestart: 0 },
        { id: 33, waveform: 'square', pulseWidth: 0, gateTicks: 99, vibratoSpeed: 0, waveTable: [{ tick: 300.2, waveform: 'noise' }, { tick: 1, waveform: 'bad' }, 'x'] },
        'junk',
      ],
    });
    const [lead, second, third] = tune.instruments;
    expect(lead).toMatchObject({ id: 32, name: 'Lead', waveform: 'triangle+pulse', vibratoPhase: 64, arpeggio: [0, 24, -24, 1, 2, 3, 4, 5], sync: false, hardRestart: true });
    expect(second).toMatchObject({ id: 2, name: 'Instrument 2', waveform: 'pulse', pulseWidth: 1, gateTicks: 32, vibratoSpeed: 0.1, waveTable: [{ tick: 255, waveform: 'noise' }] });
    expect(third).toMatchObject({ id: 3, attack: 0, decay: 5, sustain: 10, release: 3, arpeggio: [0] });
  });

  it('keeps a voice-steal guard only when its names are identifiers', () => {
    const guard = (fields: Record<string, unknown>) =>
      read({ patterns: [pattern(0)], voiceStealGuard: { busy: 'SFX_BUSY', skips: ['SFX_V0', null, ' '], ...fields } }).voiceStealGuard;
    expect(guard({})).toEqual({ busy: 'SFX_BUSY', skips: ['SFX_V0', null, null], voiceVariableOffset: 1 });
    expect(guard({ voiceVariable: 'SFX_VOICE', voiceVariableOffset: -7 })).toMatchObject({ voiceVariable: 'SFX_VOICE', voiceVariableOffset: -3 });
    expect(guard({ busy: 'SFX_BUSY: POKE 53280, 0' })).toBeUndefined();
    expect(guard({ skips: ['A\nB', null, null] })).toBeUndefined();
    expect(guard({ voiceVariable: '1ST' })).toBeUndefined();
    expect(guard({ skips: [null, '', null] })).toBeUndefined();
    expect(guard({ busy: ' ' })).toBeUndefined();
  });

  it('checks the register capture', () => {
    const stream = (fields: Record<string, unknown>) =>
      read({ patterns: [pattern(0)], stream: { data: '00ff', frames: 10, ...fields } }).stream;
    expect(stream({})).toEqual({ data: '00ff', frames: 10, rateHz: 50, startFrame: 0, encoding: 'mask' });
    expect(stream({ data: '00f' })).toBeUndefined();
    expect(stream({ data: '00FF' })).toBeUndefined();
    expect(stream({ frames: 0 })).toBeUndefined();
    expect(stream({ frames: 1_000_001 })).toBeUndefined();
    expect(stream({ loopStart: 4, loopFrames: 6, encoding: 'pairs', rateHz: 5000 })).toMatchObject({ loopStart: 4, loopFrames: 6, encoding: 'pairs', rateHz: 1000 });
    expect(stream({ loopStart: 4, loopFrames: 7 })).not.toHaveProperty('loopStart');
    expect(stream({ loopStart: 4 })).not.toHaveProperty('loopStart');
    // The rest of the tune loads without it.
    expect(read({ patterns: [pattern(0)], stream: { data: 'abc', frames: 3 } }).patterns).toHaveLength(1);
  });
});

describe('writing a tune file', () => {
  const featureTune = () => {
    const tune = exampleTunes()[0];
    tune.tuningCents = 12;
    tune.voiceStealGuard = { busy: 'SFX_BUSY', voiceVariable: 'SFX_VOICE', skips: [null, 'SFX_ON', null], voiceVariableOffset: 0 };
    tune.stream = { data: '0102', frames: 5, rateHz: 50, startFrame: 0, loopStart: 1, loopFrames: 4, encoding: 'mask' };
    return tune;
  };

  it.each([
    ['a new tune', createDefaultTune],
    ['a tune with every optional part', featureTune],
  ])('saves %s and reopens it to identical bytes', (_case, make) => {
    const text = writeSidTune(make());
    expect(writeSidTune(readSidTune(text))).toBe(text);
    expect(readSidTune(text)).toEqual(make());
  });

  it('writes the keys in order, two-space indented, with one closing line feed', () => {
    const text = writeSidTune(featureTune());
    expect(Object.keys(JSON.parse(text))).toEqual([
      'format', 'version', 'name', 'author', 'model', 'clock', 'bpm', 'speed', 'masterVolume', 'filter', 'instruments',
      'patterns', 'order', 'loop', 'voiceEnabled', 'patternEnabled', 'voiceStealGuard', 'tuningCents', 'stream',
    ]);
    expect(text.startsWith('{\n  "format": "glimbystudio-sid-music",\n')).toBe(true);
    expect(text.endsWith('}\n')).toBe(true);
    expect(text.endsWith('\n\n')).toBe(false);
  });

  it('leaves out a tuning of 0', () => {
    const tune = createDefaultTune();
    tune.tuningCents = 0;
    expect(writeSidTune(tune)).not.toContain('tuningCents');
  });
});
