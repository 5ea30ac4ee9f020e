import { describe, expect, it } from 'vitest';
import { MAX_QUOTED_CHARACTERS, nestsDeeperThan, quoteValue, readJsonOf } from './guarded-json';

const KIND = { name: 'test project', invalid: 'Invalid test project file.', maxDepth: 3 };

describe('nesting scan', () => {
  it.each([
    ['a flat object at depth 1', '{"a":1}', 1, false],
    ['an object in a list at depth 2', '[{}]', 1, true],
    ['exactly the limit', '{"a":[[1]]}', 3, false],
    ['one past the limit', '{"a":[[[1]]]}', 3, true],
    ['brackets inside a string', '{"a":"[[[[{{{{"}', 1, false],
    ['an escaped quote that does not end the string', '{"a":"\\"[[[["}', 1, false],
    ['an escaped backslash that does end it', '{"a":"\\\\","b":[[1]]}', 2, true],
    ['siblings that close before the next opens', '[[1],[2],[3]]', 2, false],
  ])('%s', (_case, text, depth, deeper) => {
    expect(nestsDeeperThan(text, depth)).toBe(deeper);
  });
});

describe('guarded read', () => {
  it('refuses a 200,000-deep list with one sentence naming the kind, before the parser sees it', () => {
    const deep = `{"version":${'['.repeat(200_000)}${']'.repeat(200_000)}}`;
    expect(readJsonOf(deep, KIND)).toEqual({ ok: false, error: 'This test project file nests its values deeper than the 3 levels its format has.' });
  });

  it('answers text that is not JSON with the kind sentence, not the parser text', () => {
    expect(readJsonOf('{"a": tru', KIND)).toEqual({ ok: false, error: KIND.invalid });
    expect(readJsonOf('{"a":[1]}', KIND)).toEqual({ ok: true, value: { a: [1] } });
  });
});

describe('quoted values', () => {
  it.each([
    ['a 50 MB string', 'x'.repeat(50_000_000)],
    ['a list of a million numbers', Array.from({ length: 1_000_000 }, (_, i) => i)],
    ['an object with long keys', Object.fromEntries(Array.from({ length: 1000 }, (_, i) => [`key-${i}-${'k'.repeat(300)}`, i]))],
  ])('cuts %s to the limit', (_case, value) => {
    const quoted = quoteValue(value);
    expect(quoted.length).toBeLessThanOrEqual(MAX_QUOTED_CHARACTERS);
    expect(quoted.endsWith('…')).toBe(true);
  });

  it('shows a short value whole, as JSON', () => {
    expect(quoteValue({ a: [1, 'two', null] })).toBe('{"a":[1,"two",null]}');
    expect(quoteValue('C-4')).toBe('"C-4"');
    expect(quoteValue(JSON.parse(`${'['.repeat(5000)}${']'.repeat(5000)}`))).toBe(`${'['.repeat(9)}[…]${']'.repeat(9)}`);
  });
});
