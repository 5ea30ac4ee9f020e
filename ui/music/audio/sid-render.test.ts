import { describe, expect, it } from 'vitest';
import { createDefaultTune, defaultInstrument, emptyRows, type SidCell, type SidInstrument, type SidTune } from '../sid/sid-tune';
import { noteHz } from '../sid/sid-timing';
import { renderVoices } from './sid-render';
import { auditionTimeline, patternTimeline, songTimeline } from './sid-timeline';
import { WAVE_NOISE, WAVE_PULSE } from './sid-voice';

const RATE = 44100;

// A PAL tune at 125 bpm, speed 6 (rows of 0.12 s, ticks of 0.02 s), with `cells` per row for voice 0.
function tuneWith(instrument: Partial<SidInstrument>, cells: Array<Partial<SidCell> | null>, rows = 16): SidTune {
  const tune = createDefaultTune();
  tune.instruments = [{ ...defaultInstrument(0), ...instrument }];
  tune.patterns[0].rows = emptyRows(rows);
  cells.forEach((cell, row) => {
    if (cell) tune.patterns[0].rows[row][0] = { note: null, instrument: 1, effect: '', ...cell };
  });
  return tune;
}

// Voice 0's state at the start of each given time.
function statesAt(tune: SidTune, times: number[], options = {}) {
  const rendered = renderVoices(tune, songTimeline(tune), RATE, options);
  return times.map((time) => {
    const frame = Math.round(time * RATE);
    rendered.render(frame, frame + 1);
    return rendered.snapshot(0);
  });
}

describe('timelines', () => {
  it('plays the enabled patterns of the order; a single pattern plays even when disabled', () => {
    const tune = createDefaultTune();
    tune.patterns = [0, 1, 2].map((id) => ({ id, name: `P${id}`, rows: emptyRows(id + 1) }));
    tune.order = [2, 0, 1, 2];
    tune.patternEnabled = [2, 1];
    expect(songTimeline(tune).rows.map((row) => `${row.patternId}:${row.rowIndex}`)).toEqual(['2:0', '2:1', '2:2', '1:0', '1:1', '2:0', '2:1', '2:2']);
    expect(songTimeline(tune).totalSeconds).toBeCloseTo(8 * 0.12, 12);
    expect(patternTimeline(tune, 0)?.rows).toHaveLength(1);
    expect(patternTimeline(tune, 9)).toBeNull();
  });

  it('auditions a note for 1.5 s of rows, then 12 rows of OFF', () => {
    const timeline = auditionTimeline(defaultInstrument(2), 'C-4', 0.12);
    expect(timeline.rows).toHaveLength(13 + 12);
    expect(timeline.rows[0].cells[0]).toEqual({ note: 'C-4', instrument: 3, effect: '' });
    expect(timeline.rows.slice(1, 13).every((row) => row.cells[0].note === null)).toBe(true);
    expect(timeline.rows.slice(13).every((row) => row.cells[0].note === 'OFF' && row.cells[1].note === null)).toBe(true);
  });
});

