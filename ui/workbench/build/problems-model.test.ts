import { describe, expect, it } from 'vitest';
import type { Diagnostic } from './compiler-output';
import { diagnosticsByDocument, mergeProblems, problemCounts, problemLocation, sortProblems } from './problems-model';

const at = (filePath: string | undefined, lineNumber: number, startColumn = 1, severity: Diagnostic['severity'] = 'error'): Diagnostic => ({
  filePath,
  fileName: filePath ? filePath.split('/').pop()! : '',
  lineNumber,
  startColumn,
  endColumn: startColumn + 1,
  message: `${filePath}:${lineNumber}:${startColumn}`,
  severity,
});

describe('the Problems list', () => {
  it('drops editor findings on a line the compiler reports and keeps the rest', () => {
    const editor = [at('/p/src/Main.cbs', 3), at('/p/src/main.cbs', 4)];
    const compiler = [at('/p/src/main.cbs', 3, 5)];
    expect(mergeProblems(editor, compiler).map((problem) => problem.message)).toEqual(['/p/src/main.cbs:4:1', '/p/src/main.cbs:3:5']);
  });

  it('sorts by path, name, line and column, missing paths first', () => {
    const sorted = sortProblems([at('/p/b.cbs', 1), at('/p/a.cbs', 10, 2), at(undefined, 7), at('/p/a.cbs', 10, 1), at('/p/a.cbs', 2)]);
    expect(sorted.map((problem) => problem.message)).toEqual([
      'undefined:7:1',
      '/p/a.cbs:2:1',
      '/p/a.cbs:10:1',
      '/p/a.cbs:10:2',
      '/p/b.cbs:1:1',
    ]);
  });

  it('names locations and counts', () => {
    expect(problemLocation(at('/p/a.cbs', 4, 7))).toBe('a.cbs:4:7');
    expect(problemLocation(at(undefined, 4, 7))).toBe('4:7');
    expect(problemCounts([])).toBe('No problems detected');
    expect(problemCounts([at('/a', 1), at('/a', 2, 1, 'warning'), at('/a', 3, 1, 'warning')])).toBe('1 error, 2 warnings');
  });

  it('groups markers by document id, with "/" separators', () => {
    const groups = diagnosticsByDocument([at('C:\\p\\a.cbs' as string, 1), at(undefined, 2)], '/p/main.cbs');
    expect([...groups.keys()]).toEqual(['file:C:/p/a.cbs', 'file:/p/main.cbs']);
  });
});
