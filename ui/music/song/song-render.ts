// The Music Workshop's preview: a song rendered offline at 44100 Hz, note by note, into one
// buffer (sampled notes with interpolation and loops, oscillators with arpeggio and vibrato,
// the Amiga envelopes at 50 Hz), mixed in batches of 48 notes so the window can show progress
// and stay responsive, then clamped and encoded as WAV. Song in, WAV bytes out; pure.
import { encodeWav } from '../audio/wav';
import { noteMidi } from '../sid/sid-vocabulary';
import { envelopeLengthTicks, envelopeLevels, isFlatEnvelope } from './envelope';
import { base64ToBytes, instrumentSample, notePeriod, PAULA_CLOCK } from './paula';
import { songInstrumentById, songRowSeconds, songTimeline, type AmigaSample, type Song, type SongInstrument } from './song-model';

export const SONG_SAMPLE_RATE = 44100;
export const NOTES_PER_BATCH = 48;
/** Silence after the last row of a song render. */
export const SONG_TAIL_SECONDS = 1;
const ARPEGGIO_STEP_SECONDS = 0.04;
const ENVELOPE_TICK_SECONDS = 0.02;
const SILENT = 0.0001;

export const SONG_RENDER_CANCELLED = 'Song render cancelled';

export interface SongNote {
  /** Seconds from the start. */
  start: number;
  /** How long the note is held: one row, a sample to its lane's next note or OFF (or the audition's length). */
  rowSeconds: number;
  midi: number;
  /** 0..1: the cell's volume, else the instrument's sustain, over 64. */
  level: number;
  instrument: SongInstrument;
  sample?: AmigaSample;
  /** The cell's own Paula period, after a module import. */
  period?: number;
}

/**
 * Every note the song plays: one per non-empty, non-OFF cell of an enabled lane. A chip note
 * lasts one row; a sampled one is held until the lane's next note or OFF, else the song's
 * end, as the Amiga sample player holds a voice, so a looping sample sounds for its length.
 */
export function songNotes(song: Song): SongNote[] {
  const rowSeconds = songRowSeconds(song);
  const timeline = songTimeline(song);
  // Per lane, the row of the next cell that holds a note or an OFF, from each row on.
  const nextEvent = timeline.map(() => [0, 0, 0, 0]);
  const following = [timeline.length, timeline.length, timeline.length, timeline.length];
  for (let row = timeline.length - 1; row >= 0; row--) {
    for (let lane = 0; lane < following.length; lane++) {
      nextEvent[row][lane] = following[lane];
      if (timeline[row][lane].note !== null) following[lane] = row;
    }
  }
  const notes: SongNote[] = [];
  timeline.forEach((row, rowIndex) => {
    row.forEach((cell, lane) => {
      if (!song.tracks[lane].enabled || cell.note === null || cell.note === 'OFF') return;
      const midi = noteMidi(cell.note);
      const instrument = songInstrumentById(song, cell.instrument);
      if (midi === null || !instrument) return;
      const level = (cell.volume ?? Math.round(instrument.sustain * 64)) / 64;
      const sample = instrumentSample(song, instrument);
      const held = sample ? (nextEvent[rowIndex][lane] - rowIndex) * rowSeconds : rowSeconds;
      notes.push({ start: rowIndex * rowSeconds, rowSeconds: held, midi, level, instrument, sample, period: cell.period });
    });
  });
  return notes;
}

/** Seconds of sound a note makes after its start. */
function noteSpan(note: SongNote): number {
  const envelope = note.instrument.envelope;
  if (envelope && !isFlatEnvelope(envelope)) {
    return envelopeLevels(envelope, Math.max(1, Math.round(note.rowSeconds / ENVELOPE_TICK_SECONDS))).length * ENVELOPE_TICK_SECONDS;
  }
  if (note.sample) return note.rowSeconds + 0.02;
  return note.rowSeconds + Math.max(0.03, note.instrument.release);
}

