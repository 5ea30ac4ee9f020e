import { describe, expect, it } from 'vitest';
import { ENVELOPE_PRESETS } from './envelope';
import { bytesToBase64, designWaveform, shapeHarmonics } from './paula';
import { auditionRenderJob, renderSongWav, songNotes, songRenderJob, SONG_SAMPLE_RATE } from './song-render';
import { createDefaultSong, songRowSeconds, type Song, type SongCell } from './song-model';
import { wavFrames } from '../audio/wav';

function songWith(cells: Array<[row: number, lane: number, cell: Partial<SongCell>]>, change: (song: Song) => void = () => undefined): Song {
  const song = createDefaultSong();
  for (const [row, lane, cell] of cells) song.patterns[0].rows[row][lane] = { ...song.patterns[0].rows[row][lane], ...cell };
  change(song);
  return song;
}

/** Peak level of the samples between two times, in seconds. */
function peak(samples: Float32Array, from: number, to: number): number {
  let max = 0;
  for (let n = Math.round(from * SONG_SAMPLE_RATE); n < Math.min(samples.length, Math.round(to * SONG_SAMPLE_RATE)); n++) max = Math.max(max, Math.abs(samples[n]));
  return max;
}

function mix(job: ReturnType<typeof songRenderJob>): Float32Array {
  while (!job.step());
  return job.samples;
}

describe('song notes', () => {
  it('plays one note per filled cell of an enabled lane, at the cell volume or the sustain level', () => {
    const song = songWith(
      [
        [0, 0, { note: 'C-4', instrument: 2 }],
        [1, 1, { note: 'OFF' }],
        [2, 2, { note: 'E-4', instrument: 9, volume: 32 }],
        [3, 3, { note: 'G-4' }],
      ],
      (s) => (s.tracks[3].enabled = false),
    );
    const notes = songNotes(song);
    expect(notes.map((note) => [note.midi, note.instrument.id, note.level])).toEqual([
      [60, 2, Math.round(0.82 * 64) / 64],
      [64, 1, 0.5],
    ]);
    expect(notes[1].start).toBeCloseTo(2 * songRowSeconds(song));
  });
});

describe('song render', () => {
  it('lasts the rows plus a second and is silent where no note plays', () => {
    const song = songWith([[4, 1, { note: 'A-3', instrument: 1 }]]);
    const row = songRowSeconds(song);
    const samples = mix(songRenderJob(song));
    expect(samples.length).toBe(Math.round((32 * row + 1) * SONG_SAMPLE_RATE));
    expect(peak(samples, 0, 4 * row)).toBe(0);
    expect(peak(samples, 4 * row + 0.01, 5 * row)).toBeGreaterThan(0.05);
    expect(peak(samples, 6 * row, 32 * row)).toBeLessThan(0.001);
  });

  it('mixes 48 notes a batch with progress', () => {
    const song = createDefaultSong();
    song.patterns[0].rows.forEach((row) => row.forEach((cell) => (cell.note = 'C-3')));
    const job = songRenderJob(song);
    expect(job.notes).toHaveLength(128);
    expect(job.step()).toBe(false);
    expect(job.progress).toBe(48 / 128);
    job.step();
    expect(job.step()).toBe(true);
    expect(job.progress).toBe(1);
  });

  it('holds the swell envelope at 64 until the row ends, then falls to silence over 60 ticks', () => {
    const song = songWith([[0, 0, { note: 'C-4', instrument: 1 }]], (s) => {
      s.speed = 16;
      s.bpm = 30; // a row of 1.33 s: longer than the swell's rise
      s.instruments[0] = { ...s.instruments[0], waveform: 'pulse', envelope: ENVELOPE_PRESETS.swell };
    });
    const row = songRowSeconds(song);
    const samples = mix(songRenderJob(song));
    const level = Math.min(0.24, Math.max(0.02, (Math.round(0.72 * 64) / 64) * 0.3));
    expect(peak(samples, row - 0.1, row)).toBeCloseTo(level, 2);
    expect(peak(samples, row + 0.5, row + 0.6)).toBeLessThan(level * 0.7);
    expect(peak(samples, row + 1.21, row + 1.5)).toBe(0);
  });

  it('plays a looping designed sample past its length, and a one-shot sample stops at its end', () => {
    const wave = designWaveform(shapeHarmonics('sine'));
    const sample = { id: 1, name: 'Sine', data: bytesToBase64(wave), lengthBytes: 32, loopStartBytes: 0, loopLengthBytes: 32, volume: 64, finetune: 0, designed: true, harmonics: shapeHarmonics('sine') };
    const looping = songWith([[0, 0, { note: 'C-4' }]], (s) => {
      s.amigaSamples = [sample];
      s.instruments[0].sample = 1;
    });
    const row = songRowSeconds(looping);
    expect(peak(mix(songRenderJob(looping)), 0.05, 0.7 * row)).toBeGreaterThan(0.2);
    const oneShot = songWith([[0, 0, { note: 'C-4' }]], (s) => {
      s.amigaSamples = [{ ...sample, loopLengthBytes: 0 }];
      s.instruments[0].sample = 1;
    });
    // 32 bytes at period 424 last about 4 ms.
    expect(peak(mix(songRenderJob(oneShot)), 0.01, row)).toBe(0);
  });

  it('holds a looping sample to the next OFF of its lane, as the Amiga player does, and a chip note one row', () => {
    const wave = designWaveform(shapeHarmonics('sine'));
    const sample = { id: 1, name: 'Sine', data: bytesToBase64(wave), lengthBytes: 32, loopStartBytes: 0, loopLengthBytes: 32, volume: 64, finetune: 0, designed: true, harmonics: shapeHarmonics('sine') };
    const cells: Array<[number, number, Partial<SongCell>]> = [[0, 0, { note: 'C-4' }], [4, 0, { note: 'OFF' }], [0, 1, { note: 'C-4', instrument: 2 }]];
    const song = songWith(cells, (s) => {
      s.amigaSamples = [sample];
      s.instruments[0].sample = 1;
    });
    const row = songRowSeconds(song);
    const notes = songNotes(song);
    expect(notes.map((note) => note.rowSeconds / row)).toEqual([4, 1]);
    const samples = mix(songRenderJob(song));
    // The chip note on lane 2 has fallen silent well before row 3; the sample still sounds.
    expect(peak(samples, 3 * row, 3.7 * row)).toBeGreaterThan(0.2);
    expect(peak(samples, 4 * row + 0.03, 6 * row)).toBe(0);
  });

  it('auditions one held C-4 with room for the release, and the envelope when longer', () => {
    const song = createDefaultSong();
    const lead = song.instruments[1];
    const job = auditionRenderJob(song, lead);
    expect(job.samples.length).toBe(Math.round((Math.max(0.32, songRowSeconds(song)) + 0.18 + 0.04) * SONG_SAMPLE_RATE));
    expect(job.notes[0].midi).toBe(60);
    const fade = auditionRenderJob(song, { ...lead, envelope: ENVELOPE_PRESETS.fade });
    expect(fade.samples.length).toBe(Math.round(((1 + 0 + 60 + 120 + 200) * 0.02 + 0.05) * SONG_SAMPLE_RATE));
  });

  it('encodes WAV bytes from a song, callable without a window', () => {
    const wav = renderSongWav(songWith([[0, 0, { note: 'C-4' }]]));
    expect(wavFrames(wav)).toBe(Math.round((32 * songRowSeconds(createDefaultSong()) + 1) * SONG_SAMPLE_RATE));
  });
});
