// The VIC-II's native sprite pattern: 21 rows of 3 bytes. Standard sprites have one bit
// per pixel, leftmost pixel in bit 7; multicolour sprites one bit pair per double-width
// cell, leftmost cell in bits 7 and 6. A 64th byte only pads the pattern to its slot.
import { byteTextItems, parseByteItem } from '../../common/hex-bytes';

export type SpriteMode = 'standard' | 'multicolor';
export type SpriteFrame = number[][];

export const SPRITE_ROWS = 21;
export const SPRITE_PATTERN_BYTES = 63;

export function spriteColumns(mode: SpriteMode): number {
  return mode === 'multicolor' ? 12 : 24;
}

export function blankSpriteFrame(mode: SpriteMode): SpriteFrame {
  return Array.from({ length: SPRITE_ROWS }, () => new Array<number>(spriteColumns(mode)).fill(0));
}

/** The frame's 63 pattern bytes. */
export function packSpriteFrame(frame: readonly (readonly number[])[], mode: SpriteMode): number[] {
  const bytes: number[] = [];
  for (let row = 0; row < SPRITE_ROWS; row += 1) {
    const values = frame[row] ?? [];
    for (let b = 0; b < 3; b += 1) {
      let byte = 0;
      if (mode === 'multicolor') {
        for (let n = 0; n < 4; n += 1) byte |= ((values[4 * b + n] ?? 0) & 3) << (6 - 2 * n);
      } else {
        for (let n = 0; n < 8; n += 1) if (values[8 * b + n]) byte |= 0x80 >> n;
      }
      bytes.push(byte);
    }
  }
  return bytes;
}

/** A frame from 63 pattern bytes. */
export function unpackSpriteFrame(bytes: readonly number[], mode: SpriteMode): SpriteFrame {
  const columns = spriteColumns(mode);
  return Array.from({ length: SPRITE_ROWS }, (_, y) =>
    Array.from({ length: columns }, (_, x) => {
      if (mode === 'multicolor') return (bytes[3 * y + Math.floor(x / 4)] >> (6 - 2 * (x % 4))) & 3;
      return (bytes[3 * y + Math.floor(x / 8)] >> (7 - (x % 8))) & 1;
    }),
  );
}

/**
 * A raw byte list: text split on commas and white space, or a list of numbers and such
 * texts. "$" marks hexadecimal. 63 or 64 bytes of 0 to 255; a 64th (the slot's padding
 * byte) is dropped. Null for anything else.
 */
export function readRawSpriteBytes(input: unknown): number[] | null {
  let items: unknown[];
  if (typeof input === 'string') items = byteTextItems(input);
  else if (Array.isArray(input)) items = input.flatMap((item) => (typeof item === 'string' ? byteTextItems(item) : [item]));
  else return null;
  if (items.length !== 63 && items.length !== 64) return null;
  const bytes: number[] = [];
  for (const item of items) {
    const value =
      typeof item === 'number' ? (Number.isInteger(item) && item >= 0 && item <= 255 ? item : null) : typeof item === 'string' ? parseByteItem(item) : null;
    if (value === null) return null;
    bytes.push(value);
  }
  return bytes.slice(0, SPRITE_PATTERN_BYTES);
}
