import { describe, expect, it } from 'vitest';
import { fuzz, judge, type Finding } from './fuzz-core';
import { FUZZ_TARGETS, refusing, type FuzzTarget } from './fuzz-targets';

// A short fixed-seed run of the fuzzer over every target, so a reader change that crashes,
// answers badly or stops round-tripping is seen in the ordinary suite. Long runs are
// `make fuzz-ui`.
const EXECUTIONS = 150;

describe.each(FUZZ_TARGETS.map((target) => [target.name, target] as const))('fuzzing %s', (_name, target) => {
  it('accepts its seeds and round-trips them', () => {
    for (const seed of target.seeds()) expect(judge(target, seed)).toEqual({ finding: null, accepted: true });
  });

  it(`finds nothing in ${EXECUTIONS} mutants of a fixed seed`, () => {
    const findings: Finding[] = [];
    const stats = fuzz(target, 20270104, (progress) => progress.executions < EXECUTIONS, (finding) => findings.push(finding));
    expect(findings.map((finding) => `${finding.kind}: ${finding.detail}`)).toEqual([]);
    expect(stats.executions).toBe(EXECUTIONS);
  });
});

describe('the judge', () => {
  const base: Omit<FuzzTarget, 'read' | 'save' | 'reopen'> = { name: 'probe', json: true, maxLength: 100, seeds: () => [] };
  const input = new Uint8Array([1]);

  it.each([
    ['a TypeError out of the reader', { read: () => refusing(() => (null as unknown as { x: number }).x), save: String, reopen: () => ({ ok: true, value: 1 }) }, 'crash'],
    ['a refusal that quotes the parser', { read: () => ({ ok: false, error: 'Unexpected token } in JSON at position 4' }), save: String, reopen: () => ({ ok: true, value: 1 }) }, 'unclear-refusal'],
    ['a refusal of 52 million characters', { read: () => ({ ok: false, error: `Bad ${'x'.repeat(1000)}.` }), save: String, reopen: () => ({ ok: true, value: 1 }) }, 'unclear-refusal'],
    ['a saved file its reader refuses', { read: () => ({ ok: true, value: 1 }), save: String, reopen: () => ({ ok: false, error: 'No.' }) }, 'no-reopen'],
    ['a save that changes on the second trip', { read: () => ({ ok: true, value: 1 }), save: (value: unknown) => JSON.stringify({ a: value }), reopen: () => ({ ok: true, value: 2 }) }, 'round-trip-differs'],
  ])('reports %s', (_case, parts, kind) => {
    const target = { ...base, ...parts } as FuzzTarget;
    expect(judge(target, input).finding?.kind).toBe(kind);
  });
});
