import { describe, expect, it } from 'vitest';
import { declaredOutputType, declaredTarget, maskBlockComments } from './comment-mask';

describe('maskBlockComments', () => {
  it.each([
    ['plain code stays', 'PRINT 1\nPRINT 2', 'PRINT 1\nPRINT 2'],
    ['a star block blanks to its end', 'a /* b */ c', 'a         c'],
    ['nested kinds end only at their own end', "x /* a /' b */ c '/ d */ y", `x ${' '.repeat(23)}y`],
    ['a quote block nests a star block', "/' p /* q '/ r */ s '/t", `${' '.repeat(22)}t`],
    ['line breaks inside a block survive', 'a /* 1\n2 */ b', 'a     \n     b'],
    ['a block start inside a line comment does not count', "x ' see /* here\ny", "x ' see /* here\ny"],
    ['a block start inside a string does not count', 'PRINT "/*" : y', 'PRINT "/*" : y'],
    ['a doubled quote keeps the string open', 'PRINT "a""/*" z', 'PRINT "a""/*" z'],
    ['an escaped quote keeps the string open', 'PRINT "a\\"/*" z', 'PRINT "a\\"/*" z'],
    ['a string ends at the line break', 'PRINT "open\n/* c */x', 'PRINT "open\n       x'],
    ['an unclosed block runs to the end', 'a /* b\nc', 'a     \n '],
  ])('%s', (_name, text, masked) => {
    const result = maskBlockComments(text);
    expect(result).toBe(masked);
    expect(result.length).toBe(text.length);
  });
});

describe('declared target and output type', () => {
  it.each([
    ['@OPTION TARGET NES\n', 'nes'],
    ['  @option system c64.reu', 'c64.reu'],
    ['PRINT 1\n@OPTION OUTPUT_TYPE prg\n@OPTION TARGET amiga\n@OPTION TARGET nes', 'amiga'],
    ['PRINT 1', 'c64'],
    ["' @OPTION TARGET nes", 'c64'],
  ])('%j declares %s', (text, target) => {
    expect(declaredTarget(text)).toBe(target);
  });

  it('reads the output type the same way', () => {
    expect(declaredOutputType('@OPTION TARGET c64\n@OPTION OUTPUT_TYPE CRT\n')).toBe('crt');
    expect(declaredOutputType('@OPTION TARGET c64')).toBeNull();
  });
});
