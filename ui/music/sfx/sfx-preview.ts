// The Sound Editor's preview: the steps back to back, rendered offline at 44100 Hz as the
// machine would roughly sound (APU and TIA tones with a gain envelope, one SID voice with
// the patch, or Paula's square at its quantised periods), then encoded as a WAV file.
// Pure: the same render serves the window, tests and Node scripts.
import { BIQUAD_TYPES, biquadCoefficients, cutoffHz, filterQ } from '../audio/sid-mix';
import { DECAY_RELEASE_MS, SidVoice } from '../audio/sid-voice';
import { encodeWav } from '../audio/wav';
import { waveformBits } from '../sid/sid-vocabulary';
import { amigaStepPeriods, c64FrameHz, c64StepTables, paulaClockHz, paulaPeriodHz, waveformAtTick } from './sfx-derived';
import type { SfxStep, SoundProject } from './sfx-model';

export const SFX_SAMPLE_RATE = 44100;
/** Silence after the last step, so releases and the ear have room. */
export const SFX_TAIL_SECONDS = 1.2;
/** A preview never runs longer than this, whatever a hand-edited file holds. */
export const MAX_SFX_PREVIEW_SECONDS = 60;
const RING_SOURCE_HZ = 130.81;
const OUTPUT_GAIN = 0.32;
const SID_VOICE_GAIN = 0.22;

export const CHIP_LABELS = { nes: 'APU', atari7800: 'TIA', c64: 'SID', amiga: 'Paula' } as const;

export function previewSeconds(sound: Pick<SoundProject, 'steps'>): number {
  const steps = sound.steps.reduce((sum, step) => sum + Math.max(0, step.durationMs) / 1000, 0);
  return Math.min(MAX_SFX_PREVIEW_SECONDS, steps + SFX_TAIL_SECONDS);
}

/** Step start times in seconds. */
function stepStarts(steps: readonly SfxStep[]): number[] {
  let at = 0;
  return steps.map((step) => {
    const start = at;
    at += Math.max(0, step.durationMs) / 1000;
    return start;
  });
}

/** A repeatable noise source, so a preview renders the same bytes every time. */
function noiseSource(seed = 0x2545f491): () => number {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2147483648 - 1;
  };
}

/**
 * The APU and TIA preview's gain t seconds into a step: from 0.001 up to max(0.01, volume) over
 * min(25 ms, 20 % of the step), then down exponentially to 0.001 at its end.
 */
export function apuGain(t: number, duration: number, volume: number): number {
  const peak = Math.max(0.01, volume);
  const ramp = Math.min(0.025, duration * 0.2);
  return t < ramp ? 0.001 + ((peak - 0.001) * t) / ramp : peak * (0.001 / peak) ** ((t - ramp) / Math.max(1e-6, duration - ramp));
}

function renderApu(sound: SoundProject, out: Float32Array, rate: number): void {
  const starts = stepStarts(sound.steps);
  const noise = noiseSource();
  sound.steps.forEach((step, i) => {
    const duration = Math.max(0, step.durationMs) / 1000;
    const first = Math.round(starts[i] * rate);
    const count = Math.min(out.length - first, Math.round(duration * rate));
    if (count <= 0) return;
    const from = Math.max(20, step.startHz);
    const to = Math.max(20, step.endHz);
    let phase = 0;
    for (let n = 0; n < count; n++) {
      const t = n / rate;
      const gain = apuGain(t, duration, step.volume);
      let sample: number;
      if (step.channel === 'noise') sample = noise();
      else {
        phase += (from * (to / from) ** (t / duration)) / rate;
        phase -= Math.floor(phase);
        sample = step.channel === 'triangle' ? 1 - 4 * Math.abs(phase - 0.5) : phase < step.duty ? 1 : -1;
      }
      out[first + n] += sample * gain;
    }
  });
}

