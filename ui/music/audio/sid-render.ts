// The three voices of a tune rendered sample by sample from a timeline: rows start notes and
// release them, instruments set the envelope, waveform, pulse and wave program, and the
// per-tick arpeggio, vibrato and slides move the pitch. Pure: it runs in the window in
// chunks, in tests and in a Node script alike.
import { instrumentById, type SidCell, type SidInstrument, type SidTune } from '../sid/sid-tune';
import { hardwareSpeed, noteChipFrequency, noteHz, playerGateTicks, refreshRate, SID_CLOCK_HZ } from '../sid/sid-timing';
import { EFFECT_ARPEGGIO, EFFECT_SLIDE_DOWN, EFFECT_SLIDE_UP, EFFECT_VIBRATO, NOTE_OFF, noteMidi, parseEffect, parseWaveform, waveformBits } from '../sid/sid-vocabulary';
import type { SidTimeline } from './sid-timeline';
import { SidVoice, WAVE_PULSE, WAVE_SAWTOOTH } from './sid-voice';

export const PREVIEW_SAMPLE_RATE = 44100;

export interface RenderVoicesOptions {
  /** Seconds to render; the timeline's length by default. */
  seconds?: number;
  /** The frequency of a voice that has no note (so sync and ring modulation have a source). */
  fallbackHz?: number;
  dcBlock?: boolean;
}

export interface VoiceSnapshot {
  note: number | null;
  noteStart: number;
  gateOpen: boolean;
  level: number;
  /** The frequency of the last sample in Hz. */
  frequency: number;
  /** The waveform bits sounding now (the wave program may have changed them). */
  waveform: number;
}

/** Renders the voices run by run into buffers the caller owns. */
export interface VoiceRenderer {
  rate: number;
  /** Frames in the whole render: ceil(rate × seconds). */
  frames: number;
  /**
   * Renders frames [from, to) into out[voice][0..to - from). Runs must come in ascending
   * order; frames skipped between runs are still played through, unwritten.
   */
  renderInto(out: readonly Float32Array[], from: number, to: number): void;
  /** Where a voice stands after the frames rendered so far. */
  snapshot(voice: number): VoiceSnapshot;
}

export interface RenderedVoices {
  rate: number;
  frames: number;
  voices: [Float32Array, Float32Array, Float32Array];
  /** Fills frames [from, to); ranges must come in ascending order. */
  render(from: number, to: number): void;
  /** Where a voice stands after the frames rendered so far. */
  snapshot(voice: number): VoiceSnapshot;
}

// Per-voice playback state besides the oscillator and envelope. Pitch inputs are taken when
// the note or the cell changes; the tick-dependent parts (arpeggio step, vibrato delay, wave
// program) are worked out once per tick rather than per sample.
class VoiceTrack {
  readonly voice: SidVoice;
  instrument: SidInstrument;
  note: number | null = null;
  noteStart = 0;
  gate = false;
  gateClose = Infinity;
  waveBits = 0;
  waveSteps: Array<{ tick: number; bits: number }> = [];
  waveIndex = 0;
  pulsePhase = 0;
  arpeggio: number[] = [0];
  arpeggioRate = 1;
  vibratoDepth = 0;
  /** Vibrato as the sine's angular speed and ln 2 × depth / 1200, ready for exp(). */
  vibratoOmega = 0;
  vibratoScale = 0;
  vibratoDelay = 0;
  slide = 0;
  hzPerChipUnit = 0;
  /** The tick the pitch was worked out for, and the time the next one starts. */
  tick = 0;
  tickEnd = -Infinity;
  baseHz = 0;
  vibratoOn = false;

  constructor(instrument: SidInstrument, rate: number, dcBlock: boolean, clock: number) {
    this.voice = new SidVoice(rate, dcBlock, clock);
    this.instrument = instrument;
    this.waveBits = waveformBits(instrument.waveform);
  }
}

function waveSteps(instrument: SidInstrument): Array<{ tick: number; bits: number }> {
  // Sorted by tick, as the exported player runs them; equal ticks keep their written order.
  return instrument.waveTable
    .map((step, index) => ({ tick: step.tick, bits: waveformBits(parseWaveform(step.waveform) ?? 'silent'), index }))
    .sort((a, b) => a.tick - b.tick || a.index - b.index)
    .map(({ tick, bits }) => ({ tick, bits }));
}

