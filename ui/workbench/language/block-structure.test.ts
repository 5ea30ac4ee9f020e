import { describe, expect, it } from 'vitest';
import { blockEnd, indentFor } from './block-structure';

describe('glimbyBASIC blocks', () => {
  it.each([
    // [line above, the line, indentation]
    ['PROC Main', '', 4],
    ['  FOR i = 0 TO 9', '', 6],
    ['IF a THEN', 'PRINT 1', 4],
    ['IF a THEN PRINT 1', '', 0],
    ['REPEAT', '', 4],
    ['SELECT CASE x', '', 4],
    ['    PRINT 1', 'ENDPROC', 0],
    ['        x = 1', 'NEXT i', 4],
    ['    x = 1', 'UNTIL done', 0],
    ['    x = 1', 'ELSE', 0],
    ['ELSE', '', 4],
    ['    PRINT 1', '', 4],
    ['\tPRINT 1', '', 4],
  ])('below %j, %j sits at %i', (previous, line, width) => {
    expect(indentFor(previous, line)).toBe(width);
  });

  it('folds a block to its own end word, past nested blocks of the same kind', () => {
    const lines = ['PROC Main', '  FOR i = 0 TO 1', '    FOR j = 0 TO 1', '    NEXT j', '  NEXT i', 'ENDPROC', 'PROC Open'];
    const at = (index: number) => lines[index] ?? null;
    expect(blockEnd(at, 0)).toBe(5);
    expect(blockEnd(at, 1)).toBe(4);
    expect(blockEnd(at, 2)).toBe(3);
    expect(blockEnd(at, 3)).toBeNull();
    // A block that never ends does not fold.
    expect(blockEnd(at, 6)).toBeNull();
  });
});
