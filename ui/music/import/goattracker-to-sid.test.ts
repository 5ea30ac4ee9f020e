import { describe, expect, it } from 'vitest';
import { createVoiceRenderer } from '../audio/sid-render';
import { songTimeline } from '../audio/sid-timeline';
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
    expect(voiceNotes(song, 0, 6)).toEqual(['D-4', 'D-4', 'D-4', 'G#2', 'A-2']);
  });

  it('ends, and so loops, after the song\'s last row: no padding to a whole pattern', () => {
    const rows = Array.from({ length: 40 }, (_, row) => [row % 8 === 0 ? C4 : 0xbd, 0, 0, 0]);
    const { tune } = convert({ subtunes: [[[0, 255, 0], [0, 255, 0], [0, 255, 0]]], patterns: [rows] });
    expect(tune.patterns.map((pattern) => pattern.rows.length)).toEqual([32, 8]);
    expect(songTimeline(tune).totalSeconds).toBeCloseTo(40 * 0.12, 6);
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
      // Gate-timer bit $40: GoatTracker never clears the gate before the next note.
      gateTicks: 32,
      vibratoDelay: 32,
      vibratoSpeed: 6,
      vibratoDepth: 10,
      ringMod: true,
      sync: false,
      hardRestart: true,
      // $800, then 16 frames of +$20: a sweep from $800 to $A00.
      pulseWidth: 2304,
      pulseModDepth: 256,
      // The delay step holds the pulse for its own frame and two more.
      waveTable: [{ tick: 0, waveform: 'pulse' }, { tick: 4, waveform: 'sawtooth' }],
    });
    expect(warnings).toEqual(expect.arrayContaining([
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
    expect(tune.instruments[0].filter).toBe(true);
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

  it.each([
    [0x90, 'lowpass'],
    [0xa0, 'bandpass'],
    [0xc0, 'highpass'],
    [0xb0, 'lowpass+bandpass'],
    [0xd0, 'notch'],
    [0xe0, 'bandpass+highpass'],
    [0xf1, 'lowpass+bandpass+highpass'],
  ])('reads filter control $%s as the chip mode %s', (control, mode) => {
    const { tune } = convert({ instruments: [instrument({ filter: 1 })], tables: [[], [], [[control, 0x80], [0, 60]], []], patterns: [[[C4, 1, 0, 0]]] });
    expect(tune.filter.mode).toBe(mode);
    expect(tune.instruments[0].filter).toBe(true);
  });

  it('leaves a routed instrument unfiltered rather than silent when no filter type is set', () => {
    const { tune } = convert({ instruments: [instrument({ filter: 1 })], tables: [[], [], [[0x80, 0x80], [0, 60]], []], patterns: [[[C4, 1, 0, 0]]] });
    expect(tune.filter.mode).toBe('off');
    expect(tune.instruments[0].filter).toBe(false);
  });

  it.each([
    ['no tempo command: GoatTracker\'s 6', [], 6, 125, []],
    ['F0A on the first row', [[0, 15, 0x0a]], 10, 125, []],
    ['F03 on the first row', [[0, 15, 0x03]], 3, 125, []],
    ['F14 (20 frames a row)', [[0, 15, 0x14]], 16, 100, []],
    ['a later change', [[0, 15, 0x07], [2, 15, 0x06]], 7, 125, [/changes its GoatTracker tempo as it plays \(to 6 frames a row\).*starting tempo of 7 frames a row \(140 ms/]],
    ['a channel tempo', [[0, 15, 0x06], [2, 15, 0x84]], 6, 125, [/gives a channel its own GoatTracker tempo/, /to 4 frames a row/]],
    ['funktempo 9/6', [[0, 14, 0x01]], 8, 125, [/funktempo \(rows alternating 9 and 6 frames\).*uses 8 frames a row/]],
  ])('plays the song at its tempo: %s', (_, commands, speed, bpm, expected) => {
    const rows = [[C4, 1, 0, 0], [0xbd, 0, 0, 0], [C4, 0, 0, 0], [0xbd, 0, 0, 0]];
    for (const [row, command, data] of commands as number[][]) rows[row] = [rows[row][0], rows[row][1], command, data];
    const { tune, warnings } = convert({ instruments: [instrument({})], tables: [[], [], [], [[9, 6]]], patterns: [rows] });
    expect(tune).toMatchObject({ speed, bpm });
    for (const pattern of expected as RegExp[]) expect(warnings.some((warning) => pattern.test(warning))).toBe(true);
  });

  it('starts at the tempo kept in the unused instrument 63, and a first-row Fxx overrides it', () => {
    const instruments = Array.from({ length: 63 }, (_, i) => instrument(i === 62 ? { ad: 0x05 } : {}));
    const rows = [[C4, 1, 0, 0], [0xbd, 0, 0, 0]];
    expect(convert({ instruments, patterns: [rows] }).tune.speed).toBe(5);
    expect(convert({ instruments, patterns: [[[C4, 1, 15, 0x09], [0xbd, 0, 0, 0]]] }).tune.speed).toBe(9);
  });

  it('keeps a held note open until the gate timer before the next note, and a one-row note for the frames it has', () => {
    // Tempo 6, gate timer 2: a note lasting four rows holds; one lasting one row is open 6 - 2 frames.
    const held = convert({ instruments: [instrument({ gate: 2 })], patterns: [[[C4, 1, 0, 0], [0xbd, 0, 0, 0], [0xbd, 0, 0, 0], [0xbd, 0, 0, 0], [C4, 1, 0, 0]]] });
    expect(held.tune.instruments.map((i) => i.gateTicks)).toEqual([32]);
    // Played: three rows (0.36 s) in, the held note's gate is still open at its sustain level.
    const renderer = createVoiceRenderer(held.tune, songTimeline(held.tune), 44100, { seconds: 0.4 });
    const scratch = [0, 1, 2].map(() => new Float32Array(renderer.frames));
    renderer.renderInto(scratch, 0, Math.round(0.36 * 44100));
    expect(renderer.snapshot(0)).toMatchObject({ gateOpen: true, level: 10 / 15 });
    const mixed = convert({ instruments: [instrument({ gate: 2 }, 'Bass')], patterns: [[[C4, 1, 0, 0], [C4, 1, 0, 0], [C4, 1, 0, 0], [0xbd, 0, 0, 0], [0xbd, 0, 0, 0], [C4, 1, 0, 0]]] });
    expect(mixed.tune.instruments.map((i) => [i.name, i.gateTicks])).toEqual([['Bass', 32], ['Bass short', 4]]);
    expect(mixed.tune.patterns[0].rows.slice(0, 3).map((row) => row[0].instrument)).toEqual([2, 2, 1]);
  });

  it.each([
    ['a chord looping on itself', [[0x41, 0], [0x41, 4], [0x41, 7], [255, 1]], [0, 4, 7], 1],
    ['delay steps of one frame after a +12 start', [[0x41, 0x0c], [1, 8], [1, 5], [1, 0], [255, 2]], [8, 5, 0], 2],
    ['a drum hit then a held note', [[0x81, 0xdf], [0x41, 0], [255, 2]], [0], 1],
    ['a program that stops on a fifth', [[0x41, 0], [0x41, 7], [255, 0]], [7], 1],
  ])('plays a wave table\'s notes as the arpeggio: %s', (_, wave, arpeggio, rate) => {
    const { tune, warnings } = convert({ instruments: [instrument({ wave: 1 })], tables: [wave as [number, number][], [], [], []], patterns: [[[C4, 1, 0, 0]]] });
    expect(tune.instruments[0]).toMatchObject({ arpeggio, arpeggioRate: rate });
    expect(warnings).not.toContain('Wavetable pitch offsets were not reproduced; the imported notes remain editable.');
  });

  it('plays a shorter channel on from its restart position and says the channels loop apart', () => {
    const { tune, warnings } = convert({
      subtunes: [[[0, 0, 255, 0], [1, 2, 255, 1], idle]],
      patterns: [Array.from({ length: 16 }, (_, row) => [row === 0 ? C4 : 0xbd, 0, 0, 0]), [[C4 + 2, 0, 0, 0]], Array.from({ length: 3 }, () => [C4 + 4, 0, 0, 0])],
    });
    const notes = tune.patterns[0].rows.map((row) => row[1].note);
    expect(notes.slice(0, 10)).toEqual(['D-4', 'E-4', 'E-4', 'E-4', 'E-4', 'E-4', 'E-4', 'E-4', 'E-4', 'E-4']);
    expect(notes.slice(10, 32).every((note) => note === 'E-4' || note === null)).toBe(true);
    expect(warnings).toContain('The channels are of different lengths (32, 4, 16 rows); GoatTracker loops each channel on its own, so the shorter ones play on from their restart position until the longest ends, and the Workshop tune then loops all three together.');
  });
});