function renderPaula(sound: SoundProject, out: Float32Array, rate: number): void {
  const starts = stepStarts(sound.steps);
  const clockHz = paulaClockHz(sound.amiga.clock);
  const frameSeconds = sound.amiga.clock === 'pal' ? 1 / 50 : 1 / 60;
  let phase = 0;
  sound.steps.forEach((step, i) => {
    const periods = amigaStepPeriods(sound, step);
    const first = Math.round(starts[i] * rate);
    const count = Math.min(out.length - first, Math.round((Math.max(0, step.durationMs) / 1000) * rate));
    const amplitude = (sound.amiga.masterVolume / 64) * step.volume * OUTPUT_GAIN;
    for (let n = 0; n < count; n++) {
      const frame = Math.min(periods.length - 1, Math.floor(n / rate / frameSeconds));
      phase += paulaPeriodHz(periods[frame], clockHz) / rate;
      phase -= Math.floor(phase);
      out[first + n] += (phase < 0.5 ? 1 : -1) * amplitude;
    }
  });
}

function renderSid(sound: SoundProject, out: Float32Array, rate: number): void {
  const { instrument, masterVolume, clock } = sound.sid;
  const framesPerSecond = clock === 'pal' ? 50 : 60;
  const starts = stepStarts(sound.steps);
  const voice = new SidVoice(rate);
  const ring = new SidVoice(rate, false);
  ring.frequency = RING_SOURCE_HZ;
  voice.setEnvelope(instrument.attack, instrument.decay, instrument.sustain, instrument.release);
  const releaseSeconds = Math.max(0.006, DECAY_RELEASE_MS[instrument.release & 15] / 1000);
  const tables = sound.steps.map((step) => c64StepTables(sound, step));
  const end = Math.min(out.length, Math.round((starts[starts.length - 1] + Math.max(0, sound.steps[sound.steps.length - 1].durationMs) / 1000 + Math.min(releaseSeconds, SFX_TAIL_SECONDS)) * rate));
  let current = -1;
  const sampleGain = (OUTPUT_GAIN / SID_VOICE_GAIN) * (masterVolume / 15);
  for (let n = 0; n < end; n++) {
    const t = n / rate;
    while (current + 1 < starts.length && starts[current + 1] <= t) {
      current += 1;
      voice.startAttack();
    }
    const step = sound.steps[current];
    const local = t - starts[current];
    const frame = Math.floor(local * framesPerSecond);
    const gateSeconds = Math.min(Math.max(0, step.durationMs) / 1000, instrument.gateTicks / framesPerSecond);
    const table = tables[current];
    voice.frequency = c64FrameHz(step, instrument, Math.min(frame, table.frames - 1), framesPerSecond);
    ring.advance();
    voice.advance();
    if (instrument.sync && ring.wrapped) voice.phase = 0;
    const width = table.pulse[Math.min(frame, table.frames - 1)];
    voice.render(waveformBits(waveformAtTick(instrument, frame)), width, instrument.ringMod && ring.top, local < gateSeconds);
    out[n] += voice.out * step.volume * sampleGain;
  }
  if (!instrument.filter || sound.sid.filter.mode === 'off') return;
  const c = biquadCoefficients(BIQUAD_TYPES[sound.sid.filter.mode], cutoffHz(sound.sid.model, sound.sid.filter.cutoff), filterQ(sound.sid.filter.resonance), rate);
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  for (let n = 0; n < out.length; n++) {
    const x = out[n];
    const y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[n] = y;
  }
}

/** The preview's samples, clamped to ±1. */
export function renderSfxSamples(sound: SoundProject, rate = SFX_SAMPLE_RATE): Float32Array {
  const out = new Float32Array(Math.round(previewSeconds(sound) * rate));
  if (sound.apiTarget === 'c64') renderSid(sound, out, rate);
  else if (sound.apiTarget === 'amiga') renderPaula(sound, out, rate);
  else renderApu(sound, out, rate);
  for (let n = 0; n < out.length; n++) out[n] = Math.max(-1, Math.min(1, out[n]));
  return out;
}

export function renderSfxWav(sound: SoundProject): Uint8Array {
  return encodeWav(renderSfxSamples(sound), SFX_SAMPLE_RATE);
}
