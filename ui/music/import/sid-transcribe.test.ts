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
