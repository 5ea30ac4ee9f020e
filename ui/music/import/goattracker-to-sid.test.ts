import { describe, expect, it } from 'vitest';
import { readSidTune, writeSidTune } from '../sid/sid-tune-format';
import { buildSng, type SngFixture } from './goattracker-fixture';
import { convertGoatTrackerToSidTune } from './goattracker-to-sid';

const C4 = 0x60 + 48; // GoatTracker note value of C-4 (MIDI 60)
const idle = [0, 255, 0];

function convert(song: SngFixture) {
  return convertGoatTrackerToSidTune(buildSng(song), 'songs/demo.sng');
}

function voiceNotes(song: SngFixture, voice = 0, rows = 4): (string | null)[] {
  return convert(song).tune.patterns[0].rows.slice(0, rows).map((row) => row[voice].note);
}

const instrument = (bytes: Partial<Record<'ad' | 'sr' | 'wave' | 'pulse' | 'filter' | 'vibrato' | 'delay' | 'gate' | 'first', number>>, name = '') => ({
  bytes: [bytes.ad ?? 0x09, bytes.sr ?? 0xa0, bytes.wave ?? 0, bytes.pulse ?? 0, bytes.filter ?? 0, bytes.vibrato ?? 0, bytes.delay ?? 0, bytes.gate ?? 2, bytes.first ?? 0x41],
  name,
});

