import { describe, expect, it } from 'vitest';
import { MARIA_PREVIEW, mariaColour, mariaLongForm } from './maria-colours';

describe('MARIA colour preview', () => {
  it('has the grey ramp and the measured entries', () => {
    expect(MARIA_PREVIEW).toHaveLength(256);
    expect(MARIA_PREVIEW.slice(0, 16)).toEqual(Array.from({ length: 16 }, (_, i) => `#${(i * 0x11).toString(16).toUpperCase().padStart(2, '0').repeat(3)}`));
    expect([0x10, 0x1f, 0x24, 0x8e, 0xce, 0xff].map(mariaColour)).toEqual(['#1A0700', '#FFF797', '#753900', '#D4E7FF', '#BAFFBF', '#FFFF96']);
  });

  it.each([-1, 256, 1.5])('shows %s as entry 0', (byte) => {
    expect(mariaColour(byte)).toBe('#000000');
  });

  it('names a byte by hue and luminance', () => {
    expect(mariaLongForm(0x0e)).toBe('$0E · Grey 14');
    expect(mariaLongForm(0x8e)).toBe('$8E · Blue 2 14');
    expect(mariaLongForm(0x24)).toBe('$24 · Orange 4');
  });
});
