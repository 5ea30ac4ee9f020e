// Pitch per 20 ms frame of one voice's audio, and how well two such tracks agree. The SID
// fidelity tests hold the synthesiser's voices against sidplayfp's per-voice renders with it;
// both sides go through this same detector, so its own errors cancel rather than count. Pure.

/** Analysis runs at a quarter of 44.1 kHz: SID melodies sit well below its 5.5 kHz limit. */
export const ANALYSIS_RATE = 11025;
export const FRAME_SECONDS = 0.02;
const FRAME = Math.round(ANALYSIS_RATE * FRAME_SECONDS);
/** Periods up to 20 ms (50 Hz) are searched; the window reaches one frame past its own. */
const MAX_LAG = FRAME;
const MIN_LAG = 3;
/** The normalised difference a periodic frame stays under (YIN's absolute threshold). */
const PERIODIC = 0.2;
/** A frame quieter than this share of the voice's loudest frame counts as silent. */
const QUIET = 0.05;

/** Mono audio at any rate averaged down to ANALYSIS_RATE (rates that are multiples of it). */
export function decimate(samples: Float32Array, rate: number): Float32Array {
  const factor = Math.round(rate / ANALYSIS_RATE);
  if (factor < 1 || Math.abs(rate / factor - ANALYSIS_RATE) > 1) throw new Error(`Cannot analyse audio at ${rate} Hz.`);
  const out = new Float32Array(Math.floor(samples.length / factor));
  for (let i = 0; i < out.length; i++) {
    let sum = 0;
    for (let k = 0; k < factor; k++) sum += samples[i * factor + k];
    out[i] = sum / factor;
  }
  return out;
}

/**
 * The pitch of each 20 ms frame in Hz, or 0 where the frame is silent or not periodic (noise,
 * a transient): YIN's cumulative-mean-normalised difference with parabolic refinement.
 */
export function pitchTrack(audio: Float32Array, frames: number): Float64Array {
  const pitches = new Float64Array(frames);
  const energy = new Float64Array(frames);
  for (let f = 0; f < frames; f++) {
    let sum = 0;
    for (let i = f * FRAME; i < Math.min(audio.length, (f + 1) * FRAME); i++) sum += audio[i] * audio[i];
    energy[f] = Math.sqrt(sum / FRAME);
  }
  const loudest = energy.reduce((a, b) => Math.max(a, b), 0);
  const difference = new Float64Array(MAX_LAG + 1);
  for (let f = 0; f < frames; f++) {
    const start = f * FRAME;
    if (loudest === 0 || energy[f] < loudest * QUIET || start + FRAME + MAX_LAG > audio.length) continue;
    let running = 0;
    let found = -1;
    difference[0] = 1;
    for (let lag = 1; lag <= MAX_LAG; lag++) {
      let sum = 0;
      for (let i = start; i < start + FRAME; i++) {
        const d = audio[i] - audio[i + lag];
        sum += d * d;
      }
      running += sum;
      difference[lag] = running === 0 ? 1 : (sum * lag) / running;
    }
    for (let lag = MIN_LAG; lag < MAX_LAG; lag++) {
      if (difference[lag] < PERIODIC) {
        while (lag + 1 < MAX_LAG && difference[lag + 1] < difference[lag]) lag++;
        found = lag;
        break;
      }
    }
    if (found < 0) continue;
    const [a, b, c] = [difference[found - 1], difference[found], difference[found + 1]];
    const bend = a - 2 * b + c;
    const period = found + (bend > 0 ? (a - c) / (2 * bend) : 0);
    pitches[f] = ANALYSIS_RATE / period;
  }
  return pitches;
}

export interface Agreement {
  /** Frames where the reference has a pitch. */
  voiced: number;
  /** The share of those where the other track is within the tolerance. */
  share: number;
}

/** How often `track` sits within `cents` of `reference` over the reference's pitched frames, `track` shifted by `lag` frames. */
export function pitchAgreement(reference: Float64Array, track: Float64Array, lag = 0, cents = 50): Agreement {
  let voiced = 0;
  let agreeing = 0;
  for (let f = 0; f < reference.length; f++) {
    if (reference[f] <= 0) continue;
    voiced++;
    const other = track[f - lag];
    if (other > 0 && Math.abs(1200 * Math.log2(other / reference[f])) <= cents) agreeing++;
  }
  return { voiced, share: voiced === 0 ? 0 : agreeing / voiced };
}

/** The 16-bit mono PCM of a WAV file as samples in -1..1, with its rate. */
export function readMonoWav(bytes: Uint8Array): { rate: number; samples: Float32Array } {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const text = (at: number) => String.fromCharCode(...bytes.subarray(at, at + 4));
  if (text(0) !== 'RIFF' || text(8) !== 'WAVE') throw new Error('Not a WAV file.');
  let at = 12;
  let rate = 0;
  let channels = 1;
  while (at + 8 <= bytes.length) {
    const size = view.getUint32(at + 4, true);
    if (text(at) === 'fmt ') {
      channels = view.getUint16(at + 10, true);
      rate = view.getUint32(at + 12, true);
      if (view.getUint16(at + 22, true) !== 16) throw new Error('Only 16-bit WAV files are read here.');
    } else if (text(at) === 'data') {
      const count = Math.floor(Math.min(size, bytes.length - at - 8) / 2 / channels);
      const samples = new Float32Array(count);
      for (let i = 0; i < count; i++) samples[i] = view.getInt16(at + 8 + i * 2 * channels, true) / 32768;
      return { rate, samples };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error('The WAV file has no data chunk.');
}
