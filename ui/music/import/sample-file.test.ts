import { describe, expect, it } from 'vitest';
import { readSampleFile } from './sample-file';

function ascii(text: string): number[] {
  return [...text].map((c) => c.charCodeAt(0));
}

function le(value: number, size: number): number[] {
  return Array.from({ length: size }, (_, i) => Math.floor(value / 256 ** i) & 0xff);
}

function be(value: number, size: number): number[] {
  return le(value, size).reverse();
}

function riffChunk(id: string, body: number[]): number[] {
  return [...ascii(id), ...le(body.length, 4), ...body, ...(body.length % 2 ? [0] : [])];
}

interface WavOptions {
  tag?: number;
  channels?: number;
  rate?: number;
  bits?: number;
  data: number[];
  extensibleTag?: number;
  name?: string;
}

function wav(options: WavOptions): Uint8Array {
  const channels = options.channels ?? 1;
  const rate = options.rate ?? 22050;
  const bits = options.bits ?? 16;
  const tag = options.extensibleTag !== undefined ? 65534 : options.tag ?? 1;
  let fmt = [...le(tag, 2), ...le(channels, 2), ...le(rate, 4), ...le((rate * channels * bits) / 8, 4), ...le((channels * bits) / 8, 2), ...le(bits, 2)];
  if (options.extensibleTag !== undefined) fmt = [...fmt, ...le(22, 2), ...le(bits, 2), ...le(0, 4), ...le(options.extensibleTag, 2), ...new Array(14).fill(0)];
  const chunks = [...riffChunk('fmt ', fmt)];
  if (options.name !== undefined) chunks.push(...riffChunk('LIST', [...ascii('INFO'), ...riffChunk('INAM', [...ascii(options.name), 0])]));
  chunks.push(...riffChunk('data', options.data));
  return Uint8Array.from([...ascii('RIFF'), ...le(4 + chunks.length, 4), ...ascii('WAVE'), ...chunks]);
}

function iff(type: string, chunks: number[]): Uint8Array {
  return Uint8Array.from([...ascii('FORM'), ...be(4 + chunks.length, 4), ...ascii(type), ...chunks]);
}

function iffChunk(id: string, body: number[]): number[] {
  return [...ascii(id), ...be(body.length, 4), ...body, ...(body.length % 2 ? [0] : [])];
}

function vhdr(rate: number, compression = 0): number[] {
  return iffChunk('VHDR', [...be(4, 4), ...be(0, 4), ...be(0, 4), ...be(rate, 2), 1, compression, ...be(0x10000, 4)]);
}

describe('WAV samples', () => {
  it('averages 16-bit stereo frames and reads its name without control characters', () => {
    const recording = readSampleFile(wav({ channels: 2, rate: 44100, data: [...le(16384, 2), ...le(0, 2), ...le(0x8000, 2), ...le(0x8000, 2)], name: 'Kick\ndrum' }), 'kick.wav');
    expect(recording).toMatchObject({ name: 'Kickdrum', rate: 44100, bits: 16, bytes: null });
    expect([...recording.frames]).toEqual([0.25, -1]);
  });

  it.each([
    ['24-bit', { bits: 24, data: [...le(0x400000, 3), ...le(0xc00000, 3)] }, [0.5, -0.5]],
    ['32-bit integer', { bits: 32, data: [...le(0x40000000, 4)] }, [0.5]],
    ['32-bit float', { tag: 3, bits: 32, data: [...new Uint8Array(Float32Array.of(0.25).buffer)] }, [0.25]],
    ['64-bit float', { tag: 3, bits: 64, data: [...new Uint8Array(Float64Array.of(-0.75).buffer)] }, [-0.75]],
    ['extensible PCM', { extensibleTag: 1, bits: 16, data: [...le(0xc000, 2)] }, [-0.5]],
  ])('reads %s samples', (_name, options, frames) => {
    expect([...readSampleFile(wav(options as WavOptions), 'a.wav').frames]).toEqual(frames);
  });

  it('keeps the bytes of an 8-bit mono file, re-centred', () => {
    const recording = readSampleFile(wav({ bits: 8, data: [128, 255, 0] }), 'a.wav');
    expect([...recording.bytes!]).toEqual([0, 127, -128]);
    expect([...recording.frames]).toEqual([0, 127 / 128, -1]);
  });

  it.each([
    ['A-law', wav({ tag: 6, bits: 8, data: [1] }), 'The WAV file is A-law, which is compressed. Export it as uncompressed PCM and try again.'],
    ['an unknown tag', wav({ tag: 99, bits: 8, data: [1] }), 'The WAV file is format 99, which is compressed.'],
    ['extensible IMA ADPCM', wav({ extensibleTag: 17, bits: 8, data: [1] }), 'The WAV file is IMA ADPCM, which is compressed.'],
    ['12-bit samples', wav({ bits: 12, data: [1, 2] }), 'The WAV file declares 12-bit samples, which is not a whole number of bytes.'],
    ['64-bit integers', wav({ bits: 64, data: [1] }), 'The WAV file declares 64-bit samples, which this importer does not read.'],
    ['no channels', wav({ channels: 0, data: [1, 2] }), 'The WAV file declares no channels, so its samples cannot be read.'],
    ['a rate of 0', wav({ rate: 0, data: [1, 2] }), 'The WAV file declares a sample rate of 0 Hz, so its samples cannot be read.'],
    ['no format chunk', Uint8Array.from([...ascii('RIFF'), ...le(12, 4), ...ascii('WAVE'), ...riffChunk('data', [1, 2])]), 'The WAV file has no format chunk, so its samples cannot be read.'],
    ['no data chunk', wav({ data: [] }).subarray(0, 36), 'The WAV file has no data chunk.'],
    ['another kind of file', Uint8Array.from(ascii('OggS....')), 'loop is not a WAV or an IFF 8SVX sample, so it cannot be read as an Amiga instrument.'],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => readSampleFile(bytes, 'samples/loop.ogg')).toThrow(message);
  });
});

describe('8SVX samples', () => {
  it('keeps the signed bytes and the rate', () => {
    const recording = readSampleFile(iff('8SVX', [...vhdr(8363), ...iffChunk('NAME', ascii('Bass')), ...iffChunk('BODY', [0, 64, 0xc0])]), 'bass.8svx');
    expect(recording).toMatchObject({ name: 'Bass', rate: 8363, bits: 8 });
    expect([...recording.bytes!]).toEqual([0, 64, -64]);
    expect([...recording.frames]).toEqual([0, 0.5, -0.5]);
  });

  it.each([
    ['a 16SV file', iff('16SV', []), 'This is a 16SV file. Convert it to 8SVX or WAV and try again.'],
    ['an image', iff('ILBM', []), 'This IFF file is ILBM, not an 8SVX sample.'],
    ['no VHDR', iff('8SVX', iffChunk('BODY', [1])), 'The 8SVX file has no VHDR chunk, so its sample rate is unknown.'],
    ['no BODY', iff('8SVX', vhdr(8000)), 'The 8SVX file has no BODY chunk.'],
    ['a rate of 0', iff('8SVX', [...vhdr(0), ...iffChunk('BODY', [1])]), 'The 8SVX file declares a sample rate of 0 Hz, so its samples cannot be read.'],
    ['compressed data', iff('8SVX', [...vhdr(8000, 1), ...iffChunk('BODY', [1])]), 'The 8SVX file is compressed, which this importer does not read.'],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => readSampleFile(bytes, 'x.8svx')).toThrow(message);
  });
});
