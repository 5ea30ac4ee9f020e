import { describe, expect, it } from 'vitest';
import { SID_TAIL_LIMIT_MS, stepCurves } from './sfx-curves';
import { amigaStepPeriods, paulaPeriodHz, PAULA_CLOCK_PAL } from './sfx-derived';
import { newSound, type SfxStep } from './sfx-model';

const step = (change: Partial<SfxStep>): SfxStep => ({ durationMs: 100, channel: 'pulse1', startHz: 200, endHz: 800, volume: 1, duty: 0.5, noiseMode: 'white', ...change });

describe('step drawings', () => {
  it('draws the APU gain shape and the exponential sweep, silent after the step', () => {
    const { spanMs, amplitude, pitchHz } = stepCurves(newSound('nes'), step({}));
    // The drawing spans the step itself, not a fixed window.
    expect(spanMs).toBe(100);
    expect(amplitude).toHaveLength(101);
    expect(stepCurves(newSound('nes'), step({ durationMs: 420 })).spanMs).toBe(420);
    expect(amplitude[0]).toBeCloseTo(0.001, 3);
    // The ramp lasts min(25 ms, 20 % of 100 ms) = 20 ms, then the level falls to 0.001 at the end.
    expect(amplitude[20]).toBeCloseTo(1, 3);
    expect(amplitude[99]).toBeLessThan(0.002);
    expect(amplitude[100]).toBe(0);
    expect(pitchHz[0]).toBeCloseTo(200);
    expect(pitchHz[50]).toBeCloseTo(400);
    expect(pitchHz[100]).toBeCloseTo(800);
  });

  it('draws Paula at its flat level and the pitches its quantised periods play', () => {
    const sound = { ...newSound('amiga'), amiga: { ...newSound('amiga').amiga, masterVolume: 32, clock: 'pal' as const } };
    const sweep = step({ durationMs: 60, volume: 0.5 });
    const { amplitude, pitchHz } = stepCurves(sound, sweep);
    expect(amplitude[0]).toBeCloseTo(0.25);
    expect(amplitude[59]).toBeCloseTo(0.25);
    expect(amplitude[60]).toBe(0);
    const periods = amigaStepPeriods(sound, sweep);
    expect(periods).toHaveLength(3);
    expect(pitchHz.slice(0, 60)).toEqual([0, 1, 2].flatMap((frame) => Array(20).fill(paulaPeriodHz(periods[frame], PAULA_CLOCK_PAL))));
  });

  it('draws the SID envelope: attack, decay to sustain, release once the gate time is over', () => {
    const base = newSound('c64');
    // Attack 2 ms, decay 6 ms to sustain 8/15, release 24 ms; the gate closes after 2 PAL frames (40 ms).
    const instrument = { ...base.sid.instrument, attack: 0, decay: 0, sustain: 8, release: 1, gateTicks: 2 };
    const sound = { ...base, sid: { ...base.sid, masterVolume: 15, clock: 'pal' as const, instrument } };
    const { spanMs, amplitude, pitchHz } = stepCurves(sound, step({ durationMs: 200 }));
    // The chip's attack reaches the top in 2.3 ms and its decay starts at once, so a drawing at
    // one point a millisecond passes close under the peak rather than on it.
    expect(Math.max(...amplitude.slice(0, 4))).toBeGreaterThan(0.8);
    expect(amplitude[30]).toBeCloseTo(8 / 15, 3);
    expect(amplitude[50]).toBeLessThan(8 / 15);
    expect(amplitude[70]).toBe(0);
    expect(spanMs).toBe(200);
    expect(pitchHz).toHaveLength(201);
  });

  it('follows a SID release past the end of the step until it dies away, up to a limit', () => {
    const base = newSound('c64');
    const sound = (release: number) => ({
      ...base,
      sid: { ...base.sid, masterVolume: 15, clock: 'pal' as const, instrument: { ...base.sid.instrument, attack: 0, decay: 0, sustain: 15, release, gateTicks: 50 } },
    });
    // The gate outlasts the 100 ms step, so the release starts at its end.
    const tail = stepCurves(sound(4), step({ durationMs: 100 }));
    expect(tail.spanMs).toBeGreaterThan(150);
    expect(tail.amplitude[100]).toBeGreaterThan(0.9);
    expect(tail.amplitude[tail.spanMs]).toBe(0);
    expect(tail.pitchHz[101]).toBeNull();
    expect(stepCurves(sound(15), step({ durationMs: 100 })).spanMs).toBe(100 + SID_TAIL_LIMIT_MS);
  });
});