export function createVoiceRenderer(tune: SidTune, timeline: SidTimeline, rate: number, options: RenderVoicesOptions = {}): VoiceRenderer {
  const seconds = options.seconds ?? timeline.totalSeconds;
  const fallbackHz = options.fallbackHz ?? 0;
  const dcBlock = options.dcBlock ?? true;
  const frames = Math.ceil(rate * seconds);
  const rows = timeline.rows;
  const rowSeconds = timeline.rowSeconds;
  const tickSeconds = rowSeconds / tune.speed;
  const hwSpeed = hardwareSpeed(tune);
  const refresh = refreshRate(tune);
  const tuning = tune.tuningCents ?? 0;
  const twoPi = 2 * Math.PI;
  const tracks = [0, 1, 2].map(() => new VoiceTrack(tune.instruments[0], rate, dcBlock, SID_CLOCK_HZ[tune.clock]));
  let currentRow = -1;
  let next = 0;

  function takeCell(track: VoiceTrack, cell: SidCell): void {
    const effect = parseEffect(cell.effect);
    const instrument = track.instrument;
    track.arpeggio = effect.number === EFFECT_ARPEGGIO ? [0, effect.x, effect.y] : instrument.arpeggio.length > 0 ? instrument.arpeggio : [0];
    track.arpeggioRate = Math.max(1, instrument.arpeggioRate);
    track.vibratoDepth = effect.number === EFFECT_VIBRATO ? effect.x * 3 : instrument.vibratoDepth;
    track.vibratoOmega = (effect.number === EFFECT_VIBRATO ? Math.max(1, effect.y) : instrument.vibratoSpeed) * twoPi;
    track.vibratoScale = (track.vibratoDepth * Math.LN2) / 1200;
    track.vibratoDelay = instrument.vibratoDelay;
    const sign = effect.number === EFFECT_SLIDE_UP ? 1 : effect.number === EFFECT_SLIDE_DOWN ? -1 : 0;
    track.slide = sign * effect.param;
    track.tickEnd = -Infinity;
  }

  function startRow(row: number): void {
    const cells = rows[row].cells;
    for (let v = 0; v < 3; v += 1) {
      const track = tracks[v];
      if (!tune.voiceEnabled[v]) {
        track.gate = false;
        continue;
      }
      const cell = cells[v];
      const midi = noteMidi(cell.note);
      if (midi !== null) {
        const instrument = instrumentById(tune, cell.instrument);
        track.instrument = instrument;
        track.note = midi;
        track.noteStart = row * rowSeconds;
        track.waveSteps = waveSteps(instrument);
        track.waveIndex = 0;
        track.waveBits = waveformBits(instrument.waveform);
        track.gate = true;
        track.voice.setEnvelope(instrument.attack, instrument.decay, instrument.sustain, instrument.release);
        track.voice.startAttack();
        const gateTicks = playerGateTicks(instrument.gateTicks, tune);
        track.gateClose = gateTicks >= hwSpeed ? Infinity : track.noteStart + gateTicks / refresh;
        track.hzPerChipUnit = noteHz(midi, tuning) / Math.max(1, noteChipFrequency(midi, tune.clock, tuning));
      } else if (cell.note === NOTE_OFF) {
        track.gate = false;
      }
      takeCell(track, cell);
    }
  }

  // The tick's arpeggio pitch, whether vibrato runs yet, and the wave program's steps so far.
  function enterTick(track: VoiceTrack, t: number, note: number): void {
    const tick = Math.floor((t - track.noteStart) / tickSeconds);
    track.tick = tick;
    track.tickEnd = track.noteStart + (tick + 1) * tickSeconds;
    const arpeggio = track.arpeggio;
    const offset = arpeggio.length === 1 ? arpeggio[0] : arpeggio[Math.floor(tick / track.arpeggioRate) % arpeggio.length];
    track.baseHz = noteHz(note + offset, tuning);
    track.vibratoOn = track.vibratoDepth > 0 && tick >= track.vibratoDelay;
    const steps = track.waveSteps;
    while (track.waveIndex < steps.length && steps[track.waveIndex].tick <= tick) {
      track.waveBits = steps[track.waveIndex].bits;
      track.waveIndex += 1;
    }
  }

  // Takes the frame number rather than its time: a floating-point argument would be boxed on every call.
  function updateFrequency(track: VoiceTrack, i: number): void {
    const note = track.note;
    if (note === null) {
      track.voice.frequency = fallbackHz;
      return;
    }
    const t = i / rate;
    if (t >= track.tickEnd) enterTick(track, t, note);
    let frequency = track.baseHz;
    // 2^(sin × depth / 1200), the vibrato's swing in cents.
    if (track.vibratoOn) frequency *= Math.exp(Math.sin(t * track.vibratoOmega) * track.vibratoScale);
    if (track.slide !== 0) {
      const progress = Math.min(1, Math.max(0, (t - track.noteStart) / rowSeconds)) * Math.max(0, hwSpeed - 1);
      frequency += track.slide * progress * track.hzPerChipUnit;
    }
    track.voice.frequency = frequency;
  }

  function renderInto(out: readonly Float32Array[], from: number, to: number): void {
    if (from < next) throw new Error('SID voices render in ascending order.');
    const end = Math.min(to, frames);
    // Frames skipped over still run, so the voices stand where they would have.
    for (let i = next; i < Math.min(from, end); i += 1) step(i, null, 0);
    for (let i = Math.max(from, next); i < end; i += 1) step(i, out, i - from);
    next = Math.max(next, end);
  }

  function step(i: number, out: readonly Float32Array[] | null, index: number): void {
    const t = i / rate;
    if (rows.length > 0) {
      const row = Math.min(rows.length - 1, Math.floor(t / rowSeconds));
      if (row !== currentRow) {
        currentRow = row;
        startRow(row);
      }
    }
    for (let v = 0; v < 3; v += 1) {
      updateFrequency(tracks[v], i);
      tracks[v].voice.advance();
    }
    // Hard sync and ring modulation pair each voice with the one before it: 0 with 2, 1 with 0, 2 with 1.
    for (let v = 0; v < 3; v += 1) {
      const track = tracks[v];
      if (track.instrument.sync && tracks[(v + 2) % 3].voice.wrapped) track.voice.phase = 0;
    }
    for (let v = 0; v < 3; v += 1) {
      const track = tracks[v];
      const voice = track.voice;
      const instrument = track.instrument;
      track.pulsePhase += (instrument.pulseModSpeed * twoPi) / rate;
      if (track.pulsePhase > twoPi) track.pulsePhase -= twoPi;
      const bits = track.waveBits;
      let width = 0;
      if (bits & WAVE_PULSE) {
        const modulated = instrument.pulseModDepth === 0 ? instrument.pulseWidth : instrument.pulseWidth + Math.sin(track.pulsePhase) * instrument.pulseModDepth;
        let share = modulated / 4095;
        if (share < 0.02) share = 0.02;
        else if (share > 0.98) share = 0.98;
        // round(share × 4096), as pulseCompare gives, kept a small integer.
        width = (share * 4096 + 0.5) | 0;
      }
      let fold: boolean;
      if (bits & WAVE_SAWTOOTH) fold = false;
      else if (instrument.ringMod) fold = voice.top === tracks[(v + 2) % 3].voice.top;
      else fold = voice.top;
      voice.render(bits, width, fold, track.gate && t < track.gateClose);
      if (out !== null) out[v][index] = voice.out;
    }
  }

  return {
    rate,
    frames,
    renderInto,
    snapshot(voice: number): VoiceSnapshot {
      const track = tracks[voice];
      const t = next / rate;
      return {
        note: track.note,
        noteStart: track.noteStart,
        gateOpen: track.gate && t < track.gateClose,
        level: track.voice.level,
        frequency: track.voice.frequency,
        waveform: track.waveBits,
      };
    },
  };
}

/** The three voices of a timeline in buffers of ceil(rate × seconds) samples, filled range by range. */
export function renderVoices(tune: SidTune, timeline: SidTimeline, rate: number, options: RenderVoicesOptions = {}): RenderedVoices {
  const renderer = createVoiceRenderer(tune, timeline, rate, options);
  const frames = renderer.frames;
  const voices: [Float32Array, Float32Array, Float32Array] = [new Float32Array(frames), new Float32Array(frames), new Float32Array(frames)];
  return {
    rate,
    frames,
    voices,
    render(from: number, to: number): void {
      const start = Math.max(0, from);
      const end = Math.min(frames, to);
      renderer.renderInto(
        voices.map((buffer) => buffer.subarray(start, Math.max(start, end))),
        start,
        end,
      );
    },
    snapshot: renderer.snapshot,
  };
}
