// Reading and writing a Sound Editor project. The reader refuses a file of another tag or
// version, or without a string name and channel; every other key is repaired: missing keys
// take the defaults of a new sound of the file's machine, the SID settings merge key by key
// over the default patch, and out-of-range numbers are clamped so no step can stall a preview.
import { isFilterMode, parseWaveform } from '../sid/sid-vocabulary';
import { parseJsonOf } from '../../common/guarded-json';
import type { SidInstrument, WaveStep } from '../sid/sid-tune';
import {
  OLDER_SOUND_FORMAT,
  SFX_CHANNELS,
  SFX_TARGETS,
  SOUND_FORMAT,
  newSound,
  stepOf,
  type SfxChannel,
  type SfxStep,
  type SfxTarget,
  type SoundAmiga,
  type SoundProject,
  type SoundSid,
} from './sfx-model';

export const INVALID_SOUND = 'Invalid sound project file.';

/** Longest step the reader keeps: a game sound is short, and a longer step only delays a preview. */
export const MAX_STEP_MS = 10000;
export const MAX_HZ = 20000;
/** The exported player counts a sound's steps in one byte (SFX_PLAYER_STEP AS U8). */
export const MAX_SOUND_STEPS = 255;

type Json = Record<string, unknown>;

const isObject = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const numberIn = (value: unknown, low: number, high: number, fallback: number) => (isNumber(value) ? clamp(value, low, high) : fallback);
const integerIn = (value: unknown, low: number, high: number, fallback: number) => (isNumber(value) ? clamp(Math.round(value), low, high) : fallback);

function readStep(value: unknown, fallback: SfxStep): SfxStep {
  const source = isObject(value) ? value : {};
  return {
    // Zero, negative and absurd lengths and pitches are brought into range, never refused.
    durationMs: numberIn(source.durationMs, 1, MAX_STEP_MS, fallback.durationMs),
    channel: SFX_CHANNELS.includes(source.channel as SfxChannel) ? (source.channel as SfxChannel) : fallback.channel,
    startHz: numberIn(source.startHz, 1, MAX_HZ, fallback.startHz),
    endHz: numberIn(source.endHz, 1, MAX_HZ, fallback.endHz),
    volume: numberIn(source.volume, 0, 1, fallback.volume),
    duty: numberIn(source.duty, 0, 1, fallback.duty),
    noiseMode: source.noiseMode === 'periodic' || source.noiseMode === 'white' ? source.noiseMode : fallback.noiseMode,
  };
}

function readWaveStep(value: unknown): WaveStep | null {
  if (!isObject(value) || !isNumber(value.tick) || typeof value.waveform !== 'string') return null;
  const waveform = parseWaveform(value.waveform);
  return waveform === null ? null : { tick: clamp(Math.round(value.tick), 0, 255), waveform };
}

function readInstrument(value: unknown, base: SidInstrument): SidInstrument {
  const source = isObject(value) ? value : {};
  const waveform = typeof source.waveform === 'string' ? parseWaveform(source.waveform) : null;
  const arpeggio = Array.isArray(source.arpeggio) ? source.arpeggio.filter(isNumber).map((step) => clamp(Math.round(step), -24, 24)) : [];
  return {
    id: integerIn(source.id, 1, 32, base.id),
    name: typeof source.name === 'string' ? source.name : base.name,
    waveform: waveform ?? base.waveform,
    pulseWidth: integerIn(source.pulseWidth, 0, 4095, base.pulseWidth),
    attack: integerIn(source.attack, 0, 15, base.attack),
    decay: integerIn(source.decay, 0, 15, base.decay),
    sustain: integerIn(source.sustain, 0, 15, base.sustain),
    release: integerIn(source.release, 0, 15, base.release),
    gateTicks: integerIn(source.gateTicks, 1, 255, base.gateTicks),
    arpeggio: arpeggio.length > 0 ? arpeggio : [0],
    arpeggioRate: integerIn(source.arpeggioRate, 1, 16, base.arpeggioRate),
    vibratoDepth: numberIn(source.vibratoDepth, 0, 100, base.vibratoDepth),
    vibratoSpeed: numberIn(source.vibratoSpeed, 0, 20, base.vibratoSpeed),
    vibratoDelay: integerIn(source.vibratoDelay, 0, 255, base.vibratoDelay),
    vibratoPhase: integerIn(source.vibratoPhase, 0, 255, base.vibratoPhase),
    pulseModDepth: integerIn(source.pulseModDepth, 0, 2047, base.pulseModDepth),
    pulseModSpeed: numberIn(source.pulseModSpeed, 0, 20, base.pulseModSpeed),
    ringMod: typeof source.ringMod === 'boolean' ? source.ringMod : base.ringMod,
    sync: typeof source.sync === 'boolean' ? source.sync : base.sync,
    filter: typeof source.filter === 'boolean' ? source.filter : base.filter,
    hardRestart: typeof source.hardRestart === 'boolean' ? source.hardRestart : base.hardRestart,
    waveTable: Array.isArray(source.waveTable) ? source.waveTable.map(readWaveStep).filter((step): step is WaveStep => step !== null) : [],
  };
}

