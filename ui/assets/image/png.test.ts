import { deflateSync, inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { NOT_A_PNG, decodePng, encodePng } from './png';

const inflate = (data: Uint8Array) => new Uint8Array(inflateSync(data));

function crc(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c ^= byte;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

/** A PNG put together by hand with zlib's own deflate, as other programs write them. */
function pngOf(header: number[], chunks: [string, Uint8Array][]): Uint8Array {
  const parts: number[] = [137, 80, 78, 71, 13, 10, 26, 10];
  for (const [type, data] of [['IHDR', Uint8Array.from(header)], ...chunks, ['IEND', new Uint8Array(0)]] as [string, Uint8Array][]) {
    const body = Uint8Array.from([...type].map((c) => c.charCodeAt(0)).concat([...data]));
    const length = data.length;
    parts.push(length >>> 24, (length >> 16) & 255, (length >> 8) & 255, length & 255, ...body);
    const check = crc(body);
    parts.push(check >>> 24, (check >> 16) & 255, (check >> 8) & 255, check & 255);
  }
  return Uint8Array.from(parts);
}
const be32 = (n: number) => [n >>> 24, (n >> 16) & 255, (n >> 8) & 255, n & 255];

describe('PNG files', () => {
  it('reads back what it writes, byte for byte, and zlib accepts its stream', () => {
    const width = 300; // rows of 1,201 bytes: a 65,535-byte stored block ends mid-row
    const height = 70;
    const data = Uint8ClampedArray.from({ length: width * height * 4 }, (_, i) => (i * 37 + (i >> 9)) & 255);
    const file = encodePng({ width, height, data });
    const read = decodePng(file, inflate);
    expect([read.width, read.height]).toEqual([width, height]);
    expect(Buffer.from(read.data).equals(Buffer.from(data))).toBe(true);
  });

  it('reads a 2-bit indexed picture with transparency and every filter', () => {
    // 5 × 5 pixels, index (x + y) % 4; rows filtered None, Sub, Up, Average, Paeth in turn.
    const palette = Uint8Array.from([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255]);
    const rows: number[][] = Array.from({ length: 5 }, (_, y) => {
      const bits = Array.from({ length: 5 }, (_, x) => (x + y) % 4);
      return [bits[0] << 6 | bits[1] << 4 | bits[2] << 2 | bits[3], bits[4] << 6];
    });
    const paeth = (a: number, b: number, c: number) => {
      const p = a + b - c;
      return Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
    };
    const raw: number[] = [];
    rows.forEach((row, y) => {
      const filter = y;
      raw.push(filter);
      row.forEach((value, i) => {
        const left = i > 0 ? row[i - 1] : 0;
        const up = y > 0 ? rows[y - 1][i] : 0;
        const corner = y > 0 && i > 0 ? rows[y - 1][i - 1] : 0;
        const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
        raw.push((value - predicted) & 255);
      });
    });
    const file = pngOf([...be32(5), ...be32(5), 2, 3, 0, 0, 0], [['PLTE', palette], ['tRNS', Uint8Array.from([0])], ['IDAT', deflateSync(Uint8Array.from(raw))]]);
    const read = decodePng(file, inflate);
    const pixel = (x: number, y: number) => Array.from(read.data as Uint8ClampedArray).slice((y * 5 + x) * 4, (y * 5 + x) * 4 + 4);
    expect(pixel(0, 0)).toEqual([0, 0, 0, 0]);
    expect(pixel(1, 0)).toEqual([255, 0, 0, 255]);
    expect(pixel(4, 1)).toEqual([255, 0, 0, 255]);
    expect(pixel(2, 3)).toEqual([255, 0, 0, 255]);
    expect(pixel(3, 4)).toEqual([0, 0, 255, 255]);
  });

  it.each([
    ['a text file', new TextEncoder().encode('not a picture at all'), NOT_A_PNG],
    ['a 16-bit picture', pngOf([...be32(1), ...be32(1), 16, 2, 0, 0, 0], [['IDAT', deflateSync(Uint8Array.from([0, 0, 0, 0, 0, 0, 0]))]]), 'pixel format'],
    ['an interlaced picture', pngOf([...be32(1), ...be32(1), 8, 2, 0, 0, 1], []), 'Interlaced'],
  ])('refuses %s with a sentence', (_case, file, message) => {
    expect(() => decodePng(file, inflate)).toThrow(message);
  });
});
