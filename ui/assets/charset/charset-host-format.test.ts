import { describe, expect, it } from 'vitest';
import { charsetHostFormat, createdVariant } from './charset-host-format';

describe('charset files for the host', () => {
  it('creates the side the workshop asks for, whatever the file name or build target', () => {
    expect(createdVariant('tiles.c64charset.json', { variant: 'atari8' })).toBe('atari8');
    expect(createdVariant('font.atari8tiles.json', { variant: 'c64' })).toBe('c64');
    expect(createdVariant('font.atari8tiles.json', undefined)).toBe('atari8');
    expect(createdVariant('font.c64charset.json', { variant: 'nes' })).toBe('c64');
    expect(charsetHostFormat.fresh('x.c64charset.json', { options: { variant: 'atari8' } })).toMatchObject({
      format: 'glimbystudio-atari8-tiles',
      target: 'atari8',
    });
  });

  it('reads a .64c dump and refuses a ragged one with its message', () => {
    const dump = new Uint8Array(2 + 8 * 2);
    dump[1] = 0x30;
    dump[2] = 0x81;
    const asset = charsetHostFormat.binary!.parse(dump, '/p/charsets/font.64c');
    expect(asset.glyphs[0][0]).toEqual([1, 0, 0, 0, 0, 0, 0, 1]);
    expect(() => charsetHostFormat.binary!.parse(new Uint8Array(11), '/p/x.64c')).toThrow('C64 charset data must contain exactly 8 bytes per glyph.');
    expect(() => charsetHostFormat.parse('{}', '/p/x.c64charset.json')).toThrow('Invalid charset project file.');
  });
});
