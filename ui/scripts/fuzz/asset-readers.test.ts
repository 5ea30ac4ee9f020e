import { describe, expect, it } from 'vitest';
import { refusalProblem } from './fuzz-core';
import { FUZZ_TARGETS, type FuzzTarget } from './fuzz-targets';

// Every reader of an asset file, fed what a hostile or broken file holds: each must answer
// with one short sentence of its own, and never throw, overflow the stack or echo the input.
const JSON_READERS = FUZZ_TARGETS.filter((target) => target.json).map((target) => [target.name, target] as const);
const encoder = new TextEncoder();

function seedWith(target: FuzzTarget, change: (file: Record<string, unknown>) => void): Uint8Array {
  const file = JSON.parse(new TextDecoder().decode(target.seeds()[0])) as Record<string, unknown>;
  change(file);
  return encoder.encode(JSON.stringify(file));
}

function refusal(target: FuzzTarget, input: Uint8Array | string): string {
  const read = target.read(typeof input === 'string' ? encoder.encode(input) : input);
  if (read.ok) throw new Error(`${target.name} accepted the input`);
  return read.error;
}

describe.each(JSON_READERS)('the %s reader', (_name, target) => {
  it('refuses a 200,000-deep list in a field by its nesting, in one sentence', () => {
    const deep = new TextDecoder().decode(seedWith(target, (file) => (file.version = 0))).replace('"version":0', `"version":${'['.repeat(200_000)}${']'.repeat(200_000)}`);
    const error = refusal(target, deep);
    expect(error).toMatch(/^This .+ file nests its values deeper than the \d levels its format has\.$/);
  });

  it('quotes no more than a sentence of a field that holds 5 million characters', () => {
    const huge = 'x'.repeat(5_000_000);
    for (const field of ['version', 'format', 'mode', 'output', 'depth', 'palette', 'name']) {
      const read = target.read(seedWith(target, (file) => (file[field] = huge)));
      if (!read.ok) expect(refusalProblem(read.error), field).toBeNull();
    }
  });

  it.each(['', '{"format": ', '[1, 2', 'null', '"text"', '{"format": "glimbystudio"} trailing'])('answers %j with a sentence of its own', (text) => {
    expect(refusalProblem(refusal(target, text))).toBeNull();
  });
});
