import { describe, expect, it } from 'vitest';
import { matchParts, searchLogLine, searchSummary, type SearchResult } from './search-model';

const result = (total: number, files: number, truncated = false): SearchResult => ({
  total,
  truncated,
  files: Array.from({ length: files }, (_, i) => ({ path: `src/${i}.cbs`, matches: [] })),
});

describe('search texts', () => {
  it.each([
    [result(1, 1), 'PRINT', '1 result in 1 file for “PRINT”', '1 result in 1 file for "PRINT".'],
    [result(3, 2), 'x', '3 results in 2 files for “x”', '3 results in 2 files for "x".'],
    [result(2000, 40, true), 'a', '2000 results in 40 files for “a” — showing the first 2000', '2000 results in 40 files for "a".'],
  ])('%#', (answer, query, summary, logLine) => {
    expect(searchSummary(answer, query)).toBe(summary);
    expect(searchLogLine(answer, query)).toBe(logLine);
  });

  it.each([
    [{ line: 1, column: 7, length: 3, text: 'PRINT "HI"', count: 1 }, ['PRINT ', '"HI', '"']],
    [{ line: 1, column: 0, length: 0, text: 'abc', count: 1 }, ['', 'a', 'bc']],
    [{ line: 1, column: 3, length: 50, text: 'abc', count: 1 }, ['ab', 'c', '']],
  ])('highlights %j', (match, parts) => {
    expect(matchParts(match)).toEqual(parts);
  });
});
