import { describe, expect, it } from 'vitest';
import { exampleTunes } from './sid-example-tunes';
import { registerAddressText, sidRegisterView } from './sid-registers';
import { estimatePlayerSize } from './sid-size';
import { createDefaultTune, defaultInstrument, emptyRows } from './sid-tune';
import { hardwareSpeed, noteChipFrequency, noteHz, playerGateTicks, rowSeconds, tickScale } from './sid-timing';

describe('pitch', () => {
  it.each([
    [69, 'pal', 0, 7493],
    [69, 'ntsc', 0, 7218],
    [60, 'pal', 0, 4455],
    [69, 'pal', 100, 7938],
    [127, 'pal', 100, 65535],
    [0, 'pal', 0, 139],
  ] as const)('MIDI %i on %s, tuned %i cents, is chip value %i', (midi, clock, cents, value) => {
    expect(noteChipFrequency(midi, clock, cents)).toBe(value);
  });

  it('detunes in cents', () => {
    expect(noteHz(69)).toBe(440);
    expect(noteHz(69, 1200)).toBeCloseTo(880, 9);
  });
});

describe('timing', () => {
  it.each([
    [125, 6, 'pal', 0.12, 6, 1],
    [150, 6, 'pal', 0.1, 5, 5 / 6],
    [125, 6, 'ntsc', 0.12, 7, 7 / 6],
    [30, 16, 'ntsc', 4 / 3, 80, 5],
    [300, 1, 'pal', 1 / 120, 1, 1],
  ] as const)('%i bpm at speed %i on %s: rows of %f s, hardware speed %i', (bpm, speed, clock, seconds, frames, scale) => {
    const tune = { bpm, speed, clock };
    expect(rowSeconds(tune)).toBeCloseTo(seconds, 12);
    expect(hardwareSpeed(tune)).toBe(frames);
    expect(tickScale(tune)).toBeCloseTo(scale, 12);
  });

  it('scales gate ticks into player frames, at least one', () => {
    expect(playerGateTicks(5, { bpm: 125, speed: 6, clock: 'pal' })).toBe(5);
    expect(playerGateTicks(5, { bpm: 150, speed: 6, clock: 'pal' })).toBe(4);
    expect(playerGateTicks(1, { bpm: 300, speed: 16, clock: 'pal' })).toBe(1);
  });
});

describe('register view', () => {
  it('maps a cell and its instrument onto the voice\'s registers and the filter', () => {
    const tune = createDefaultTune();
    tune.filter = { mode: 'bandpass', cutoff: 1181, resonance: 9 };
    tune.masterVolume = 12;
    tune.instruments = [defaultInstrument(0), { ...defaultInstrument(1), filter: true }, defaultInstrument(2)];
    const instrument = { ...defaultInstrument(0), waveform: 'triangle+pulse', pulseWidth: 0x123, attack: 2, decay: 9, sustain: 12, release: 4, ringMod: true, sync: true };
    const view = sidRegisterView(tune, 1, { note: 'A-4', instrument: 1, effect: '' }, instrument);
    expect(view.map((entry) => [registerAddressText(entry.address), entry.label, entry.value])).toEqual([
      ['$D407', 'FREQ LO', 7493 & 255],
      ['$D408', 'FREQ HI', 7493 >> 8],
      ['$D409', 'PULSE LO', 0x23],
      ['$D40A', 'PULSE HI', 0x01],
      ['$D40B', 'CONTROL', 16 + 64 + 2 + 4 + 1],
      ['$D40C', 'ATTACK / DECAY', 0x29],
      ['$D40D', 'SUSTAIN / RELEASE', 0xc4],
      ['$D415', 'FILTER LO', 5],
      ['$D416', 'FILTER HI', 147],
      ['$D417', 'RESONANCE / ROUTE', 0x92],
      ['$D418', 'MODE / VOLUME', 32 + 12],
    ]);
  });
});

describe('size estimate', () => {
  it('counts only the base player for a tune without features', () => {
    const tune = createDefaultTune();
    tune.patterns[0].rows = emptyRows(32);
    expect(estimatePlayerSize(tune)).toEqual({ tables: 32 * 3 * 2 + 622, player: 2120, total: 32 * 6 + 622 + 2120 });
  });

  it('adds each feature\'s tables and code', () => {
    const tune = exampleTunes()[0];
    tune.voiceStealGuard = { busy: 'BUSY', skips: ['A', null, null], voiceVariableOffset: 1 };
    tune.stream = { data: 'ab'.repeat(1000), frames: 10, rateHz: 50, startFrame: 0, encoding: 'mask' };
    // 5 patterns of 16 rows with effects; the chord's [0, 4, 7] at rate 1 adds 3 entries to the
    // 32 single-entry arpeggios; the drum has 3 wave steps; the lead has vibrato.
    const rows = 80;
    const tables = rows * 3 * 4 + 622 + (66 + 33 + 35) + (33 + 33 + 6) + (132 + 64);
    const player = 2120 + 200 + 187 + 783 + 638;
    expect(estimatePlayerSize(tune)).toEqual({ tables, player, total: tables + player, exact: 1000 + 566 });
  });

  it('adds the large-table cost past 256 entries', () => {
    const tune = createDefaultTune();
    tune.patterns[0].rows = emptyRows(86);
    expect(estimatePlayerSize(tune).player).toBe(2120 + 130);
  });
});
