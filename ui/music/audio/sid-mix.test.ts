import { describe, expect, it } from 'vitest';
import { createDefaultTune, defaultInstrument, emptyRows, type SidTune } from '../sid/sid-tune';
import { biquadCoefficients, createSidMixer, cutoffChanges, cutoffHz, shaperCurve } from './sid-mix';
import { renderSidWav } from './sid-render-job';
import { songTimeline } from './sid-timeline';
import { wavFrames } from './wav';

const RATE = 44100;

// Voice 0 plays a filtered instrument, voice 1 an unfiltered one.
function filteredTune(mode: SidTune['filter']['mode']): SidTune {
  const tune = createDefaultTune();
  tune.filter = { mode, cutoff: 1024, resonance: 4 };
  tune.instruments = [{ ...defaultInstrument(0), filter: true, waveform: 'sawtooth' }, { ...defaultInstrument(1), waveform: 'sawtooth' }];
  tune.patterns[0].rows = emptyRows(8);
  tune.patterns[0].rows[0][0] = { note: 'C-4', instrument: 1, effect: '' };
  return tune;
}

function peak(wav: Uint8Array): number {
  const view = new DataView(wav.buffer);
  let max = 0;
  for (let offset = 44; offset < wav.length; offset += 4) max = Math.max(max, Math.abs(view.getInt16(offset, true)));
  return max;
}

describe('filter curves and coefficients', () => {
  it.each([
    ['6581', 0, 90],
    ['6581', 2047, 8290],
    ['6581', 1024, 90 + Math.pow(1024 / 2047, 1.7) * 8200],
    ['8580', 0, 30],
    ['8580', 2047, 12030],
  ] as const)('the %s at cutoff %i is %f Hz', (model, cutoff, hz) => {
    expect(cutoffHz(model, cutoff)).toBeCloseTo(hz, 9);
  });

  it.each(['lowpass', 'highpass', 'bandpass', 'notch', 'peaking'] as const)('a %s biquad has the expected gain at DC and Nyquist', (type) => {
    const c = biquadCoefficients(type, 1000, 1.4, RATE);
    const dc = (c.b0 + c.b1 + c.b2) / (1 + c.a1 + c.a2);
    const nyquist = (c.b0 - c.b1 + c.b2) / (1 - c.a1 + c.a2);
    const expected = { lowpass: [1, 0], highpass: [0, 1], bandpass: [0, 0], notch: [1, 1], peaking: [1, 1] }[type];
    expect(dc).toBeCloseTo(expected[0], 9);
    expect(nyquist).toBeCloseTo(expected[1], 9);
  });

  it('bends the shaper harder on the 6581 and keeps its ends at ±1', () => {
    const soft = shaperCurve('6581');
    const hard = shaperCurve('8580');
    expect(soft).toHaveLength(1024);
    expect([soft[0], soft[1023], hard[0], hard[1023]]).toEqual([-1, 1, -1, 1]);
    expect(soft[767]).toBeGreaterThan(hard[767]);
    expect(hard[767]).toBeGreaterThan((2 * 767) / 1023 - 1);
  });
});

describe('mixing', () => {
  it('silences a filtered voice while the filter mode is off, as the chip does', () => {
    expect(peak(renderSidWav({ tune: filteredTune('off'), timeline: songTimeline(filteredTune('off')) }))).toBe(0);
    expect(peak(renderSidWav({ tune: filteredTune('lowpass'), timeline: songTimeline(filteredTune('lowpass')) }))).toBeGreaterThan(1000);
    const tune = filteredTune('off');
    tune.patterns[0].rows[0][1] = { note: 'E-4', instrument: 2, effect: '' };
    expect(peak(renderSidWav({ tune, timeline: songTimeline(tune) }))).toBeGreaterThan(1000);
  });

  it('routes voices by the instruments the timeline plays them with, and mutes disabled voices', () => {
    const tune = filteredTune('highpass');
    tune.patterns[0].rows[0][1] = { note: 'E-4', instrument: 2, effect: '' };
    tune.voiceEnabled = [true, false, true];
    const mixer = createSidMixer(tune, songTimeline(tune), { rate: RATE });
    expect(mixer.gains).toEqual([1, 0, 1]);
    expect(mixer.filterType).toBe('highpass');
    expect(createSidMixer(filteredTune('lowpass+bandpass+highpass'), songTimeline(tune), { rate: RATE }).filterType).toBe('peaking');
    expect(createSidMixer(filteredTune('off'), songTimeline(tune), { rate: RATE }).filterType).toBeNull();
  });

  it('moves the cutoff at the first F effect of a row, at the row\'s start', () => {
    const tune = filteredTune('lowpass');
    tune.patterns[0].rows[2] = [
      { note: null, instrument: 1, effect: 'V11' },
      { note: null, instrument: 1, effect: 'F10' },
      { note: null, instrument: 1, effect: 'F20' },
    ];
    tune.patterns[0].rows[5][2] = { note: null, instrument: 1, effect: 'FFF' };
    const changes = cutoffChanges(songTimeline(tune));
    expect(changes.map((change) => change.cutoff)).toEqual([128, 2040]);
    expect(changes[0].seconds).toBeCloseTo(0.24, 12);
    expect(changes[1].seconds).toBeCloseTo(0.6, 12);
  });

  it('gives the same audio whatever the chunk size, with the cutoff moving mid-way', () => {
    const tune = filteredTune('lowpass');
    tune.patterns[0].rows[3][2] = { note: null, instrument: 1, effect: 'F08' };
    const timeline = songTimeline(tune);
    const voices = [0, 1, 2].map((v) => Float32Array.from({ length: 30000 }, (_, i) => Math.sin(i * (0.01 + v * 0.03)) * 0.3));
    const run = (chunk: number) => {
      const mixer = createSidMixer(tune, timeline, { rate: RATE });
      const out = new Float32Array(30000);
      for (let from = 0; from < 30000; from += chunk) {
        const to = Math.min(30000, from + chunk);
        mixer.process(voices.map((voice) => voice.subarray(from, to)), from, out.subarray(from, to));
      }
      return out;
    };
    const whole = run(30000);
    const pieces = run(777);
    expect(pieces.findIndex((sample, i) => sample !== whole[i])).toBe(-1);
    expect(whole.some((sample) => Math.abs(sample) > 0.05)).toBe(true);
  });

  it('renders an audition with voice 0 alone', () => {
    const tune = filteredTune('lowpass');
    tune.patterns[0].rows[0][1] = { note: 'E-4', instrument: 2, effect: '' };
    const wav = renderSidWav({ tune, timeline: songTimeline(tune), voices: [false, true, false] });
    expect(wavFrames(wav)).toBe(Math.ceil(8 * 0.12 * RATE));
    expect(peak(wav)).toBeGreaterThan(1000);
    const alone = filteredTune('lowpass');
    expect(peak(renderSidWav({ tune: alone, timeline: songTimeline(alone), voices: [false, true, true] }))).toBe(0);
  });
});
