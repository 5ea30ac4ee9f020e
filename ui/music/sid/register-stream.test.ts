import { describe, expect, it } from 'vitest';
import { decodeRegisterStream, encodeRegisterFrames, streamFromHex, streamToHex } from './register-stream';

function frame(values: Record<number, number>): Uint8Array {
  const registers = new Uint8Array(25);
  for (const [register, value] of Object.entries(values)) registers[Number(register)] = value;
  return registers;
}

/** A small capture: voice 1 and 3 change now and then, volume set throughout. */
function capture(length: number): Uint8Array[] {
  return Array.from({ length }, (_, i) => frame({ 0: (i >> 2) & 0xff, 4: i % 8 < 4 ? 0x11 : 0x10, 14: i % 3, 24: 0x0f }));
}

describe('register stream encoding', () => {
  it('writes a 300-frame gap as 255, 44, 1', () => {
    const frames = [frame({ 24: 15 }), ...Array.from({ length: 300 }, () => frame({ 24: 15 })), frame({ 24: 14 })];
    const { bytes, records } = encodeRegisterFrames(frames);
    // First record: full mask, 25 values, then the long wait.
    expect([...bytes.subarray(0, 4)]).toEqual([0xff, 0xff, 0xff, 0x01]);
    expect([...bytes.subarray(29, 32)]).toEqual([255, 44, 1]);
    // Second record: only register 24 changed, and the wait after the last record is 0.
    expect([...bytes.subarray(32)]).toEqual([0x00, 0x00, 0x00, 0x01, 14, 0]);
    expect(records).toBe(2);
    expect(decodeRegisterStream(bytes, 'mask', frames.length)).toEqual(frames);
  });

  it.each(['mask', 'pairs'] as const)('decodes what it encodes with %s sets', (encoding) => {
    const frames = capture(400);
    const { bytes } = encodeRegisterFrames(frames, { encoding });
    expect(decodeRegisterStream(bytes, encoding, frames.length)).toEqual(frames);
  });

  it('keeps only every second frame with a stride of 2', () => {
    const frames = capture(64);
    const decoded = decodeRegisterStream(encodeRegisterFrames(frames, { stride: 2 }).bytes, 'mask', frames.length);
    expect(decoded).toEqual(frames.map((_, i) => frames[i - (i % 2)]));
  });

  it('reads a left-out voice as 0 but keeps the shared registers', () => {
    const frames = capture(64);
    const decoded = decodeRegisterStream(encodeRegisterFrames(frames, { voices: [false, true, true] }).bytes, 'mask', frames.length);
    expect(decoded.every((registers) => registers.subarray(0, 7).every((value) => value === 0))).toBe(true);
    expect(decoded.map((registers) => [registers[14], registers[24]])).toEqual(frames.map((f) => [f[14], f[24]]));
  });

  it('splits a wait past 16 bits with a record that changes nothing', () => {
    const steady = frame({ 24: 15 });
    const frames = Array.from({ length: 70_000 }, (_, i) => (i === 69_999 ? frame({ 24: 1 }) : steady));
    const { bytes, records } = encodeRegisterFrames(frames);
    expect(records).toBe(3);
    const decoded = decodeRegisterStream(bytes, 'mask', frames.length);
    expect(decoded).toHaveLength(70_000);
    expect([decoded[69_998][24], decoded[69_999][24]]).toEqual([15, 1]);
  });

  it('pads to the stated frame count and refuses bytes cut inside a record', () => {
    const { bytes } = encodeRegisterFrames([frame({ 24: 9 })]);
    expect(decodeRegisterStream(bytes, 'mask', 3)).toEqual([frame({ 24: 9 }), frame({ 24: 9 }), frame({ 24: 9 })]);
    expect(() => decodeRegisterStream(bytes.subarray(0, 10), 'mask', 3)).toThrow('The register stream ends inside a record.');
  });

  it('round-trips through lower-case hex', () => {
    const bytes = Uint8Array.from([0, 15, 160, 255]);
    expect(streamToHex(bytes)).toBe('000fa0ff');
    expect(streamFromHex('000fa0ff')).toEqual(bytes);
  });
});
