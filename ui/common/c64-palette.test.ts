import { describe, expect, it } from 'vitest';
import { C64_PALETTE, c64Colour, c64ColourHex, isC64ColourIndex } from './c64-palette';

describe('C64 palette', () => {
  it('holds the 16 named colours in register order', () => {
    expect(C64_PALETTE).toHaveLength(16);
    expect(C64_PALETTE[0]).toEqual({ index: 0, name: 'Black', rgb: '#000000' });
    expect(C64_PALETTE[7]).toEqual({ index: 7, name: 'Yellow', rgb: '#B8C76F' });
    expect(C64_PALETTE[15]).toEqual({ index: 15, name: 'Light grey', rgb: '#959595' });
  });

  it.each([
    [3, 'Cyan'],
    [16, 'Black'],
    [23, 'Yellow'],
    [-1, 'Light grey'],
    [2.7, 'Red'],
    [Number.NaN, 'Black'],
    [Number.POSITIVE_INFINITY, 'Black'],
  ])('shows a defined colour for %s', (value, name) => {
    expect(c64Colour(value).name).toBe(name);
  });

  it('tells valid indexes apart and writes them in hexadecimal', () => {
    expect([0, 15, 16, -1, 1.5, '3'].map(isC64ColourIndex)).toEqual([true, true, false, false, false, false]);
    expect(c64ColourHex(11)).toBe('0B');
  });
});
