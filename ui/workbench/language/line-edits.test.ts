import { describe, expect, it } from 'vitest';
import { applyTextEdits, lineActionEdits, selectedLines, type LineAction, type LineSelection } from './line-edits';

const lines = (from: number, to: number): LineSelection => ({ startLine: from, startColumn: 1, endLine: to, endColumn: 3 });
const caret = (line: number): LineSelection => ({ startLine: line, startColumn: 1, endLine: line, endColumn: 1 });

function run(action: LineAction, text: string, selections: LineSelection[], assembly = false): string {
  const edits = lineActionEdits(action, text.split('\n'), selections, { assembly });
  return applyTextEdits(text, edits);
}

describe('selectedLines', () => {
  it('merges selections, sorts, and leaves out a line the selection only reaches at column 1', () => {
    expect(selectedLines([lines(5, 6), caret(2), lines(1, 2)])).toEqual([1, 2, 5, 6]);
    expect(selectedLines([{ startLine: 2, startColumn: 3, endLine: 4, endColumn: 1 }])).toEqual([2, 3]);
    // A selection made backwards counts the same.
    expect(selectedLines([{ startLine: 4, startColumn: 2, endLine: 2, endColumn: 1 }])).toEqual([2, 3, 4]);
  });
});

describe('line actions', () => {
  it.each<[string, LineAction, string, LineSelection[], string, boolean?]>([
    ['comment adds to all when some are uncommented', 'commentLine', "  a\n' b\n' c", [lines(1, 3)], "  ' a\n' ' b\n' ' c"],
    ['comment removes when all are commented', 'commentLine', "  ' a\n'b\n\n' c", [lines(1, 4)], '  a\nb\n\nc'],
    ['comment skips blank lines', 'commentLine', 'a\n   \nb', [lines(1, 3)], "' a\n   \n' b"],
    ['assembly comments use ;', 'commentLine', 'lda #1\n; sta $d020', [lines(1, 2)], '; lda #1\n; ; sta $d020', true],
    ['block comment in assembly toggles ;', 'blockComment', '; lda #1\n;sta 2', [lines(1, 2)], 'lda #1\nsta 2', true],
    ['block comment wraps several lines', 'blockComment', '  a\n  b', [lines(1, 2)], '  /* a\n  b */'],
    ['block comment unwraps several lines', 'blockComment', '  /* a\n  b */', [lines(1, 2)], '  a\n  b'],
    ['block comment unwraps one line', 'blockComment', 'x /* y */', [caret(1)], 'x /* y */'.replace('x /* y */', '/* x /* y */ */')],
    ['block comment unwraps a wrapped single line', 'blockComment', '  /* call x */', [caret(1)], '  call x'],
    ['block comment wraps when the first line also closes', 'blockComment', '/* a */ b\nc */', [lines(1, 2)], '/* /* a */ b\nc */ */'],
    ['indent adds four spaces, blank lines too', 'indent', 'a\n\nb', [lines(1, 3)], '    a\n    \n    b'],
    ['outdent removes a tab or up to four spaces', 'outdent', '\t\ta\n      b\n  c\nd', [lines(1, 4)], '\ta\n  b\nc\nd'],
    ['duplicate copies each run below itself', 'duplicateLine', 'a\nb\nc\nd', [lines(1, 2), caret(4)], 'a\nb\na\nb\nc\nd\nd'],
    ['delete removes a run with its line breaks', 'deleteLine', 'a\nb\nc\nd', [lines(2, 3)], 'a\nd'],
    ['delete of the last line takes the break before it', 'deleteLine', 'a\nb\nc', [caret(3)], 'a\nb'],
    ['delete of a one-line text leaves an empty line', 'deleteLine', 'only', [caret(1)], ''],
    ['delete of two separate runs', 'deleteLine', 'a\nb\nc\nd\ne', [caret(1), lines(3, 3), caret(5)], 'b\nd'],
  ])('%s', (_name, action, text, selections, expected, assembly) => {
    expect(run(action, text, selections, assembly)).toBe(expected);
  });

  it('toggling a line comment twice restores the text', () => {
    const text = "PRINT 1\n' PRINT 2\n  PRINT 3";
    const once = run('commentLine', text, [lines(1, 3)]);
    expect(once).toBe("' PRINT 1\n' ' PRINT 2\n  ' PRINT 3");
    expect(run('commentLine', once, [lines(1, 3)])).toBe(text);
  });
});
