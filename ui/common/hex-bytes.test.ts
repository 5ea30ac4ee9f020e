import { describe, expect, it } from 'vitest';
import { byteTextItems, hexByte, hexByteList, parseByteItem } from './hex-bytes';

describe('hexadecimal bytes', () => {
  it('writes "$" and two upper-case digits', () => {
    expect(hexByteList([0, 10, 255, 108])).toBe('$00, $0A, $FF, $6C');
    expect(hexByte(0x1c6)).toBe('$C6');
  });

  it.each([
    ['$FF', {}, 255],
    ['$0a', {}, 10],
    ['129', {}, 129],
    ['0x81', { allow0x: true }, 129],
    ['0X1f', { allow0x: true }, 31],
    ['0x81', {}, null],
    ['12abc', { allow0x: true }, null],
    ['256', {}, null],
    ['$100', {}, null],
    ['-1', {}, null],
    ['$', {}, null],
    ['1.5', {}, null],
  ])('reads %s (%j) as %s', (item, options, expected) => {
    expect(parseByteItem(item, options)).toBe(expected);
  });

  it('splits on commas, blanks, tabs and line feeds', () => {
    expect(byteTextItems(' $01,2\t3\n, 4 ')).toEqual(['$01', '2', '3', '4']);
  });
});