describe('GoatTracker song to SID tune', () => {
  it('plays the next pattern three times after $D3 and transposes with $E0 and $E1', () => {
    const song: SngFixture = {
      subtunes: [[[0xd3, 1, 0xe0, 0, 0xe1, 0, 255, 0], idle, idle]],
      patterns: [[[C4, 0, 0, 0]], [[C4 + 2, 0, 0, 0]]],
    };
    expect(voiceNotes(song, 0, 6)).toEqual(['D-4', 'D-4', 'D-4', 'G#2', 'A-2', null]);
  });

  it.each([
    [0xef, 'B-3'],
    [0xf0, 'C-4'],
    [0xfe, 'D-5'],
  ])('reads order byte $%s as one signed transpose', (entry, note) => {
    expect(voiceNotes({ subtunes: [[[entry, 0, 255, 0], idle, idle]], patterns: [[[C4, 0, 0, 0]]] }, 0, 1)).toEqual([note]);
  });

  it('turns key-off into OFF, key-on into an empty row, and warns once each', () => {
    const { tune, warnings } = convert({ patterns: [[[C4, 1, 0, 0], [190, 0, 0, 0], [191, 0, 0, 0], [191, 0, 0, 0]]] });
    expect(tune.patterns[0].rows.slice(0, 4).map((row) => row[0].note)).toEqual(['C-4', 'OFF', null, null]);
    expect(warnings).toEqual(['GoatTracker key-on rows were imported as empty tracker rows.']);
  });

  it('skips a missing pattern with a warning', () => {
    const { tune, warnings } = convert({ subtunes: [[[5, 0, 255, 0], idle, idle]], patterns: [[[C4, 0, 0, 0]]] });
    expect(tune.patterns[0].rows[0][0].note).toBe('C-4');
    expect(warnings).toContain('Pattern 05 was referenced but is missing.');
  });

  it('keeps the first 32 of 40 used instruments and numbers them from 1', () => {
    const instruments = Array.from({ length: 40 }, (_, i) => instrument({ ad: i }, `Goat ${i + 1}`));
    const rows = Array.from({ length: 40 }, (_, i) => [C4, 40 - i, 0, 0]);
    const { tune, warnings } = convert({ instruments, patterns: [rows] });
    expect(tune.instruments).toHaveLength(32);
    expect(tune.instruments[0]).toMatchObject({ id: 1, name: 'Goat 1' });
    expect(tune.patterns[1].rows[7][0]).toMatchObject({ note: 'C-4', instrument: 1 });
    expect(tune.patterns[0].rows[8][0].instrument).toBe(32);
    expect(warnings).toContain('This song uses 40 instruments; only the first 32 used instruments were imported.');
    expect(readSidTune(writeSidTune(tune)).patterns[0].rows[8][0].instrument).toBe(32);
  });

  it('rebuilds an instrument from its tables, following a wave table that loops', () => {
    const { tune, warnings } = convert({
      instruments: [instrument({ ad: 0x1a, sr: 0xc5, wave: 1, pulse: 1, vibrato: 1, delay: 40, gate: 0x43, first: 0x15 }, 'Lead')],
      // wave: pulse+... then a 2-tick delay, sawtooth, then jump back to step 1 (a loop).
      tables: [[[0x41, 0], [2, 0], [0x21, 5], [255, 1]], [[0x88, 0x00], [0x10, 0x20]], [], [[6, 20]]],
      patterns: [[[C4, 1, 0, 0]]],
    });
    expect(tune.instruments[0]).toMatchObject({
      name: 'Lead',
      waveform: 'triangle',
      attack: 1, decay: 10, sustain: 12, release: 5,
      gateTicks: 3,
      vibratoDelay: 32,
      vibratoSpeed: 6,
      vibratoDepth: 10,
      ringMod: true,
      sync: false,
      hardRestart: true,
      pulseWidth: 2048,
      pulseModDepth: 512,
      waveTable: [{ tick: 0, waveform: 'pulse' }, { tick: 3, waveform: 'sawtooth' }],
    });
    expect(warnings).toEqual(expect.arrayContaining([
      'Wavetable pitch offsets were not reproduced; the imported notes remain editable.',
      'GoatTracker pulse tables were approximated as a simple pulse-width modulation amount.',
      'An instrument disables GoatTracker gate-off timing; its gate length was bounded for the Workshop player.',
      'Some GoatTracker first-frame control bits were reduced to the Workshop waveform, sync, ring-modulation, and gate controls.',
    ]));
  });

  it.each([
    [1, 0x01, 'U01'],
    [2, 0x40, 'D10'],
    [3, 0x00, 'U01'],
    [4, 0x23, 'V12'],
    [12, 0x7f, 'F7F'],
    [5, 0x11, ''],
  ])('turns command %s with data $%s into %j', (command, data, effect) => {
    const { tune } = convert({ patterns: [[[C4, 0, command, data]]] });
    expect(tune.patterns[0].rows[0][0].effect).toBe(effect);
  });

  it('names the tune, warns about subtunes, copyright and restarts, and reads the filter table', () => {
    const { tune, warnings } = convert({
      name: '',
      copyright: '2026 Me',
      subtunes: [[[0, 255, 1], idle, idle], [idle, idle, idle]],
      instruments: [instrument({ filter: 1 })],
      tables: [[], [], [[0x90, 0xa0], [0, 100], [0x05, 0x10]], []],
      patterns: [[[C4, 1, 0, 0]]],
    });
    expect(tune.name).toBe('demo');
    expect(tune.filter).toEqual({ mode: 'lowpass', cutoff: 800, resonance: 10 });
    expect(warnings).toEqual(expect.arrayContaining([
      'This file contains 2 subtunes; only subtune 0 was imported.',
      'The GoatTracker copyright field is not stored in the Workshop project format.',
      'Channel 1 uses a GoatTracker restart position; the converted tune loops at the Workshop song boundary.',
      'GoatTracker filter modulation was reduced to the imported static filter settings.',
    ]));
    expect(tune.loop).toBe(true);
    expect(tune.masterVolume).toBe(15);
  });

  it('moves notes transposed below C-0 up by octaves with one warning', () => {
    const { tune, warnings } = convert({ subtunes: [[[0xe0, 0, 255, 0], idle, idle]], patterns: [[[0x60, 0, 0, 0], [0x61, 0, 0, 0]]] });
    expect(tune.patterns[0].rows.slice(0, 2).map((row) => row[0].note)).toEqual(['G#0', 'A-0']);
    expect(warnings).toContain('2 notes were transposed below C-0, the lowest a tracker cell holds, and moved up by octaves.');
  });
});
