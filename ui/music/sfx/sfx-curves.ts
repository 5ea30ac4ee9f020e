// The amplitude and pitch drawings of the selected step: one point per millisecond over the
// step's own length (for the SID, until its release has died away), as the preview plays the
// step on its own. The amplitude follows each chip's
// preview (the APU/TIA gain shape, the SID envelope through its gate time and release, Paula's
// flat level); the pitch is the sweep as each chip hears it (the C64 per frame with arpeggio
// and vibrato, Paula at its quantised periods). Pure.
import { SidVoice } from '../audio/sid-voice';
import { amigaStepPeriods, c64FrameHz, paulaClockHz, paulaPeriodHz } from './sfx-derived';
import type { SfxStep, SoundProject } from './sfx-model';
import { apuGain } from './sfx-preview';

/** The longest SID release a drawing follows; a longer one is cut here. */
export const SID_TAIL_LIMIT_MS = 3000;

export interface StepCurves {
  /** The time axis runs from 0 to this many milliseconds. */
  spanMs: number;
  /** 0..1 of the chip's full level, one value per millisecond 0..spanMs. */
  amplitude: number[];
  /** Hz per millisecond from the step's start to its end, null after it. */
  pitchHz: Array<number | null>;
}

type CurveSound = Pick<SoundProject, 'apiTarget' | 'sid' | 'amiga'>;

export function stepCurves(sound: CurveSound, step: SfxStep): StepCurves {
  const duration = Math.max(0, step.durationMs);
  const amplitude: number[] = [];
  const pitchHz: Array<number | null> = [];
  const envelope = sound.apiTarget === 'c64' ? sidEnvelope(sound, step) : null;
  const spanMs = envelope ? envelope.spanMs : Math.max(1, Math.round(duration));
  const level = envelope ? envelope.level : amplitudeAt(sound, step);
  const pitch = pitchAt(sound, step);
  for (let ms = 0; ms <= spanMs; ms++) {
    amplitude.push(Math.min(1, Math.max(0, level(ms))));
    pitchHz.push(ms <= duration ? pitch(ms) : null);
  }
  return { spanMs, amplitude, pitchHz };
}

function amplitudeAt(sound: CurveSound, step: SfxStep): (ms: number) => number {
  const duration = Math.max(0, step.durationMs);
  if (sound.apiTarget === 'amiga') {
    const flat = (Math.min(64, Math.max(0, sound.amiga.masterVolume)) / 64) * step.volume;
    return (ms) => (ms < duration ? flat : 0);
  }
  return (ms) => (ms < duration ? apuGain(ms / 1000, duration / 1000, step.volume) : 0);
}

/**
 * The SID envelope sampled once a millisecond: attack, decay to sustain, release after the
 * gate time. It spans the step and then its release until the level reaches zero.
 */
function sidEnvelope(sound: CurveSound, step: SfxStep): { spanMs: number; level: (ms: number) => number } {
  const { instrument, masterVolume, clock } = sound.sid;
  const framesPerSecond = clock === 'pal' ? 50 : 60;
  const gateMs = Math.min(Math.max(0, step.durationMs), (instrument.gateTicks / framesPerSecond) * 1000);
  const voice = new SidVoice(1000, false);
  voice.setEnvelope(instrument.attack, instrument.decay, instrument.sustain, instrument.release);
  voice.startAttack();
  const scale = step.volume * (Math.min(15, Math.max(0, masterVolume)) / 15);
  const stepMs = Math.max(1, Math.round(Math.max(0, step.durationMs)));
  const levels: number[] = [];
  for (let ms = 0; ms <= stepMs + SID_TAIL_LIMIT_MS; ms++) {
    voice.render(0, 0, false, ms < gateMs);
    levels.push(voice.level * scale);
    if (ms >= stepMs && ms >= gateMs && voice.level === 0) break;
  }
  return { spanMs: levels.length - 1, level: (ms) => levels[ms] ?? 0 };
}

function pitchAt(sound: CurveSound, step: SfxStep): (ms: number) => number {
  if (sound.apiTarget === 'c64') {
    const framesPerSecond = sound.sid.clock === 'pal' ? 50 : 60;
    return (ms) => c64FrameHz(step, sound.sid.instrument, Math.floor((ms / 1000) * framesPerSecond), framesPerSecond);
  }
  if (sound.apiTarget === 'amiga') {
    const periods = amigaStepPeriods(sound, step);
    const clockHz = paulaClockHz(sound.amiga.clock);
    const frameMs = sound.amiga.clock === 'pal' ? 20 : 1000 / 60;
    return (ms) => paulaPeriodHz(periods[Math.min(periods.length - 1, Math.floor(ms / frameMs))], clockHz);
  }
  const from = Math.max(20, step.startHz);
  const to = Math.max(20, step.endHz);
  const duration = Math.max(1, step.durationMs);
  return (ms) => from * (to / from) ** (ms / duration);
}
