import { describe, expect, it } from 'vitest';
import {
  matchParts,
  replaceInText,
  searchFileText,
  searchLogLine,
  searchPattern,
  searchSummary,
  type SearchOptions,
  type SearchResult,
} from './search-model';

const options = (change: Partial<SearchOptions>): SearchOptions => ({ matchCase: false, wholeWord: false, regex: false, ...change });
const pattern = (query: string, change: Partial<SearchOptions> = {}) => {
  const made = searchPattern(query, options(change));
  if ('error' in made) throw new Error(made.error);
  return made.pattern;
};
const lines = (text: string, query: string, change: Partial<SearchOptions> = {}) =>
  searchFileText(text, pattern(query, change)).matches.map((match) => [match.line, match.column, match.length, match.count]);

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

describe('matching with options', () => {
  const text = 'PRINT score\r\nprint SCORE2 score_x\n  x = score + Score\n';
  it.each([
    ['any case', 'score', {}, [[1, 7, 5, 1], [2, 7, 5, 2], [3, 7, 5, 2]]],
    ['match case', 'score', { matchCase: true }, [[1, 7, 5, 1], [2, 14, 5, 1], [3, 7, 5, 1]]],
    ['whole word', 'score', { wholeWord: true }, [[1, 7, 5, 1], [3, 7, 5, 2]]],
    ['whole word and case', 'Score', { wholeWord: true, matchCase: true }, [[3, 15, 5, 1]]],
    ['a regular expression', 'sco?re\\d', { regex: true }, [[2, 7, 6, 1]]],
    ['a pattern that only matches empty text finds nothing', '^', { regex: true }, []],
    ['regex characters are literal without the option', 'x = s', {}, [[3, 3, 5, 1]]],
  ])('%s', (_case, query, change, expected) => {
    expect(lines(text, query, change)).toEqual(expected);
  });

  it('counts columns in characters and keeps the core\'s limits', () => {
    expect(lines('ÄÖ😀 score', 'score')).toEqual([[1, 5, 5, 1]]);
    const many = Array.from({ length: 201 }, () => 'hit').join('\n');
    expect(searchFileText(many, pattern('hit'))).toMatchObject({ full: true, matches: { length: 200 } });
    expect(searchFileText(`${'x'.repeat(500)}hit`, pattern('hit')).matches[0].text).toHaveLength(400);
  });

  it('says why a regular expression is refused', () => {
    expect(searchPattern('(open', options({ regex: true }))).toEqual({ error: expect.stringMatching(/^The regular expression \(open is not valid: /) });
    expect(searchPattern('(open', options({}))).toHaveProperty('pattern');
  });
});

describe('replacing', () => {
  it.each([
    ['plain text, literally', 'score = score + 1\nlives\n', 'score', 'points', {}, 'points = points + 1\nlives\n', 2],
    ['a plain "$1" stays "$1"', 'a b\n', 'b', '$1', {}, 'a $1\n', 1],
    ['whole words only, line ends kept', 'x xs x\r\nx\r\n', 'x', 'y', { wholeWord: true }, 'y xs y\r\ny\r\n', 3],
    ['groups and the match', 'POKE 53280, 0\n', '(\\d+), (\\d+)', '$2, $1 ($&) $$', { regex: true }, 'POKE 0, 53280 (53280, 0) $\n', 1],
    ['named groups', 'x=1\n', '(?<name>\\w)=(?<value>\\d)', '$<value>=$<name>', { regex: true }, '1=x\n', 1],
    ['empty matches change nothing', 'abc\n', 'z*', '-', { regex: true }, 'abc\n', 0],
  ])('%s', (_case, text, query, replacement, change, expected, count) => {
    const done = replaceInText(text, pattern(query, change), replacement, Boolean((change as Partial<SearchOptions>).regex));
    expect(done.text).toBe(expected);
    expect(done.count).toBe(count);
  });

  it('lists the changed lines for the preview', () => {
    expect(replaceInText('a\nscore\nb score\n', pattern('score'), 'points', false).lines).toEqual([
      { line: 2, before: 'score', after: 'points' },
      { line: 3, before: 'b score', after: 'b points' },
    ]);
  });
});
