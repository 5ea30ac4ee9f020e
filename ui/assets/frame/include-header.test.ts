import { describe, expect, it } from 'vitest';
import { includeHeaderLine, readIncludeHeader } from './include-header';

describe('generated-include header', () => {
  it.each([
    ['hero', "' @glimby-asset kind=sprites name=hero target=c64\n"],
    ['my hero', "' @glimby-asset kind=sprites name=\"my hero\" target=c64\n"],
    ['say "hi"', "' @glimby-asset kind=sprites name=\"say 'hi'\" target=c64\n"],
    ["it's", "' @glimby-asset kind=sprites name=\"it's\" target=c64\n"],
    ['two\nlines', "' @glimby-asset kind=sprites name=twolines target=c64\n"],
  ])('writes the name %j as %j', (name, line) => {
    expect(includeHeaderLine('sprites', name, 'c64')).toBe(line);
  });

  it('reads back what it writes', () => {
    for (const name of ['hero', 'my hero', "it's", 'tab\there']) {
      const header = readIncludeHeader(includeHeaderLine('music', name, 'c64') + 'DIM X\n');
      expect(header).toEqual({ kind: 'music', name: name.replace('\t', ''), target: 'c64' });
    }
  });

  it.each([
    ['a header after leading blanks on line 12', `${'\n'.repeat(11)}   ' @glimby-asset kind=charset name=a target=c64\n`, 'charset'],
    ['a header on line 13', `${'\n'.repeat(12)}' @glimby-asset kind=charset name=a target=c64\n`, null],
    ['a header past character 600', `' ${'x'.repeat(600)}\n' @glimby-asset kind=charset\n`, null],
    ['an unknown kind', "' @glimby-asset kind=poem name=a\n", null],
    ['no kind', "' @glimby-asset name=a target=c64\n", null],
    ['only the first marked line counts', "' @glimby-asset kind=bad\n' @glimby-asset kind=sfx\n", null],
    ['missing name and target', "' @glimby-asset kind=sfx\n", 'sfx'],
  ])('%s', (_case, text, kind) => {
    expect(readIncludeHeader(text)?.kind ?? null).toBe(kind);
  });
});
