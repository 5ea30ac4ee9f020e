import { describe, expect, it } from 'vitest';
import { caseName, formatCasing } from './casing-formatter';

describe('caseName', () => {
  it.each([
    ['print', 'Print', 'PRINT'],
    ['hex$', 'Hex$', 'HEX$'],
    ['x', 'X', 'X'],
    ['$FF', '$FF', '$FF'],
    ['$name$', '$Name$', '$NAME$'],
    ['$$', '$$', '$$'],
    ['myVALUE_2', 'Myvalue_2', 'MYVALUE_2'],
  ])('%s', (name, initial, upper) => {
    expect(caseName(name, 'initial')).toBe(initial);
    expect(caseName(name, 'uppercase')).toBe(upper);
  });
});

describe('formatCasing', () => {
  it('rewrites code and leaves strings, hex literals and comments alone', () => {
    const text = 'print hex$(x) : poke $d020, 1 \' keep this Text\nprint "Hello World" + chr$(13)\n';
    expect(formatCasing(text, 'initial')).toBe('Print Hex$(X) : Poke $d020, 1 \' keep this Text\nPrint "Hello World" + Chr$(13)\n');
  });

  it.each([
    ['a line starting with REM', 'rem the Loop counter\nx = 1', 'rem the Loop counter\nX = 1'],
    ['a REM comment that starts mid-line', 'x = 1 : rem set the Value\n', 'X = 1 : rem set the Value\n'],
    ['a REM comment holding quotes', 'x = 1 : rem "it\'s" done', 'X = 1 : rem "it\'s" done'],
    ['a nested block comment across lines', "a /* one /' two\nthree '/ four */ b", "A /* one /' two\nthree '/ four */ B"],
    ['a block that opens mid-line and REM inside it', 'x /*\nrem y\n*/ z', 'X /*\nrem y\n*/ Z'],
    ['doubled and escaped quotes stay in the string', 'print "a""b c" + "d\\"e f" + g', 'Print "a""b c" + "d\\"e f" + G'],
    ['a REM word inside a name is not a comment', 'remark = 1', 'Remark = 1'],
  ])('never touches comments or strings: %s', (_name, text, expected) => {
    expect(formatCasing(text, 'initial')).toBe(expected);
  });

  it('upper-cases the same names in uppercase mode', () => {
    expect(formatCasing('proc draw(x)\r\n  print x \' done\r\nendproc', 'uppercase')).toBe('PROC DRAW(X)\r\n  PRINT X \' done\r\nENDPROC');
  });
});