/** The envelope's gain at each tick, or null for the plain gain shapes. */
function envelopeGains(note: SongNote): number[] | null {
  const envelope = note.instrument.envelope;
  if (!envelope || isFlatEnvelope(envelope)) return null;
  return envelopeLevels(envelope, Math.max(1, Math.round(note.rowSeconds / ENVELOPE_TICK_SECONDS))).map((level) => level / 64);
}

class SampleCache {
  private readonly bytes = new Map<number, Int8Array>();
  get(sample: AmigaSample): Int8Array {
    let bytes = this.bytes.get(sample.id);
    if (!bytes) {
      bytes = base64ToBytes(sample.data).subarray(0, Math.max(0, sample.lengthBytes));
      this.bytes.set(sample.id, bytes);
    }
    return bytes;
  }
}

function mixSampled(note: SongNote, bytes: Int8Array, out: Float32Array, rate: number): void {
  const sample = note.sample!;
  const period = note.period ?? notePeriod(note.midi, sample);
  const step = PAULA_CLOCK / (period * rate);
  const loops = sample.loopLengthBytes > 2;
  const loopStart = Math.min(bytes.length, sample.loopStartBytes);
  const loopEnd = Math.min(bytes.length, sample.loopStartBytes + sample.loopLengthBytes);
  const level = Math.min(0.3, Math.max(0.02, note.level * 0.4));
  const gains = envelopeGains(note);
  const hold = Math.max(0.005, note.rowSeconds * 0.8);
  const fallEnd = note.rowSeconds + 0.02;
  const first = Math.round(note.start * rate);
  const count = Math.min(out.length - first, Math.round(noteSpan(note) * rate));
  const holdSamples = hold * rate;
  const attackSamples = 0.005 * rate;
  const fallFactor = SILENT ** (1 / Math.max(1, (fallEnd - hold) * rate));
  let fall = 1;
  let position = 0;
  for (let n = 0; n < count; n++) {
    if (position >= bytes.length - 1 && !(loops && loopEnd - loopStart > 1)) break;
    const index = Math.floor(position);
    const fraction = position - index;
    const next = index + 1 < (loops ? loopEnd : bytes.length) ? bytes[index + 1] : loops ? bytes[loopStart] : bytes[index];
    const value = (bytes[index] + (next - bytes[index]) * fraction) / 128;
    let gain: number;
    if (gains) gain = gains[Math.min(gains.length - 1, Math.floor(n / rate / ENVELOPE_TICK_SECONDS))];
    else if (n < attackSamples) gain = n / attackSamples;
    else if (n < holdSamples) gain = 1;
    else gain = fall *= fallFactor;
    out[first + n] += value * level * gain;
    position += step;
    if (loops && loopEnd - loopStart > 1 && position >= loopEnd) position = loopStart + ((position - loopStart) % (loopEnd - loopStart));
  }
}

function mixOscillator(note: SongNote, out: Float32Array, rate: number): void {
  const instrument = note.instrument;
  const level = Math.min(0.24, Math.max(0.02, note.level * 0.3));
  const gains = envelopeGains(note);
  const attack = Math.min(0.05, instrument.attack || 0.005);
  const hold = Math.max(attack, note.rowSeconds * instrument.gate);
  const fallEnd = note.rowSeconds + Math.max(0.03, instrument.release);
  const vibratoFrom = Math.min(note.rowSeconds * 0.7, instrument.vibratoDelay * 0.02);
  const vibrato = instrument.vibratoDepth > 0;
  const arpeggio = instrument.arpeggio.length > 0 ? instrument.arpeggio : [0];
  const arpeggioSamples = ARPEGGIO_STEP_SECONDS * rate;
  const first = Math.round(note.start * rate);
  const count = Math.min(out.length - first, Math.round(noteSpan(note) * rate));
  const attackSamples = attack * rate;
  const holdSamples = hold * rate;
  // The exponential fall as one factor per sample, so the loop needs no power per sample.
  const fallFactor = SILENT ** (1 / Math.max(1, (fallEnd - hold) * rate));
  const waveform = instrument.waveform;
  let fall = 1;
  let phase = 0;
  let arpeggioIndex = -1;
  let increment = 0;
  for (let n = 0; n < count; n++) {
    const index = Math.min(arpeggio.length - 1, Math.floor(n / arpeggioSamples));
    if (index !== arpeggioIndex) {
      arpeggioIndex = index;
      increment = (440 * 2 ** ((note.midi + arpeggio[index] - 69) / 12)) / rate;
    }
    const t = n / rate;
    phase += vibrato && t >= vibratoFrom ? increment * 2 ** ((Math.sin(t * instrument.vibratoSpeed * 2 * Math.PI) * instrument.vibratoDepth * 24) / 1200) : increment;
    phase -= Math.floor(phase);
    // Saw and noise both play as a saw, and the pulse's duty is not modelled: a square.
    const value = waveform === 'triangle' ? 1 - 4 * Math.abs(phase - 0.5) : waveform === 'pulse' ? (phase < 0.5 ? 1 : -1) : 2 * phase - 1;
    let gain: number;
    if (gains) gain = gains[Math.min(gains.length - 1, Math.floor(t / ENVELOPE_TICK_SECONDS))];
    else if (n < attackSamples) gain = SILENT + ((1 - SILENT) * n) / attackSamples;
    else if (n < holdSamples) gain = 1;
    else gain = fall *= fallFactor;
    out[first + n] += value * level * gain;
  }
}

