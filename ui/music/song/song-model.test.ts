import { describe, expect, it } from 'vitest';
import { ENVELOPE_PRESETS, envelopeLevels, isFlatEnvelope, withEnvelopeValue } from './envelope';
import { base64ToBytes, bytesToBase64, designedPeriod, designWaveform, notePeriod, recordingPeriod, sampleBankBytes, sampleBankName, shapeHarmonics, squarePeriod } from './paula';
import { INVALID_SONG, readSong, writeSong } from './song-format';
import { createDefaultSong, laneChannel, SONG_FORMAT } from './song-model';

function songText(extra: Record<string, unknown>): string {
  return JSON.stringify({ format: SONG_FORMAT, version: 1, name: 'Tune', ...extra });
}

describe('song format', () => {
  it('writes a new song and reads it back unchanged', () => {
    const song = createDefaultSong();
    const text = writeSong(song);
    expect(text.endsWith('}\n')).toBe(true);
    expect(readSong(text)).toEqual(song);
    expect(writeSong(readSong(text))).toBe(text);
  });

  it.each([
    ['another format', { format: 'glimbystudio-sid-music' }],
    ['version 2', { version: 2 }],
    ['no name', { name: 5 }],
  ])('refuses %s', (_case, extra) => {
    expect(() => readSong(songText(extra))).toThrow(INVALID_SONG);
  });

  it('caps patterns at 64 rows, overlays cells and defaults names and ids', () => {
    const rows = Array.from({ length: 70 }, () => [{ note: 'C-4', instrument: 2, effect: 'a0x1zz', volume: 80, period: 430 }]);
    const song = readSong(songText({ patterns: [{ rows }, {}] }));
    expect(song.patterns[0].rows).toHaveLength(64);
    expect(song.patterns[0].rows[0]).toEqual([
      { note: 'C-4', instrument: 2, effect: 'A01', volume: 64, period: 430 },
      { note: null, instrument: 1, effect: '' },
      { note: null, instrument: 1, effect: '' },
      { note: null, instrument: 1, effect: '' },
    ]);
    expect(song.patterns[1]).toMatchObject({ id: 1, name: 'Pattern 01' });
    expect(song.patterns[1].rows).toHaveLength(32);
  });

  it.each([
    [[1, 7, 0], [1, 0]],
    [[], [0, 1]],
    [undefined, [0, 1]],
  ])('reads the order %j as %j', (order, expected) => {
    expect(readSong(songText({ order, patterns: [{ id: 0 }, { id: 1 }] })).order).toEqual(expected);
  });

  it('overlays instruments on the defaults at their position, repairs arpeggios and checks envelopes', () => {
    const song = readSong(songText({ instruments: [{ name: 'Low', arpeggio: [] }, {}, {}, {}, { waveform: 'noise', envelope: { levels: [64, 0, 0, 0], rates: [0, 5, 0, 0], sustain: 9 } }, { envelope: ENVELOPE_PRESETS.swell }] }));
    expect(song.instruments[0]).toMatchObject({ id: 1, name: 'Low', waveform: 'triangle', arpeggio: [0] });
    expect(song.instruments[4]).toMatchObject({ id: 5, name: 'Noise hit', waveform: 'noise' });
    expect(song.instruments[4].envelope).toBeUndefined();
    expect(song.instruments[5].envelope).toEqual(ENVELOPE_PRESETS.swell);
  });

  it('keeps lane routing through a save, between tracks and instruments', () => {
    const song = { ...createDefaultSong(), laneChannels: [2, 1, 0, 0] as [number, number, number, number] };
    const text = writeSong(song);
    expect(Object.keys(JSON.parse(text)).slice(8, 11)).toEqual(['tracks', 'laneChannels', 'instruments']);
    expect(readSong(text)).toEqual(song);
    expect(writeSong(readSong(text))).toBe(text);
  });

  it('writes no routing while every lane is on its own channel', () => {
    const text = writeSong({ ...createDefaultSong(), laneChannels: [0, 1, 2, 3] });
    expect(text).not.toContain('laneChannels');
    expect(text).toBe(writeSong(createDefaultSong()));
  });

  it.each([
    ['a list with bad entries', [3, '1', 4, 1.5], [3, 1, 2, 3]],
    ['a short list', [1], [1, 1, 2, 3]],
    ['negative and null entries', [-1, null, 0, 2], [0, 1, 0, 2]],
    ['not a list', { 0: 3 }, [0, 1, 2, 3]],
    ['the identity', [0, 1, 2, 3], [0, 1, 2, 3]],
  ])('repairs routing from %s', (_case, laneChannels, expected) => {
    const song = readSong(songText({ laneChannels }));
    expect([0, 1, 2, 3].map((lane) => laneChannel(song, lane))).toEqual(expected);
    if (expected.every((channel, lane) => channel === lane)) expect(song.laneChannels).toBeUndefined();
  });

  it('drops samples without data or length, and the list when none remain', () => {
    const song = readSong(songText({ amigaSamples: [{ data: 'AAA=', lengthBytes: 2 }, { data: 5, lengthBytes: 2 }, { data: 'AA==', lengthBytes: 0 }] }));
    expect(song.amigaSamples).toEqual([{ id: 1, name: 'Sample 1', data: 'AAA=', lengthBytes: 2, loopStartBytes: 0, loopLengthBytes: 0, volume: 64, finetune: 0 }]);
    expect(readSong(songText({ amigaSamples: [{ data: 'AA==' }] })).amigaSamples).toBeUndefined();
  });

  it('refuses a file of 40,000 empty patterns at once, before making any of them', () => {
    const text = songText({ patterns: Array.from({ length: 40_000 }, () => ({})) });
    const started = performance.now();
    expect(() => readSong(text)).toThrow(/^A Music Workshop song holds at most 256 patterns; this file has 40000\.$/);
    // Reading 40,000 default patterns took seconds and hundreds of megabytes; the refusal is a count.
    expect(performance.now() - started).toBeLessThan(1000);
  });

  it.each([
    ['patterns', { patterns: Array.from({ length: 257 }, () => ({ rows: [] })) }, /at most 256 patterns; this file has 257\./],
    ['instruments', { instruments: Array.from({ length: 256 }, () => ({})) }, /at most 255 instruments; this file has 256\./],
    ['Amiga samples', { amigaSamples: Array.from({ length: 256 }, () => ({ data: 'AA==', lengthBytes: 2 })) }, /at most 255 Amiga samples; this file has 256\./],
    ['order entries', { order: Array.from({ length: 65_536 }, () => 0) }, /at most 65535 order entries; this file has 65536\./],
    // 1,025 plays of a 64-row pattern are 65,600 rows: past what MUSIC_ROWS AS U16 counts.
    ['rows through the order', { patterns: [{ id: 0, rows: Array.from({ length: 64 }, () => []) }], order: Array.from({ length: 1025 }, () => 0) }, /plays at most 65535 rows through its order.*this file's order plays 65600\./],
  ])('refuses more %s than the players hold, with the reason', (_case, extra, message) => {
    expect(() => readSong(songText(extra))).toThrow(message);
  });

  it('reads a song at every limit and saves it as it read it', () => {
    const patterns = Array.from({ length: 256 }, (_, id) => ({ id, rows: Array.from({ length: 4 }, () => []) }));
    const song = readSong(songText({ patterns, instruments: Array.from({ length: 255 }, () => ({})), order: Array.from({ length: 16_383 }, (_, i) => i % 256) }));
    expect([song.patterns.length, song.instruments.length, song.order.length]).toEqual([256, 255, 16_383]);
    expect(writeSong(readSong(writeSong(song)))).toBe(writeSong(song));
  });
});

describe('Paula periods and samples', () => {
  it.each([
    [60, 428],
    [48, 856],
    [83, 124],
    [81, 127],
    [36, 1712],
  ])('plays MIDI %s on the square wave at period %s', (midi, period) => {
    expect(squarePeriod(midi)).toBe(period);
  });

  it('plays C-4 on a designed 32-byte waveform at 424, and a recording at its home period', () => {
    expect(designedPeriod(60, 32)).toBe(424);
    expect(recordingPeriod(60, 424)).toBe(424);
    expect(recordingPeriod(72, 424)).toBe(212);
    expect(notePeriod(60, { id: 1, name: 'w', data: '', lengthBytes: 32, loopStartBytes: 0, loopLengthBytes: 32, volume: 64, finetune: 0, designed: true })).toBe(424);
    expect(squarePeriod(200)).toBe(124);
  });

  it('designs waveforms with a peak of 127 from the starting shapes', () => {
    const sine = designWaveform(shapeHarmonics('sine'));
    expect(sine).toHaveLength(32);
    expect(Math.max(...sine)).toBe(127);
    expect(sine[0]).toBe(0);
    expect(shapeHarmonics('square')).toEqual([1, 0, 1 / 3, 0, 1 / 5, 0, 1 / 7, 0]);
    expect(shapeHarmonics('triangle').slice(0, 3)).toEqual([1, 0, -1 / 9]);
  });

  it('builds the bank from samples sorted by id, each padded to even, and names it from the song', () => {
    const sample = (id: number, bytes: number[]) => ({ id, name: `s${id}`, data: bytesToBase64(Int8Array.from(bytes)), lengthBytes: bytes.length, loopStartBytes: 0, loopLengthBytes: 0, volume: 64, finetune: 0 });
    const bank = sampleBankBytes({ amigaSamples: [sample(2, [5, 6]), sample(1, [1, -1, 3])] });
    expect([...bank]).toEqual([1, 255, 3, 0, 5, 6]);
    expect([...base64ToBytes(bytesToBase64(Int8Array.from([-128, 127])))]).toEqual([-128, 127]);
    // Every padding case, against the platform's own encoder.
    const bytes = Uint8Array.from({ length: 300 }, (_, i) => (i * 37 + 11) & 0xff);
    for (const length of [0, 1, 2, 3, 4, 5, 299, 300]) expect(bytesToBase64(bytes.subarray(0, length))).toBe(btoa(String.fromCharCode(...bytes.subarray(0, length))));
    expect(sampleBankName({ name: ' My Song! ' })).toBe('my-song-samples.bin');
    expect(sampleBankName({ name: '***' })).toBe('music-samples.bin');
  });
});

describe('Amiga envelopes', () => {
  it('plucks: 64, then 48 over 10 ticks, 20 over 25, 0 over 45', () => {
    const levels = envelopeLevels(ENVELOPE_PRESETS.pluck, 200);
    expect(levels[0]).toBe(64);
    expect(levels[10]).toBe(48);
    expect(levels[35]).toBe(20);
    expect(levels[80]).toBe(0);
    expect(levels[199]).toBe(0);
  });

  it('swells: holds 64 until the release, then falls to 0 over 60 ticks', () => {
    const levels = envelopeLevels(ENVELOPE_PRESETS.swell, 150);
    expect(levels[0]).toBe(0);
    expect(levels[35]).toBe(28);
    expect(levels[60]).toBe(64);
    expect(levels[149]).toBe(64);
    expect(levels).toHaveLength(210);
    expect(levels[209]).toBe(0);
  });

  it.each([
    ['level', 1, 80, { levels: [64, 64, 20, 0] }],
    ['level', 2, -5, { levels: [64, 48, 0, 0] }],
    ['level', 3, 12.6, { levels: [64, 48, 20, 13] }],
    ['rate', 0, 300, { rates: [255, 10, 25, 45] }],
    ['rate', 3, -1, { rates: [0, 10, 25, 0] }],
    ['sustain', 0, 7, { sustain: 3 }],
    ['sustain', 0, -4, { sustain: -1 }],
    ['sustain', 0, 1.2, { sustain: 1 }],
    ['level', 4, 10, { levels: [64, 48, 20, 0] }],
    ['rate', 1, Number.NaN, { rates: [0, 10, 25, 45] }],
  ] as const)('clamps a typed %s of segment %s = %s into range', (field, segment, value, expected) => {
    const next = withEnvelopeValue(ENVELOPE_PRESETS.pluck, field, value, segment);
    expect(next).toEqual({ ...ENVELOPE_PRESETS.pluck, ...expected });
    expect(ENVELOPE_PRESETS.pluck).toEqual({ levels: [64, 48, 20, 0], rates: [0, 10, 25, 45], sustain: -1 });
  });

  it('starts a typed value on an instrument without an envelope from the flat one', () => {
    expect(withEnvelopeValue(undefined, 'rate', 20, 1)).toEqual({ levels: [64, 64, 64, 64], rates: [0, 20, 0, 0], sustain: -1 });
  });

  it('counts an all-64, rate-0 envelope as none', () => {
    expect(isFlatEnvelope(ENVELOPE_PRESETS.organ)).toBe(true);
    expect(isFlatEnvelope(undefined)).toBe(true);
    expect(isFlatEnvelope(ENVELOPE_PRESETS.fade)).toBe(false);
  });
});
