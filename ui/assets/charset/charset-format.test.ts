import { describe, expect, it } from 'vitest';
import {
  DUMP_RAGGED,
  DUMP_TOO_LONG,
  DUMP_TOO_SHORT,
  INVALID_CHARSET_FILE,
  charsetVariant,
  newCharsetAsset,
  readC64Dump,
  readCharsetProject,
  serialiseCharset,
} from './charset-format';
import { BYTE_DATA_ERROR, blankGlyph, packGlyph, packGlyphRow, parseGlyphByteText, unpackGlyph } from './glyph-bytes';

describe('glyph bytes', () => {
  it('packs standard rows with the leftmost pixel in bit 7 and multicolour cells as pairs', () => {
    expect(packGlyphRow([1, 0, 0, 0, 0, 0, 0, 1], 'standard')).toBe(0x81);
    expect(packGlyphRow([3, 0, 1, 2], 'multicolor')).toBe(0xc6);
    const bytes = [0x81, 0xc6, 0, 0xff, 1, 0x80, 0x55, 0xaa];
    expect(packGlyph(unpackGlyph(bytes, 'standard'), 'standard')).toEqual(bytes);
    expect(packGlyph(unpackGlyph(bytes, 'multicolor'), 'multicolor')).toEqual(bytes);
  });

  it.each([
    ['$81, 0xC6 0 255\t1\n128,85 $aa', [0x81, 0xc6, 0, 255, 1, 128, 85, 0xaa]],
    ['1 2 3 4 5 6 7', null],
    ['1 2 3 4 5 6 7 8 9', null],
    ['12abc 2 3 4 5 6 7 8', null],
    ['256 2 3 4 5 6 7 8', null],
    ['', null],
  ])('reads the byte field %j', (text, expected) => {
    expect(parseGlyphByteText(text)).toEqual(expected);
  });

  it('names the byte field rule in its message', () => {
    expect(BYTE_DATA_ERROR).toBe('Byte data must contain exactly 8 values from $00 to $FF');
  });
});

describe('charset files', () => {
  const c64 = () => ({ ...newCharsetAsset('c64'), palette: { background: 6, color1: 1, color2: 2, cell: 14 } });

  it('reads back what it writes, with the palette', () => {
    const asset = c64();
    asset.glyphs[65] = unpackGlyph([0x81, 0, 0, 0, 0, 0, 0, 0x81], 'standard');
    const read = readCharsetProject(serialiseCharset(asset));
    expect(read).toEqual({ ok: true, asset });
  });

  it('defaults a missing palette and mode, and writes a new asset without a palette', () => {
    const created = newCharsetAsset('c64');
    expect(Object.keys(created)).toEqual(['format', 'version', 'target', 'mode', 'glyphs']);
    const { mode: _mode, target: _target, ...bare } = created;
    const read = readCharsetProject(JSON.stringify(bare));
    expect(read.ok && [read.asset.mode, read.asset.target, read.asset.palette]).toEqual([
      'standard',
      'c64',
      { background: 0, color1: 11, color2: 12, cell: 15 },
    ]);
  });

  it.each([
    [{ format: 'glimbystudio-atari8-charset' }, 'atari8', 'glimbystudio-atari8-tiles'],
    [{ format: 'glimbystudio-atari8-tiles' }, 'atari8', 'glimbystudio-atari8-tiles'],
    [{ format: 'glimbystudio-c64-charset', target: 'atari8' }, 'atari8', 'glimbystudio-atari8-tiles'],
    [{ format: 'glimbystudio-c64-charset' }, 'c64', 'glimbystudio-c64-charset'],
  ])('takes the side of %j', (fields, variant, format) => {
    expect(charsetVariant(fields)).toBe(variant);
    const read = readCharsetProject(JSON.stringify({ ...newCharsetAsset('c64'), target: undefined, ...fields }));
    expect(read.ok && [read.asset.target, read.asset.format]).toEqual([variant, format]);
  });

  it.each([
    ['not JSON', () => 'glyphs'],
    ['255 glyphs', () => JSON.stringify({ ...newCharsetAsset('c64'), glyphs: newCharsetAsset('c64').glyphs.slice(1) })],
    ['an Atari set in multicolour', () => JSON.stringify({ ...newCharsetAsset('atari8'), mode: 'multicolor', glyphs: new Array(256).fill(blankGlyph('multicolor')) })],
    ['a standard pixel of 2', () => {
      const asset = newCharsetAsset('c64');
      asset.glyphs[3] = blankGlyph('standard').map((row, index) => (index === 0 ? [2, 0, 0, 0, 0, 0, 0, 0] : row));
      return JSON.stringify(asset);
    }],
    ['an invalid palette', () => JSON.stringify({ ...newCharsetAsset('c64'), palette: { background: 0, color1: 11, color2: 12, cell: 16 } })],
    ['version 2', () => JSON.stringify({ ...newCharsetAsset('c64'), version: 2 })],
    ['an unknown target', () => JSON.stringify({ ...newCharsetAsset('c64'), target: 'nes' })],
  ])('refuses %s', (_label, text) => {
    expect(readCharsetProject(text())).toEqual({ ok: false, error: INVALID_CHARSET_FILE });
  });

  it('writes Atari sets as standard tiles', () => {
    const text = serialiseCharset({ target: 'atari8', mode: 'multicolor', palette: c64().palette, glyphs: newCharsetAsset('atari8').glyphs });
    expect(JSON.parse(text)).toMatchObject({ format: 'glimbystudio-atari8-tiles', target: 'atari8', mode: 'standard' });
    expect(text.endsWith('}\n')).toBe(true);
  });
});

describe('.64c dumps', () => {
  function dump(length: number, address = 0x3000): Uint8Array {
    const bytes = new Uint8Array(length);
    bytes[0] = address & 0xff;
    bytes[1] = address >> 8;
    for (let at = 2; at < length; at += 1) bytes[at] = at;
    return bytes;
  }

  it('fills glyphs from 0 and reports the count and load address', () => {
    const read = readC64Dump(dump(2 + 8 * 3));
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect([read.dump.glyphCount, read.dump.loadAddress]).toEqual([3, 0x3000]);
    expect(packGlyph(read.dump.asset.glyphs[2], 'standard')).toEqual([18, 19, 20, 21, 22, 23, 24, 25]);
    expect(read.dump.asset.glyphs[3]).toEqual(blankGlyph('standard'));
    expect(read.dump.asset.glyphs).toHaveLength(256);
  });

  it('unpacks in the requested mode', () => {
    const read = readC64Dump(dump(10), 'multicolor');
    expect(read.ok && read.dump.asset.glyphs[0][0]).toEqual([0, 0, 0, 2]);
  });

  it.each([
    [9, DUMP_TOO_SHORT],
    [2, DUMP_TOO_SHORT],
    [2 + 8 * 3 + 1, DUMP_RAGGED],
    [2 + 8 * 257, DUMP_TOO_LONG],
  ])('refuses %s bytes', (length, error) => {
    expect(readC64Dump(dump(length))).toEqual({ ok: false, error });
  });

  it('takes a full 256-glyph dump', () => {
    expect(readC64Dump(dump(2 + 8 * 256)).ok).toBe(true);
  });
});
