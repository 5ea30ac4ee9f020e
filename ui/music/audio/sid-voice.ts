// One SID voice in software, sample by sample: the phase accumulator with its wrap and top
// bit (for hard sync and ring modulation), the 23-bit noise register, the 12-bit waveforms
// ANDed together as the chip combines them, the chip's envelope generator (rate counter, linear
// attack, exponential decay and release), and the output stage with its DC blocker. The tune
// renderer drives three of these; the sound-effect preview drives one with its own per-frame
// values. Pure.

/** Decay and release times in milliseconds by their nibble (the data sheet's, over the whole range). */
export const DECAY_RELEASE_MS: readonly number[] = [6, 24, 48, 72, 114, 168, 204, 240, 300, 750, 1500, 2400, 3000, 9000, 15000, 24000];

/**
 * The envelope generator's rate periods in chip cycles by the ADSR nibble: the 15-bit rate
 * counter steps the 8-bit envelope counter each time it reaches this. An attack is 255 steps
 * (9 × 255 cycles is the data sheet's 2 ms), a decay or release 255 steps slowed further by
 * the exponential counter.
 */
export const RATE_PERIODS: readonly number[] = [9, 32, 63, 95, 149, 220, 267, 313, 392, 977, 1954, 3126, 3907, 11720, 19532, 31251];
/** The PAL chip's clock; the renderer passes the tune's. */
export const PAL_CLOCK = 985248;

/**
 * How many rate periods one envelope step takes while decaying or releasing, by the envelope
 * counter: the chip lengthens them as the level falls (at 93, 54, 26, 14 and 6), which is what
 * makes its decay and release exponential.
 */
export function exponentialPeriod(counter: number): number {
  if (counter > 93) return 1;
  if (counter > 54) return 2;
  if (counter > 26) return 4;
  if (counter > 14) return 8;
  if (counter > 6) return 16;
  return counter > 0 ? 30 : 1;
}

export const NOISE_SEED = 8388600;
const NOISE_MASK = 0x7fffff;
const OUTPUT_GAIN = 0.22;
const DC_POLE = 0.99944;

export const WAVE_TRIANGLE = 16;
export const WAVE_SAWTOOTH = 32;
export const WAVE_PULSE = 64;
export const WAVE_NOISE = 128;

export type EnvelopeStage = 'off' | 'attack' | 'decay' | 'sustain' | 'release';

/** The next value of the noise register: shift left, feed in bit 22 XOR bit 17, keep 23 bits. */
export function stepNoise(register: number): number {
  const bit = ((register >> 22) ^ (register >> 17)) & 1;
  return ((register << 1) | bit) & NOISE_MASK;
}

/** The 12-bit pulse comparison width for a width fraction 0..1. */
export function pulseCompare(width: number): number {
  return Math.min(4096, Math.max(0, Math.round(width * 4096)));
}

/**
 * The combined 12-bit waveform output for an accumulator value 0..4095: every selected
 * waveform ANDed into 4095, as the chip wires them together. `fold` mirrors the triangle's
 * second half (the top bit, or ring modulation's comparison with the source voice).
 */
export function combinedWaveform(bits: number, accumulator: number, pulseWidth: number, noise: number, fold: boolean): number {
  let out = 4095;
  if (bits & WAVE_TRIANGLE) out &= (((accumulator ^ (fold ? 2047 : 0)) & 2047) << 1) & 4094;
  if (bits & WAVE_SAWTOOTH) out &= accumulator;
  if (bits & WAVE_PULSE) out &= pulseWidth > 0 && accumulator >= 4096 - pulseWidth ? 4095 : 0;
  if (bits & WAVE_NOISE) out &= noise & 4095;
  return out;
}

const STAGE_OFF = 0;
const STAGE_ATTACK = 1;
const STAGE_DECAY = 2;
const STAGE_SUSTAIN = 3;
const STAGE_RELEASE = 4;
const STAGE_NAMES: readonly EnvelopeStage[] = ['off', 'attack', 'decay', 'sustain', 'release'];

// The hot path runs once per voice per sample: inputs and results are fields or small
// integers rather than floating-point arguments and return values (which the engine would
// box on every call), and the envelope stage is a number, so the loop allocates nothing.
export class SidVoice {
  phase = 0;
  /** The phase passed 1 in the last sample. */
  wrapped = false;
  /** The oscillator's top bit: the phase is at least 0.5. */
  top = false;
  noise = NOISE_SEED;
  /** The envelope's output, 0..1: its 8-bit counter over 255. */
  level = 0;
  /** The pitch in Hz that advance() moves the phase by. */
  frequency = 0;
  /** The last output sample. */
  out = 0;
  private readonly dt: number;
  /** Chip cycles a sample lasts. */
  private readonly cyclesPerSample: number;
  private stageCode = STAGE_OFF;
  private counter = 0;
  /** Cycles counted towards the next rate period, and periods towards the next exponential step. */
  private rateCycles = 0;
  private exponentialCount = 0;
  private attackPeriod = RATE_PERIODS[0];
  private decayPeriod = RATE_PERIODS[5];
  private releasePeriod = RATE_PERIODS[3];
  /** The counter value decay stops at: the sustain nibble in both halves of the byte. */
  private sustainCounter = 10 * 17;
  private lastInput = 0;
  private lastOutput = 0;