describe('rendering voices', () => {
  it('renders 64 rows at 125 bpm, speed 6 into 7.68 s, 338,688 frames, in any ascending ranges', { timeout: 60_000 }, () => {
    const tune = tuneWith({ waveform: 'sawtooth' }, [{ note: 'C-4' }, null, { note: 'E-4' }], 64);
    const timeline = songTimeline(tune);
    expect(timeline.totalSeconds).toBeCloseTo(7.68, 12);
    const whole = renderVoices(tune, timeline, RATE);
    const pieces = renderVoices(tune, timeline, RATE);
    expect(whole.frames).toBe(338688);
    expect(whole.voices.map((voice) => voice.length)).toEqual([338688, 338688, 338688]);
    whole.render(0, 338688);
    pieces.render(0, 1000);
    pieces.render(1000, 88200);
    pieces.render(88200, 400000);
    expect(pieces.voices[0].findIndex((sample, i) => sample !== whole.voices[0][i])).toBe(-1);
    expect(whole.voices[0].some((sample) => sample !== 0)).toBe(true);
    expect(() => pieces.render(10, 20)).toThrow();
  });

  it('closes the gate gateTicks / 50 s after the note on PAL at hardware speed 6', () => {
    const tune = tuneWith({ gateTicks: 5 }, [{ note: 'C-4' }]);
    const [before, after] = statesAt(tune, [0.0999, 0.1001]);
    expect(before.gateOpen).toBe(true);
    expect(after.gateOpen).toBe(false);
  });

  it('holds a note through empty cells while the gate lasts the row, and releases it at OFF', () => {
    const tune = tuneWith({ gateTicks: 32, attack: 0, decay: 0, sustain: 9 }, [{ note: 'C-4' }, null, null, { note: 'OFF' }]);
    const [held, released, later] = statesAt(tune, [0.35, 0.365, 0.5]);
    expect(held).toMatchObject({ gateOpen: true, note: 60, level: 9 / 15 });
    expect(released.gateOpen).toBe(false);
    expect(released.level).toBeLessThan(9 / 15);
    expect(later.level).toBeLessThan(released.level);
  });

  it('steps A47 through root, +4 and +7 each arpeggioRate ticks', () => {
    const tune = tuneWith({ arpeggioRate: 2 }, [{ note: 'C-4', effect: 'A47' }]);
    const ticks = [0, 1, 2, 3, 4, 5, 6, 7].map((tick) => tick * 0.02 + 0.005);
    const offsets = statesAt(tune, ticks).map((state) => Math.round(12 * Math.log2(state.frequency / noteHz(60))));
    expect(offsets).toEqual([0, 0, 4, 4, 7, 7, 0, 0]);
  });

  it('uses the instrument\'s arpeggio when the cell has no A effect', () => {
    const tune = tuneWith({ arpeggio: [0, 12], arpeggioRate: 1 }, [{ note: 'C-4' }]);
    const [first, second] = statesAt(tune, [0.005, 0.025]);
    expect(second.frequency / first.frequency).toBeCloseTo(2, 9);
  });

  it('starts vibrato after its delay and stays within its depth', () => {
    const tune = tuneWith({ vibratoDepth: 50, vibratoSpeed: 7, vibratoDelay: 3 }, [{ note: 'A-4' }]);
    const times = Array.from({ length: 50 }, (_, i) => 0.061 + i * 0.004);
    const [early] = statesAt(tune, [0.059]);
    const cents = statesAt(tune, times).map((state) => 1200 * Math.log2(state.frequency / 440));
    expect(early.frequency).toBe(440);
    expect(Math.max(...cents)).toBeGreaterThan(40);
    expect(Math.min(...cents)).toBeLessThan(-40);
    expect(Math.max(...cents.map(Math.abs))).toBeLessThanOrEqual(50 + 1e-9);
  });

  it('slides U and D by the parameter over the row, in chip frequency steps', () => {
    const up = tuneWith({}, [{ note: 'A-4', effect: 'U10' }]);
    const down = tuneWith({}, [{ note: 'A-4', effect: 'D10' }]);
    // After a whole row: 16 chip units per frame over hardware speed - 1 = 5 frames.
    const hzPerUnit = 440 / 7493;
    const late = Math.round(0.1199 * RATE) / RATE;
    expect(statesAt(up, [late])[0].frequency).toBeCloseTo(440 + 16 * 5 * hzPerUnit * (late / 0.12), 6);
    expect(statesAt(down, [0.06])[0].frequency).toBeCloseTo(440 - 16 * 5 * hzPerUnit * 0.5, 6);
  });

  it('runs the wave program by ticks from the note start', () => {
    const tune = tuneWith({ waveform: 'noise', waveTable: [{ tick: 3, waveform: 'pulse' }, { tick: 0, waveform: 'noise' }] }, [{ note: 'C-4' }]);
    const states = statesAt(tune, [0.001, 0.059, 0.061]);
    expect(states.map((state) => state.waveform)).toEqual([WAVE_NOISE, WAVE_NOISE, WAVE_PULSE]);
  });

  it('closes the gate of a voice disabled in the tune', () => {
    const tune = tuneWith({ gateTicks: 32 }, [{ note: 'C-4' }, { note: null }]);
    tune.voiceEnabled = [false, true, true];
    expect(statesAt(tune, [0.05])[0]).toMatchObject({ note: null, gateOpen: false, level: 0 });
  });
});

describe('sync and ring modulation', () => {
  // A source voice without a note runs at the fallback frequency; 44100 / 128 Hz advances its
  // phase by exactly 1/128 a sample, so it wraps every 128 samples.
  const sourceHz = RATE / 128;

  function voice1(instrument: Partial<SidInstrument>): Float32Array {
    const tune = tuneWith({ gateTicks: 32, attack: 0, decay: 0, sustain: 15 }, []);
    tune.instruments.push({ ...defaultInstrument(1), gateTicks: 32, attack: 0, decay: 0, sustain: 15, ...instrument });
    tune.patterns[0].rows[0][1] = { note: 'A-4', instrument: 2, effect: '' };
    const rendered = renderVoices(tune, songTimeline(tune), RATE, { fallbackHz: sourceHz, dcBlock: false, seconds: 0.2 });
    rendered.render(0, rendered.frames);
    return rendered.voices[1];
  }

  it('restarts a synced voice on each wrap of the voice before it', () => {
    const synced = voice1({ waveform: 'sawtooth', sync: true });
    const free = voice1({ waveform: 'sawtooth' });
    const from = 4410;
    const periodic = (samples: Float32Array) => samples.slice(from, from + 1000).every((value, i) => Math.abs(value - samples[from + i + 128]) < 1e-6);
    expect(periodic(synced)).toBe(true);
    expect(periodic(free)).toBe(false);
  });

  it('folds a ring-modulated triangle by the source\'s top bit', () => {
    const plain = voice1({ waveform: 'triangle' });
    const ring = voice1({ waveform: 'triangle', ringMod: true });
    // While the source is in its lower half (top bit clear) the ring fold mirrors the triangle:
    // 4094 - value, so the two samples sum to -2/2048 at full level.
    const frame = 128 * 40 + 10;
    expect(plain[frame] + ring[frame]).toBeCloseTo((-2 / 2048) * 0.22, 7);
    // In the upper half both folds agree.
    expect(ring[frame + 64]).toBe(plain[frame + 64]);
    // Sawtooth has no fold: ring modulation leaves it alone.
    expect(voice1({ waveform: 'sawtooth', ringMod: true })).toEqual(voice1({ waveform: 'sawtooth' }));
  });
});
