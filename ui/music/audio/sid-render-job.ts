// A whole SID render, from timeline to WAV bytes, that can be run in steps: each step renders
// the three voices for a range, mixes it and writes it into the WAV. The window runs it two
// seconds at a time between yields; Node scripts and benchmarks run it in one go. Pure.
import type { SidTune } from '../sid/sid-tune';
import { createSidMixer, type SidMixer } from './sid-mix';
import { createVoiceRenderer, PREVIEW_SAMPLE_RATE, type VoiceRenderer } from './sid-render';
import { songTimeline, type SidTimeline } from './sid-timeline';
import { createWav, writeWavSamples } from './wav';

/** Two seconds of audio a step, so progress stays visible and the window stays responsive. */
export const RENDER_CHUNK_FRAMES = 88200;

export interface SidRenderRequest {
  tune: SidTune;
  timeline: SidTimeline;
  /** Seconds to render; the timeline's length by default. */
  seconds?: number;
  fallbackHz?: number;
  /** Voices that reach the output (an audition mixes voice 0 alone). */
  voices?: readonly [boolean, boolean, boolean];
  rate?: number;
}

export class SidRenderJob {
  readonly rate: number;
  readonly frames: number;
  readonly seconds: number;
  private readonly renderer: VoiceRenderer;
  private readonly mixer: SidMixer;
  // One chunk's voices and mix; the finished audio lives only in the WAV bytes.
  private readonly voices: Float32Array[];
  private readonly mix: Float32Array;
  private readonly bytes: Uint8Array;
  private position = 0;

  constructor(request: SidRenderRequest) {
    this.rate = request.rate ?? PREVIEW_SAMPLE_RATE;
    this.seconds = request.seconds ?? request.timeline.totalSeconds;
    this.renderer = createVoiceRenderer(request.tune, request.timeline, this.rate, { seconds: this.seconds, fallbackHz: request.fallbackHz });
    this.frames = this.renderer.frames;
    this.mixer = createSidMixer(request.tune, request.timeline, { rate: this.rate, voices: request.voices });
    const chunk = Math.min(this.frames, RENDER_CHUNK_FRAMES);
    this.voices = [new Float32Array(chunk), new Float32Array(chunk), new Float32Array(chunk)];
    this.mix = new Float32Array(chunk);
    this.bytes = createWav(this.frames, this.rate);
  }

  get done(): boolean {
    return this.position >= this.frames;
  }

  /** Frames finished so far. */
  get renderedFrames(): number {
    return this.position;
  }

  /** Share of the work done, 0..1. */
  get progress(): number {
    return this.frames === 0 ? 1 : this.position / this.frames;
  }

  /** Renders, mixes and encodes up to one chunk (two seconds) more. */
  step(maxFrames = RENDER_CHUNK_FRAMES): void {
    const from = this.position;
    const to = Math.min(this.frames, from + maxFrames, from + this.mix.length);
    if (to <= from) return;
    const count = to - from;
    const voices = this.voices.map((buffer) => buffer.subarray(0, count));
    const mix = this.mix.subarray(0, count);
    this.renderer.renderInto(voices, from, to);
    this.mixer.process(voices, from, mix);
    writeWavSamples(this.bytes, mix, from);
    this.position = to;
  }

  /** The WAV file; complete once the job is done. */
  wav(): Uint8Array {
    return this.bytes;
  }
}

/** A render request run to the end: the WAV bytes. */
export function renderSidWav(request: SidRenderRequest): Uint8Array {
  const job = new SidRenderJob(request);
  while (!job.done) job.step();
  return job.wav();
}

/** The whole song of a tune as WAV bytes, or its first `seconds`. */
export function renderSongWav(tune: SidTune, seconds?: number): Uint8Array {
  return renderSidWav({ tune, timeline: songTimeline(tune), seconds });
}
