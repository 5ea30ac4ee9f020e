import { describe, expect, it } from 'vitest';
import { combinedWaveform, NOISE_SEED, SidVoice, stepNoise, WAVE_NOISE, WAVE_PULSE, WAVE_SAWTOOTH, WAVE_TRIANGLE } from './sid-voice';

describe('noise register', () => {
  it('starts at 8388600 and shifts in bit 22 XOR bit 17', () => {
    // 0x7FFFF8 has bits 3..22 set: bits 22 and 17 agree for 15 shifts, then bit 17 runs out.
    const values: number[] = [];
    let register = NOISE_SEED;
    for (let i = 0; i < 16; i += 1) {
      register = stepNoise(register);
      values.push(register);
    }
    expect(values.slice(0, 3)).toEqual([0x7ffff0, 0x7fffe0, 0x7fffc0]);
    expect(values[14]).toBe(0x7c0000);
    expect(values[15]).toBe(0x780001);
    expect(combinedWaveform(WAVE_NOISE, 1234, 0, 0x780abc, false)).toBe(0xabc);
  });
});

describe('12-bit waveforms', () => {
  it.each([
    ['sawtooth', WAVE_SAWTOOTH, 3000, 0, false, 3000],
    ['triangle rising', WAVE_TRIANGLE, 1000, 0, false, 2000],
    ['triangle at its top', WAVE_TRIANGLE, 2047, 0, false, 4094],
    ['triangle folded back', WAVE_TRIANGLE, 2048, 0, true, 4094],
    ['triangle folded to the bottom', WAVE_TRIANGLE, 4095, 0, true, 0],
    ['pulse low', WAVE_PULSE, 2047, 2048, false, 0],
    ['pulse high', WAVE_PULSE, 2048, 2048, false, 4095],
    ['pulse of width 0 stays low', WAVE_PULSE, 4095, 0, false, 0],
    ['sawtooth AND pulse', WAVE_SAWTOOTH | WAVE_PULSE, 3000, 2048, false, 3000],
    ['triangle AND sawtooth', WAVE_TRIANGLE | WAVE_SAWTOOTH, 0b101010101010, 0, false, 0b101010101010 & ((0b101010101010 & 2047) << 1)],
  ])('%s', (_case, bits, accumulator, width, fold, value) => {
    expect(combinedWaveform(bits, accumulator, width, 0, fold)).toBe(value);
  });
});

describe('voice envelope and output', () => {
  const rate = 44100;

  function run(voice: SidVoice, seconds: number, gate: boolean, bits = WAVE_PULSE): number {
    let out = 0;
    for (let i = 0; i < Math.round(seconds * rate); i += 1) {
      voice.advance();
      voice.render(bits, 4096, false, gate);
      out = voice.out;
    }
    return out;
  }

  /** Seconds until the voice's level first satisfies `reached`, rendering with the gate as given. */
  function timeUntil(voice: SidVoice, gate: boolean, reached: (level: number) => boolean): number {
    for (let i = 1; i < rate * 5; i += 1) {
      voice.advance();
      voice.render(WAVE_PULSE, 4096, false, gate);
      if (reached(voice.level)) return i / rate;
    }
    return Infinity;
  }

  // Chip figures: rate period 977 cycles for nibble 9; an attack is 255 periods, a decay from
  // 255 to sustain 6 (counter 102) is 153 periods, all above the first exponential break (93).
  const cycles = (periods: number) => (periods * 977) / 985248;

  it('attacks linearly and decays to the sustain level in the chip\'s own times', () => {
    const voice = new SidVoice(rate, false);
    voice.setEnvelope(9, 9, 6, 9);
    voice.startAttack();
    expect(timeUntil(voice, true, (level) => level >= 0.5)).toBeCloseTo(cycles(128), 3);
    expect(voice.stage).toBe('attack');
    expect(timeUntil(voice, true, (level) => level >= 1) + cycles(128)).toBeCloseTo(cycles(255), 3);
    // The chip decays to sustain three times faster than the data sheet's 750 ms over the whole range.
    expect(timeUntil(voice, true, (level) => level <= 6 / 15)).toBeCloseTo(cycles(153), 3);
    timeUntil(voice, true, () => false);
    expect(voice.stage).toBe('sustain');
    expect(voice.level).toBe(6 / 15);
  });

  it('releases exponentially: each break in the counter slows it, down to silence', () => {
    const voice = new SidVoice(rate, false);
    voice.setEnvelope(0, 0, 6, 9);
    voice.startAttack();
    timeUntil(voice, true, (level) => level >= 1);
    timeUntil(voice, true, (level) => level <= 6 / 15);
    // From 102: one period a step down to 93; the chip doubles the period on reaching 93, again
    // at 54, 26, 14 and 6 (to 30), each step timed by the period of the value it leaves.
    expect(timeUntil(voice, false, (level) => level <= 93 / 255)).toBeCloseTo(cycles(9), 3);
    expect(timeUntil(voice, false, (level) => level <= 54 / 255)).toBeCloseTo(cycles(2 * 39), 3);
    expect(timeUntil(voice, false, (level) => level <= 26 / 255)).toBeCloseTo(cycles(4 * 28), 3);
    expect(voice.stage).toBe('release');
    expect(timeUntil(voice, false, (level) => level === 0)).toBeCloseTo(cycles(8 * 12 + 16 * 8 + 30 * 6), 2);
    expect(voice.stage).toBe('off');
  });

  it('attacks again from the level a release reached', () => {
    const voice = new SidVoice(rate, false);
    voice.setEnvelope(9, 0, 15, 9);
    voice.startAttack();
    timeUntil(voice, true, (level) => level >= 1);
    timeUntil(voice, false, (level) => level <= 0.5);
    voice.startAttack();
    expect(timeUntil(voice, true, (level) => level >= 1)).toBeCloseTo(cycles(128), 2);
  });

  it('blocks DC unless told not to', () => {
    const held = new SidVoice(rate, false);
    held.setEnvelope(0, 0, 15, 0);
    held.startAttack();
    const blocked = new SidVoice(rate);
    blocked.setEnvelope(0, 0, 15, 0);
    blocked.startAttack();
    // A pulse of full width is a constant 4095: (4095 / 2048 - 1) × 0.22 at full level.
    expect(run(held, 1, true)).toBeCloseTo((4095 / 2048 - 1) * 0.22, 6);
    expect(Math.abs(run(blocked, 1, true))).toBeLessThan(1e-6);
  });

  it('is silent with no waveform but keeps its envelope running', () => {
    const voice = new SidVoice(rate, false);
    voice.setEnvelope(0, 0, 15, 0);
    voice.startAttack();
    expect(run(voice, 0.01, true, 0)).toBe(0);
    expect(voice.level).toBe(1);
  });
});
