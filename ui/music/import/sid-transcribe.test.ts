import { describe, expect, it } from 'vitest';
import { songTimeline } from '../audio/sid-timeline';
import { noteChipFrequency } from '../sid/sid-timing';
import type { RegisterCapture } from './sid-capture';
import type { SidFile } from './sid-file';
import { transcribeCapture } from './sid-transcribe';

const FILE: SidFile = {
  version: 2, loadAddress: 0x1000, initAddress: 0x1000, playAddress: 0x1003, songs: 1, startSong: 1, speed: 0,
  name: 'Built', author: 'Tests', released: '', clock: 'PAL', model: '6581', secondSid: 0, thirdSid: 0,
} as SidFile;

interface VoiceFrame {
  frequency: number;
  control: number;
  ad?: number;
  sr?: number;
  pulse?: number;
}

/** A capture of voice 1 alone from its frames, gate starts where bit 0 turns on. */
function captureOf(voice: VoiceFrame[], loop: RegisterCapture['loop'] = null): RegisterCapture {
  const gateStarts: number[] = [];
  const frames = voice.map((frame, index) => {
    const registers = new Uint8Array(25);
    registers[0] = frame.frequency & 0xff;
    registers[1] = frame.frequency >> 8;
    registers[2] = (frame.pulse ?? 0x800) & 0xff;
    registers[3] = (frame.pulse ?? 0x800) >> 8;
    registers[4] = frame.control;
    registers[5] = frame.ad ?? 0x09;
    registers[6] = frame.sr ?? 0xa0;
    registers[24] = 0x0f;
    if ((frame.control & 1) === 1 && (index === 0 || (voice[index - 1].control & 1) === 0)) gateStarts.push(index);
    return registers;
  });
  return { frames, gateStarts: [gateStarts, [], []], playerRate: 50, captureRate: 50, videoRate: 50, ciaTimed: false, loop, reachedFrameLimit: false, warnings: [] };
}

const SCALE = [60, 62, 64, 65, 67, 69, 71, 72, 74, 72, 71, 69, 67, 65, 64, 62];
const NAMES = ['C-4', 'D-4', 'E-4', 'F-4', 'G-4', 'A-4', 'B-4', 'C-5', 'D-5', 'C-5', 'B-4', 'A-4', 'G-4', 'F-4', 'E-4', 'D-4'];

/**
 * A tracker player's notes, six frames a row: the gate and hard restart cleared two frames
 * before each note, the note's first frame with the test bit and the old frequency, then a
 * one-frame drum hit of noise, then the note's own pitch.
 */
function trackerNotes(notes: number[]): VoiceFrame[] {
  const frames: VoiceFrame[] = [];
  let previous = 0;
  for (const midi of notes) {
    const frequency = noteChipFrequency(midi, 'pal');
    frames.push({ frequency: previous, control: 0x09 }, { frequency: 0x45a1, control: 0x81 });
    for (let f = 0; f < 2; f++) frames.push({ frequency, control: 0x41 });
    for (let f = 0; f < 2; f++) frames.push({ frequency, control: 0x40, ad: 0x0f, sr: 0x00 });
    previous = frequency;
  }
  return frames;
}

/** Notes of `rowFrames` frames each: the gate on from the note's first frame until two frames before the next. */
function rowNotes(notes: number[], rowFrames: number): VoiceFrame[] {
  return notes.flatMap((midi) => {
    const frequency = noteChipFrequency(midi, 'pal');
    return Array.from({ length: rowFrames }, (_, f) => ({ frequency, control: f < rowFrames - 2 ? 0x41 : 0x40 }));
  });
}

