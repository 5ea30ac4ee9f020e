import { describe, expect, it } from 'vitest';
import { DIM_NEEDS_TYPE, dimCheck } from './dim-check';

describe('dimCheck', () => {
  it('flags a DIM without AS from DIM to the end of the trimmed line', () => {
    expect(dimCheck('PRINT 1\n  dim score   \n')).toEqual([
      { lineNumber: 2, startColumn: 3, endColumn: 12, message: DIM_NEEDS_TYPE, severity: 'error' },
    ]);
  });

  it('spans at least three columns', () => {
    expect(dimCheck('DIM')[0]).toMatchObject({ startColumn: 1, endColumn: 4 });
  });

  it.each([
    ['a DIM with a type', 'DIM x AS U8'],
    ['several names with a type', 'DIM a, b(10) as I16'],
    ['a commented line', "  ' DIM x"],
    ['a DIM inside a block comment', '/* notes\nDIM x\n*/'],
    ['a word that starts with DIM', 'DIMENSION = 3'],
  ])('passes %s', (_name, text) => {
    expect(dimCheck(text)).toEqual([]);
  });

  it('does not take an AS in a trailing comment for a type', () => {
    expect(dimCheck("DIM x ' as big as it gets")).toHaveLength(1);
  });
});
