// A WAV or 8SVX recording turned into an Amiga sample and an instrument that plays it, added
// to a song: resampled when Paula could not fetch it that fast or one voice could not hold
// it, raised to use the 8-bit range, and reported line by line.
import { noteName } from '../sid/sid-vocabulary';
import { bytesToBase64, MAX_PERIOD, MIN_PERIOD, PAULA_CLOCK } from '../song/paula';
import type { AmigaSample, Song, SongInstrument } from '../song/song-model';
import { readSampleFile, sampleDisplayName } from './sample-file';

/** Paula's fastest fetch in Hz (one byte every 124 clocks). */
export const PAULA_MAX_RATE = 28604;
/** The most bytes one voice replays in a pass. */
export const PAULA_MAX_BYTES = 65534;
/** Below this a fitted recording would be too dull to keep. */
export const LOWEST_FIT_RATE = 4000;
const MAX_GAIN = 20;
const TARGET_PEAK = 0.98;

export const NOT_AMIGA_STATUS = (file: string) => `Could not import ${file}: this project is not an Amiga project.`;

export interface SampleImport {
  song: Song;
  /** The new instrument, which the workshop selects. */
  instrumentId: number;
  report: string[];
}

/** Linear interpolation of `frames` to `length` frames spread over the whole recording. */
export function resampleLinear(frames: Float32Array, length: number): Float32Array {
  const out = new Float32Array(length);
  const step = frames.length / length;
  const last = frames.length - 1;
  for (let i = 0; i < length; i++) {
    const at = i * step;
    const index = Math.min(last, Math.floor(at));
    const next = Math.min(last, index + 1);
    const fraction = at - index;
    out[i] = frames[index] + (frames[next] - frames[index]) * fraction;
  }
  return out;
}

/** "A-5" for MIDI 81: the name, a dash and the octave, as the report writes the top note. */
function reportNoteName(midi: number): string {
  return `${noteName(midi).slice(0, 2).replace('-', '')}-${Math.floor(midi / 12) - 1}`;
}

/**
 * Reads a sample file and adds it to the song as a sample and an instrument copied from the
 * song's first one. Throws one sentence when the file cannot become a sample.
 */
export function importSampleAsInstrument(bytes: Uint8Array, fileName: string, song: Song, options: { loop?: boolean } = {}): SampleImport {
  const recording = readSampleFile(bytes, fileName);
  const name = recording.name || sampleDisplayName(fileName);
  if (song.instruments.length === 0) throw new Error('This song has no instruments to base an imported one on.');
  if (recording.frames.length === 0) throw new Error(`${name} has no samples in it.`);

  const lines: string[] = [];
  let rate = recording.rate;
  let length = recording.frames.length;
  if (rate > PAULA_MAX_RATE) {
    lines.push(`Resampled ${rate} Hz down to ${PAULA_MAX_RATE} Hz, the fastest Paula can fetch.`);
    length = Math.max(1, Math.round((length * PAULA_MAX_RATE) / rate));
    rate = PAULA_MAX_RATE;
  }
  if (length > PAULA_MAX_BYTES) {
    const fitRate = Math.floor((rate * PAULA_MAX_BYTES) / length);
    const seconds = (recording.frames.length / recording.rate).toFixed(1);
    if (fitRate < LOWEST_FIT_RATE) {
      throw new Error(
        `${name} is ${seconds} s (${length} bytes), and Paula can replay at most ${PAULA_MAX_BYTES} bytes in one pass - which would mean resampling it to ${fitRate} Hz. Trim it to a couple of seconds and import it again.`,
      );
    }
    lines.push(`Resampled to ${fitRate} Hz so the ${seconds} s sample fits the ${PAULA_MAX_BYTES} bytes one Paula voice can replay.`);
    rate = fitRate;
    length = PAULA_MAX_BYTES;
  }
  const resampled = length !== recording.frames.length;
  // One pass from the source, so a recording that needs both steps is interpolated once.
  const frames = resampled ? resampleLinear(recording.frames, length) : recording.frames;

  let gain = 1;
  if (recording.bits > 8) {
    let peak = 0;
    for (const value of frames) peak = Math.max(peak, Math.abs(value));
    if (peak > 1) {
      // A float recording can go past full scale; scaled down, it keeps its shape instead of clipping.
      gain = TARGET_PEAK / peak;
      lines.push(`The recording peaks ${(20 * Math.log10(peak)).toFixed(1)} dB above full scale; it was lowered by ${(-20 * Math.log10(gain)).toFixed(1)} dB so nothing clips.`);
    } else if (peak > 0) {
      gain = Math.max(1, Math.min(MAX_GAIN, TARGET_PEAK / peak));
    }
    if (gain > 1.01) lines.push(`Normalised by ${(20 * Math.log10(gain)).toFixed(1)} dB to use the 8-bit range.`);
  }
  const data =
    recording.bytes !== null && !resampled
      ? recording.bytes
      : Int8Array.from(frames, (value) => Math.round(Math.min(1, Math.max(-1, value * gain)) * 127));

  const loop = options.loop === true;
  const homePeriod = Math.min(MAX_PERIOD, Math.max(MIN_PERIOD, Math.round(PAULA_CLOCK / rate)));
  const sampleId = Math.max(0, ...(song.amigaSamples ?? []).map((sample) => sample.id)) + 1;
  const sample: AmigaSample = {
    id: sampleId,
    name,
    data: bytesToBase64(data),
    lengthBytes: data.length,
    loopStartBytes: 0,
    loopLengthBytes: loop ? data.length - (data.length % 2) : 0,
    volume: 64,
    finetune: 0,
    homePeriod,
  };
  const instrumentId = Math.max(0, ...song.instruments.map((instrument) => instrument.id)) + 1;
  const instrument: SongInstrument = { ...song.instruments[0], id: instrumentId, name, sustain: 1, arpeggio: [0], sample: sampleId };
  const topNote = Math.round(60 + 12 * Math.log2(homePeriod / MIN_PERIOD));
  const report = [
    `Imported ${name}: ${data.length} bytes, ${(data.length / rate).toFixed(2)} s at ${rate} Hz, ${loop ? 'looping' : 'one shot'}.`,
    `It plays at its recorded speed on middle C (period ${homePeriod}) and transposes from there; notes above ${reportNoteName(topNote)} would need a period Paula cannot fetch.`,
    ...lines,
  ];
  return {
    song: { ...song, instruments: [...song.instruments, instrument], amigaSamples: [...(song.amigaSamples ?? []), sample] },
    instrumentId,
    report,
  };
}