function readSid(value: unknown, base: SoundSid): SoundSid {
  const source = isObject(value) ? value : {};
  const filter = isObject(source.filter) ? source.filter : {};
  return {
    model: source.model === '8580' || source.model === '6581' ? source.model : base.model,
    clock: source.clock === 'ntsc' || source.clock === 'pal' ? source.clock : base.clock,
    voice: integerIn(source.voice, 0, 2, base.voice),
    masterVolume: integerIn(source.masterVolume, 0, 15, base.masterVolume),
    filter: {
      mode: isFilterMode(filter.mode) ? filter.mode : base.filter.mode,
      cutoff: integerIn(filter.cutoff, 0, 2047, base.filter.cutoff),
      resonance: integerIn(filter.resonance, 0, 15, base.filter.resonance),
    },
    instrument: readInstrument(source.instrument, base.instrument),
  };
}

function readAmiga(value: unknown, base: SoundAmiga): SoundAmiga {
  const source = isObject(value) ? value : {};
  return {
    clock: source.clock === 'ntsc' || source.clock === 'pal' ? source.clock : base.clock,
    voice: integerIn(source.voice, 0, 3, base.voice),
    masterVolume: integerIn(source.masterVolume, 0, 64, base.masterVolume),
  };
}

/** A parsed JSON value as a sound: refused when tag, version, name or channel is wrong, else repaired. */
export function soundFromJson(value: unknown): SoundProject {
  if (
    !isObject(value) ||
    (value.format !== SOUND_FORMAT && value.format !== OLDER_SOUND_FORMAT) ||
    value.version !== 1 ||
    typeof value.name !== 'string' ||
    typeof value.channel !== 'string'
  ) {
    throw new Error(INVALID_SOUND);
  }
  const apiTarget: SfxTarget = SFX_TARGETS.includes(value.apiTarget as SfxTarget) ? (value.apiTarget as SfxTarget) : 'nes';
  const base = newSound(apiTarget, value.name);
  const top = readStep(value, stepOf(base));
  if (Array.isArray(value.steps) && value.steps.length > MAX_SOUND_STEPS) {
    throw new Error(`A sound holds at most ${MAX_SOUND_STEPS} steps, as its player counts them in one byte; this file has ${value.steps.length}.`);
  }
  const steps = Array.isArray(value.steps) && value.steps.length > 0 ? value.steps.map((step) => readStep(step, top)) : [stepOf(top)];
  return {
    ...base,
    ...top,
    format: SOUND_FORMAT,
    preset: typeof value.preset === 'string' ? value.preset : base.preset,
    sweep: numberIn(value.sweep, -1000, 1000, base.sweep),
    sid: readSid(value.sid, base.sid),
    amiga: readAmiga(value.amiga, base.amiga),
    steps,
  };
}

/** The sound, its SID settings, the patch, its wave table and a wave step. */
const SOUND_FILE = { name: 'sound project', invalid: INVALID_SOUND, maxDepth: 5 };

/** A sound file's text as a sound; text that is not JSON is refused with the same sentence. */
export function readSound(text: string): SoundProject {
  return soundFromJson(parseJsonOf(text, SOUND_FILE));
}

/** The sound in the workshop: the file's own target gives way to the workshop's. */
export function withWorkshopTarget(sound: SoundProject, target: SfxTarget): SoundProject {
  return sound.apiTarget === target ? sound : { ...sound, apiTarget: target };
}

/** The file text: two-space JSON and one line feed, keys in their documented order. */
export function writeSound(sound: SoundProject): string {
  const json = {
    format: SOUND_FORMAT,
    version: 1,
    name: sound.name,
    preset: sound.preset,
    ...stepOf(sound),
    sweep: sound.sweep,
    apiTarget: sound.apiTarget,
    sid: sound.sid,
    amiga: sound.amiga,
    steps: sound.steps.map(stepOf),
  };
  return `${JSON.stringify(json, null, 2)}\n`;
}
