import { describe, expect, it } from 'vitest';
import { declaredSymbolsOf, proceduresOf, referencesOf, signatureLabel } from './symbol-index';
import { source } from './source-fixture';

describe('procedure index', () => {
  it('reads declarations with parameters, return types, exports and positions', () => {
    const text = [
      'PROC Plain',
      '  @EXPORT proc Draw(x AS U8, , y) \' draws',
      'FUNCTION Twice(n AS U16) AS U16',
      'function Noop() NOOP',
      '/* PROC Hidden',
      '*/ PROC AfterComment',
      'PROC Broken(x',
      'PROC ASM_PROC AS BYTE',
    ].join('\n');
    const found = proceduresOf(source('/p/a.cbs', text));
    expect(found.map((p) => [p.name, p.kind, p.lineNumber, p.startColumn, p.endColumn, p.exported, signatureLabel(p)])).toEqual([
      ['Plain', 'PROC', 1, 6, 11, false, 'PROC Plain'],
      ['Draw', 'PROC', 2, 16, 20, true, 'PROC Draw(x AS U8, y)'],
      ['Twice', 'FUNCTION', 3, 10, 15, false, 'FUNCTION Twice(n AS U16) AS U16'],
      ['Noop', 'FUNCTION', 4, 10, 14, false, 'FUNCTION Noop'],
      ['AfterComment', 'PROC', 6, 9, 21, false, 'PROC AfterComment'],
      ['ASM_PROC', 'PROC', 8, 6, 14, false, 'PROC ASM_PROC AS BYTE'],
    ]);
    expect(found[1].id).toBe('file:/p/a.cbs:DRAW:26');
  });
});

describe('declared-symbol index', () => {
  it('reads CONST and DIM lists, typed variables and labels', () => {
    const text = [
      'CONST LIMIT = 10, OTHER',
      '@EXPORT DIM d, grid(10, 20), name$ AS STRING \' three',
      'score(3) AS I16 = 0',
      'main_loop:',
      'CLS : PRINT 1',
      "' DIM commented AS U8",
      '/* DIM masked AS U8 */',
    ].join('\n');
    const symbols = declaredSymbolsOf(source('/p/a.cbs', text));
    expect(symbols.map((s) => [s.name, s.kind, s.type, s.exported, s.lineNumber, s.startColumn])).toEqual([
      ['LIMIT', 'CONST', undefined, false, 1, 7],
      ['d', 'DIM', 'STRING', true, 2, 13],
      ['grid', 'DIM', 'STRING', true, 2, 16],
      ['name$', 'DIM', 'STRING', true, 2, 30],
      ['score', 'VAR', 'I16', false, 3, 1],
      ['main_loop', 'LABEL', undefined, false, 4, 1],
    ]);
  });
});

describe('references', () => {
  const lib = source('/p/lib.cbi', ['PROC Draw(x)', '  PRINT "Draw"', 'ENDPROC'].join('\n'));
  const main = source(
    '/p/main.cbs',
    ['Draw(1)', 'PROC Outer', "  Draw(2) : x = redraw ' Draw", 'REM Draw later', '  /* Draw */ draw(3)', 'ENDPROC'].join('\n'),
  );

  it('finds whole words outside strings and comments with their containers', () => {
    const found = referencesOf('Draw', [main, lib, main]);
    expect(found.map((r) => [r.documentName, r.lineNumber, r.startColumn, r.containerName])).toEqual([
      ['main.cbs', 1, 1, undefined],
      ['main.cbs', 3, 3, 'Outer'],
      ['main.cbs', 5, 14, 'Outer'],
    ]);
  });

  it('leaves out the declaration line it is given', () => {
    const outer = proceduresOf(main)[0];
    expect(referencesOf('Outer', [main], outer)).toEqual([]);
  });
});