export interface SongRenderOptions {
  rate?: number;
  /** Total seconds; a song render takes its rows plus a second. */
  seconds?: number;
}

/** A render that mixes its notes a batch at a time. */
export class SongRenderJob {
  readonly notes: SongNote[];
  readonly samples: Float32Array;
  readonly rate: number;
  private next = 0;
  private readonly cache = new SampleCache();

  constructor(notes: SongNote[], seconds: number, rate = SONG_SAMPLE_RATE) {
    this.notes = notes;
    this.rate = rate;
    this.samples = new Float32Array(Math.max(1, Math.round(seconds * rate)));
  }

  get done(): boolean {
    return this.next >= this.notes.length;
  }

  /** 0..1 */
  get progress(): number {
    return this.notes.length === 0 ? 1 : this.next / this.notes.length;
  }

  /** Mixes the next batch of 48 notes; true when every note is mixed. */
  step(): boolean {
    const end = Math.min(this.notes.length, this.next + NOTES_PER_BATCH);
    for (; this.next < end; this.next++) {
      const note = this.notes[this.next];
      if (note.sample) mixSampled(note, this.cache.get(note.sample), this.samples, this.rate);
      else mixOscillator(note, this.samples, this.rate);
    }
    return this.done;
  }

  /** The mix clamped to ±1, as WAV bytes. */
  wav(): Uint8Array {
    for (let n = 0; n < this.samples.length; n++) this.samples[n] = Math.max(-1, Math.min(1, this.samples[n]));
    return encodeWav(this.samples, this.rate);
  }
}

/** The job for a whole song: its rows and one second more. */
export function songRenderJob(song: Song, rate = SONG_SAMPLE_RATE): SongRenderJob {
  const rows = songTimeline(song).length;
  return new SongRenderJob(songNotes(song), rows * songRowSeconds(song) + SONG_TAIL_SECONDS, rate);
}

/** The job for auditioning an instrument: a note (C-4 unless given) held for max(0.32 s, a row), then its release. */
export function auditionRenderJob(song: Song, instrument: SongInstrument, rate = SONG_SAMPLE_RATE, midi = 60): SongRenderJob {
  const rowSeconds = Math.max(0.32, songRowSeconds(song));
  const note: SongNote = { start: 0, rowSeconds, midi, level: Math.round(instrument.sustain * 64) / 64, instrument, sample: instrumentSample(song, instrument) };
  let seconds = rowSeconds + Math.max(0.08, instrument.release) + 0.04;
  if (instrument.envelope && !isFlatEnvelope(instrument.envelope)) seconds = Math.max(seconds, envelopeLengthTicks(instrument.envelope) * ENVELOPE_TICK_SECONDS + 0.05);
  return new SongRenderJob([note], seconds, rate);
}

/** The whole render at once, for scripts and tests. */
export function renderSongWav(song: Song): Uint8Array {
  const job = songRenderJob(song);
  while (!job.step());
  return job.wav();
}
