import { describe, expect, it } from 'vitest';
import { encodeWav, wavFrames } from './wav';

describe('encodeWav', () => {
  it('writes a 16-bit PCM stereo WAV with the channel in both sides', () => {
    const wav = encodeWav(Float32Array.from([0, 0.5, -0.5]), 22050);
    const text = (from: number, to: number) => String.fromCharCode(...wav.slice(from, to));
    const view = new DataView(wav.buffer);
    expect(wav).toHaveLength(44 + 12);
    expect([text(0, 4), text(8, 12), text(12, 16), text(36, 40)]).toEqual(['RIFF', 'WAVE', 'fmt ', 'data']);
    expect([view.getUint32(4, true), view.getUint32(16, true), view.getUint16(20, true), view.getUint16(22, true)]).toEqual([36 + 12, 16, 1, 2]);
    expect([view.getUint32(24, true), view.getUint32(28, true), view.getUint16(32, true), view.getUint16(34, true)]).toEqual([22050, 88200, 4, 16]);
    expect(view.getUint32(40, true)).toBe(12);
    expect([...wav.slice(44)]).toEqual([0, 0, 0, 0, 0xff, 0x3f, 0xff, 0x3f, 0x00, 0xc0, 0x00, 0xc0]);
    expect(wavFrames(wav)).toBe(3);
  });

  it.each([
    [1, 32767],
    [1.5, 32767],
    [-1, -32768],
    [-7, -32768],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 32767],
    [-0.25, -8192],
  ])('clamps %f to %i', (sample, value) => {
    const view = new DataView(encodeWav(Float32Array.from([sample]), 44100).buffer);
    expect([view.getInt16(44, true), view.getInt16(46, true)]).toEqual([value, value]);
  });
});
