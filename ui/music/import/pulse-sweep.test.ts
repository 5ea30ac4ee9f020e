import { describe, expect, it } from 'vitest';
import { ownSweep, wholeTuneSweep } from './pulse-sweep';

/** 25 registers with the given voices gated on pulse at the given widths. */
function frame(widths: (number | null)[]): Uint8Array {
  const registers = new Uint8Array(25);
  widths.forEach((width, voice) => {
    if (width === null) return;
    registers[voice * 7 + 2] = width & 255;
    registers[voice * 7 + 3] = width >> 8;
    registers[voice * 7 + 4] = 0x41;
  });
  return registers;
}

/** A triangle sweep between 1024 and 3072, `period` frames a cycle. */
const sweepAt = (f: number, period: number) => 1024 + Math.round((2048 * Math.abs(((f / period) % 1) * 2 - 1)));

describe('pulse sweeps', () => {
  it('finds a whole-tune sweep all voices follow, with its centre, depth and speed', () => {
    const frames = Array.from({ length: 200 }, (_, f) => frame([sweepAt(f, 50), sweepAt(f, 50) + 20, null]));
    const sweep = wholeTuneSweep(frames, 50);
    expect(sweep).toMatchObject({ centre: 2058, depth: 1024 });
    // Four 50-frame cycles in four seconds.
    expect(sweep!.speed).toBe(1);
  });

  it.each([
    ['voices that disagree', (f: number) => frame([sweepAt(f, 50), 4095 - sweepAt(f, 50), null])],
    ['a range under 128', (f: number) => frame([2000 + (f % 50), null, null])],
    ['a single rise', (f: number) => frame([1024 + f * 10, null, null])],
  ])('finds no whole-tune sweep for %s', (_case, make) => {
    expect(wholeTuneSweep(Array.from({ length: 200 }, (_, f) => make(f)), 50)).toBeNull();
  });

  it('reads a note’s own sweep as half its range and its cycles a second, and ignores a wobble', () => {
    const widths = Array.from({ length: 100 }, (_, f) => sweepAt(f, 20));
    expect(ownSweep(widths, 50)).toEqual({ depth: 1024, speed: 2.5 });
    expect(ownSweep([2048, 2100, 2048], 50)).toBeNull();
    // A one-way sweep over a second is half a cycle.
    expect(ownSweep(Array.from({ length: 50 }, (_, f) => 1000 + f * 20), 50)).toEqual({ depth: 490, speed: 0.5 });
  });
});

describe('the deepest sweep', () => {
  it('a width running over the whole 12 bits keeps within the depth an instrument holds', () => {
    const widths = Array.from({ length: 100 }, (_, frame) => (Math.floor(frame / 10) % 2 === 0 ? 0 : 4095));
    expect(ownSweep(widths, 50)?.depth).toBe(2047);
  });
});
