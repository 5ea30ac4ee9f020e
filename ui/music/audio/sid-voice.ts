// One SID voice in software, sample by sample: the phase accumulator with its wrap and top
// bit (for hard sync and ring modulation), the 23-bit noise register, the 12-bit waveforms
// ANDed together as the chip combines them, the ADSR envelope with the chip's timing table,
// and the output stage with its DC blocker. The tune renderer drives three of these; the
// sound-effect preview drives one with its own per-frame values. Pure.

/** Attack times in milliseconds by the attack nibble. */
export const ATTACK_MS: readonly number[] = [2, 8, 16, 24, 38, 56, 68, 80, 100, 250, 500, 800, 1000, 3000, 5000, 8000];
/** Decay and release times in milliseconds by their nibble (the SID's own table). */
export const DECAY_RELEASE_MS: readonly number[] = [6, 24, 48, 72, 114, 168, 204, 240, 300, 750, 1500, 2400, 3000, 9000, 15000, 24000];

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
  level = 0;
  /** The pitch in Hz that advance() moves the phase by. */
  frequency = 0;
  /** The last output sample. */
  out = 0;
  private readonly dt: number;
  private stageCode = STAGE_OFF;
  private releaseLevel = 0;
  private attackSeconds = ATTACK_MS[0] / 1000;
  private decaySeconds = DECAY_RELEASE_MS[5] / 1000;
  private releaseSeconds = DECAY_RELEASE_MS[3] / 1000;
  private sustainLevel = 10 / 15;
  private lastInput = 0;
  private lastOutput = 0;

  constructor(
    readonly rate: number,
    /** Whether the output goes through the DC blocker. */
    readonly dcBlock = true,
  ) {
    this.dt = 1 / rate;
  }

  get stage(): EnvelopeStage {
    return STAGE_NAMES[this.stageCode];
  }

  /** Takes an instrument's ADSR nibbles; times below 1 ms count as 1 ms. */
  setEnvelope(attack: number, decay: number, sustain: number, release: number): void {
    this.attackSeconds = Math.max(1, ATTACK_MS[attack & 15]) / 1000;
    this.decaySeconds = Math.max(1, DECAY_RELEASE_MS[decay & 15]) / 1000;
    this.releaseSeconds = Math.max(1, DECAY_RELEASE_MS[release & 15]) / 1000;
    this.sustainLevel = (sustain & 15) / 15;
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

  private stepEnvelope(gateOpen: boolean): void {
    const dt = this.dt;
    let stage = this.stageCode;
    if (!gateOpen && stage !== STAGE_RELEASE && stage !== STAGE_OFF) {
      stage = STAGE_RELEASE;
      this.releaseLevel = this.level;
    }
    if (stage === STAGE_ATTACK) {
      this.level += dt / this.attackSeconds;
      if (this.level >= 1) {
        this.level = 1;
        stage = STAGE_DECAY;
      }
    } else if (stage === STAGE_DECAY) {
      this.level -= (dt * (1 - this.sustainLevel)) / this.decaySeconds;
      if (this.level <= this.sustainLevel) {
        this.level = this.sustainLevel;
        stage = STAGE_SUSTAIN;
      }
    } else if (stage === STAGE_RELEASE) {
      this.level -= (dt * this.releaseLevel) / this.releaseSeconds;
      if (this.level <= 0) {
        this.level = 0;
        stage = STAGE_OFF;
      }
    }
    this.stageCode = stage;
  }
}
