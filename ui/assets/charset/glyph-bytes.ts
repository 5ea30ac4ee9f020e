// One glyph is 8 bytes, one per row. Standard glyphs have one bit per pixel, leftmost in
// bit 7; multicolour glyphs one bit pair per double-width cell, cell n in bits 7 − 2n
// and 6 − 2n.
import { byteTextItems, hexByteList, parseByteItem } from '../../common/hex-bytes';

export type CharsetMode = 'standard' | 'multicolor';
export type Glyph = number[][];

export const GLYPH_ROWS = 8;

export function glyphColumns(mode: CharsetMode): number {
  return mode === 'multicolor' ? 4 : 8;
}

export function blankGlyph(mode: CharsetMode): Glyph {
  return Array.from({ length: GLYPH_ROWS }, () => new Array<number>(glyphColumns(mode)).fill(0));
}

export function packGlyphRow(row: readonly number[], mode: CharsetMode): number {
  let byte = 0;
  if (mode === 'multicolor') for (let n = 0; n < 4; n += 1) byte |= ((row[n] ?? 0) & 3) << (6 - 2 * n);
  else for (let n = 0; n < 8; n += 1) if (row[n]) byte |= 0x80 >> n;
  return byte;
}

export function packGlyph(glyph: readonly (readonly number[])[], mode: CharsetMode): number[] {
  return Array.from({ length: GLYPH_ROWS }, (_, row) => packGlyphRow(glyph[row] ?? [], mode));
}

export function unpackGlyph(bytes: readonly number[], mode: CharsetMode): Glyph {
  return Array.from({ length: GLYPH_ROWS }, (_, row) => {
    const byte = bytes[row] ?? 0;
    return mode === 'multicolor'
      ? Array.from({ length: 4 }, (_, n) => (byte >> (6 - 2 * n)) & 3)
      : Array.from({ length: 8 }, (_, n) => (byte >> (7 - n)) & 1);
  });
}

/** The byte field's text for a glyph. */
export function glyphByteText(glyph: readonly (readonly number[])[], mode: CharsetMode): string {
  return hexByteList(packGlyph(glyph, mode));
}

export const BYTE_DATA_ERROR = 'Byte data must contain exactly 8 values from $00 to $FF';

/** Eight typed bytes ("$", "0x" or decimal), or null for anything else. */
export function parseGlyphByteText(text: string): number[] | null {
  const items = byteTextItems(text);
  if (items.length !== GLYPH_ROWS) return null;
  const bytes = items.map((item) => parseByteItem(item, { allow0x: true }));
  return bytes.every((value): value is number => value !== null) ? bytes : null;
}