describe('.sid transcription', () => {
  it("reads a note's start frames (test bit, old frequency, drum hit) as the one note they start", () => {
    const { tune, warnings } = transcribeCapture(captureOf(trackerNotes(SCALE)), FILE);
    expect(tune).toMatchObject({ bpm: 125, speed: 6 });
    expect(tune.patterns[0].rows.slice(0, 16).map((row) => row[0].note)).toEqual(NAMES);
    expect(warnings.join(' ')).not.toMatch(/shared a row/);
  });

  it('loops on the captured length: a 20-row loop is 20 rows, not a padded 32', () => {
    const frames = trackerNotes([...SCALE, 60, 64, 67, 72]);
    const { tune } = transcribeCapture(captureOf(frames, { start: 0, length: frames.length }), FILE);
    const timeline = songTimeline(tune);
    expect(timeline.rows).toHaveLength(20);
    expect(timeline.totalSeconds).toBeCloseTo(frames.length / 50, 6);
    expect(timeline.rows.at(-1)!.cells[0].note).toBe('C-5');
  });

  it('follows a change of row length: each note on the row nearest its time, none lost, and the change named', () => {
    // 200 notes at 6 frames a row, then 200 at 7 (a tempo command): 2,600 frames, more than
    // 2,048 rows of one frame, so the one row length of the tune cannot hold both exactly.
    const melody = Array.from({ length: 200 }, (_, i) => SCALE[i % SCALE.length]);
    const frames = [...rowNotes(melody, 6), ...rowNotes(melody, 7)];
    const onsets = [...melody.map((_, i) => i * 6), ...melody.map((_, i) => 1200 + i * 7)];
    const { tune, warnings } = transcribeCapture(captureOf(frames, { start: 0, length: frames.length }), FILE);
    expect(warnings.find((warning) => warning.startsWith('The tune changes its row length'))).toBe(
      `The tune changes its row length as it plays (24.1s in); the Workshop plays every row for the same time, so the import uses ${tune.speed} frames a row throughout and puts each note on the row nearest its time, up to ${Math.floor(tune.speed / 2)} frames from where it played.`,
    );
    expect(warnings.join(' ')).not.toMatch(/shared a row|2048 rows/);
    const timeline = songTimeline(tune);
    const played = timeline.rows.flatMap((row, index) => (row.cells[0].note && row.cells[0].note !== 'OFF' ? [index * timeline.rowSeconds * 50] : []));
    expect(played).toHaveLength(onsets.length);
    const late = played.map((frame, i) => Math.abs(frame - onsets[i]));
    expect(Math.max(...late)).toBeLessThanOrEqual(Math.floor(tune.speed / 2) + 1e-6);
    expect(timeline.totalSeconds).toBeCloseTo(frames.length / 50, 1);
  });

  it('follows a held note up its slide, rather than reading the slide as a chord of one note', () => {
    // A player's portamento as it wrote it: E-5 held, a slide of 64 a frame (some values held
    // two frames) to F#5, then a vibrato of about 10 cents around F#5.
    const slide = [0x2c1d, 0x2c5d, 0x2c9d, 0x2cdd, 0x2d1d, 0x2d1d, 0x2d5d, 0x2d9d, 0x2ddd, 0x2e1d, 0x2e5d, 0x2e5d, 0x2e9d, 0x2edd, 0x2f1d, 0x2f5d, 0x2f9d, 0x2f9d, 0x2fdd, 0x301d, 0x305d, 0x309d, 0x30dd, 0x30dd];
    const vibrato = [0x30fd, 0x311d, 0x30fd, 0x30dd, 0x30bd, 0x30bd, 0x309d, 0x30bd, 0x30dd];
    const frequencies = [...new Array(7).fill(0x2bdd), ...slide, ...Array.from({ length: 54 }, (_, f) => vibrato[f % vibrato.length])];
    const frames: VoiceFrame[] = [...frequencies.map((frequency) => ({ frequency, control: 0x41 })), ...new Array(6).fill({ frequency: 0x30dd, control: 0x40 })];
    const { tune } = transcribeCapture(captureOf(frames), FILE);
    const notes = songTimeline(tune).rows.map((row) => row.cells[0].note).filter((note) => note && note !== 'OFF');
    expect(notes[0]).toBe('E-5');
    // The held changes of 50 cents or more along the slide are notes of their own, so the
    // voice climbs with it (the last within a semitone of F#5) instead of holding E-5.
    expect(['F-5', 'F#5']).toContain(notes.at(-1));
  });

  it('merges 1,024 distinct patches down to 32 in well under the import time', () => {
    // One note per row, each with its own envelope and pulse width: 1,024 patches.
    const frames: VoiceFrame[] = [];
    for (let n = 0; n < 1024; n++) {
      const frequency = noteChipFrequency(48 + (n % 24), 'pal');
      for (let f = 0; f < 3; f++) frames.push({ frequency, control: 0x41, ad: n & 0xff, sr: 0x80 | (n >> 8), pulse: 0x100 + (n % 4) * 0x300 });
      frames.push({ frequency, control: 0x40, ad: n & 0xff, sr: 0x80 | (n >> 8) });
    }
    const started = performance.now();
    const { tune, warnings } = transcribeCapture(captureOf(frames), FILE);
    const seconds = (performance.now() - started) / 1000;
    expect(tune.instruments).toHaveLength(32);
    expect(warnings.some((warning) => /^The tune used 1024 patches and the Workshop holds 32/.test(warning))).toBe(true);
    expect(seconds).toBeLessThan(2);
  });
});