  constructor(
    readonly rate: number,
    /** Whether the output goes through the DC blocker. */
    readonly dcBlock = true,
    /** The chip's clock in Hz, which the envelope's rate periods count. */
    clock = PAL_CLOCK,
  ) {
    this.dt = 1 / rate;
    this.cyclesPerSample = clock / rate;
  }

  get stage(): EnvelopeStage {
    return STAGE_NAMES[this.stageCode];
  }

  /** Takes an instrument's ADSR nibbles. */
  setEnvelope(attack: number, decay: number, sustain: number, release: number): void {
    this.attackPeriod = RATE_PERIODS[attack & 15];
    this.decayPeriod = RATE_PERIODS[decay & 15];
    this.releasePeriod = RATE_PERIODS[release & 15];
    this.sustainCounter = (sustain & 15) * 17;
  }

  /** A new note opens the gate: the envelope attacks from wherever its level is. */
  startAttack(): void {
    this.stageCode = STAGE_ATTACK;
  }

  /** Advances the phase by one sample at `frequency` Hz. */
  advance(): void {
    const previous = this.phase;
    let phase = previous + this.frequency * this.dt;
    phase -= Math.floor(phase);
    this.phase = phase;
    this.wrapped = phase < previous;
    this.top = phase >= 0.5;
  }

  /**
   * One sample after advance(): steps the noise on a wrap, builds the waveform (bits 0 is
   * silent) with a pulse comparison width 0..4096, runs the envelope one step with the gate
   * open or closed, and leaves the output in `out`.
   */
  render(bits: number, pulseWidth: number, fold: boolean, gateOpen: boolean): void {
    if (this.wrapped) this.noise = stepNoise(this.noise);
    let sample = 0;
    if (bits !== 0) {
      const accumulator = Math.min(4095, (this.phase * 4096) | 0);
      sample = combinedWaveform(bits, accumulator, pulseWidth, this.noise, fold) / 2048 - 1;
    }
    this.stepEnvelope(gateOpen);
    const x = sample * this.level * OUTPUT_GAIN;
    if (!this.dcBlock) {
      this.out = x;
      return;
    }
    this.out = x - this.lastInput + DC_POLE * this.lastOutput;
    this.lastInput = x;
    this.lastOutput = this.out;
  }

  // One sample of the chip's envelope generator: the rate counter counts the sample's cycles
  // against the stage's period; each period reached steps the counter up by one while
  // attacking, or down by one every exponentialPeriod() periods while decaying to the sustain
  // value or releasing to 0.
  private stepEnvelope(gateOpen: boolean): void {
    let stage = this.stageCode;
    if (!gateOpen && stage !== STAGE_RELEASE && stage !== STAGE_OFF) stage = STAGE_RELEASE;
    if (stage === STAGE_OFF || stage === STAGE_SUSTAIN) {
      this.stageCode = stage;
      return;
    }
    let counter = this.counter;
    let cycles = this.rateCycles + this.cyclesPerSample;
    let period = stage === STAGE_ATTACK ? this.attackPeriod : stage === STAGE_DECAY ? this.decayPeriod : this.releasePeriod;
    while (cycles >= period) {
      cycles -= period;
      if (stage === STAGE_ATTACK) {
        counter += 1;
        if (counter >= 255) {
          counter = 255;
          stage = STAGE_DECAY;
          period = this.decayPeriod;
          this.exponentialCount = 0;
        }
        continue;
      }
      if (stage === STAGE_DECAY && counter <= this.sustainCounter) {
        stage = STAGE_SUSTAIN;
        break;
      }
      this.exponentialCount += 1;
      if (this.exponentialCount < exponentialPeriod(counter)) continue;
      this.exponentialCount = 0;
      counter -= 1;
      if (counter <= 0) {
        counter = 0;
        stage = STAGE_OFF;
        break;
      }
    }
    if (stage === STAGE_DECAY && counter <= this.sustainCounter) stage = STAGE_SUSTAIN;
    this.rateCycles = stage === STAGE_OFF || stage === STAGE_SUSTAIN ? 0 : cycles;
    this.counter = counter;
    this.level = counter / 255;
    this.stageCode = stage;
  }
}
