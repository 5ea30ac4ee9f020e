import { describe, expect, it } from 'vitest';
import { TARGETS, adapterLabel, sortedTargets, targetFamily, targetLabel, targetStatus } from './targets';

describe('target catalogue', () => {
  it('holds 37 distinct ids', () => {
    expect(TARGETS).toHaveLength(37);
    expect(new Set(TARGETS.map((target) => target.id)).size).toBe(37);
  });

  it('sorts labels with numbers by value and case ignored', () => {
    const labels = sortedTargets().map((target) => target.label);
    const before = (a: string, b: string) => expect(labels.indexOf(a)).toBeLessThan(labels.indexOf(b));
    before('Commodore 64', 'Commodore 128');
    before('Atari 8-bit', 'Atari 2600');
    before('Atari 2600', 'Atari 5200');
    before('Atari 7800', 'Atari ST');
    before('TRS-80 Color Computer', 'TRS-80 Model 100');
    expect(labels[0]).toBe('Amstrad CPC');
    expect(labels[labels.length - 1]).toBe('ZX Spectrum');
  });

  it.each([
    ['c64.demo', 'c64'],
    [' NES.cart ', 'nes'],
    ['zx81', 'zx81'],
  ])('family of %j is %s', (id, family) => expect(targetFamily(id)).toBe(family));

  it('labels unknown ids by the id and gives unknown families the generic adapter', () => {
    expect(targetLabel('pdp11')).toBe('pdp11');
    expect(targetLabel('atari800')).toBe('Atari 8-bit');
    expect(adapterLabel('c64.demo')).toBe('VICE x64sc adapter');
    expect(adapterLabel('pdp11')).toBe('Emulator adapter');
  });

  it.each([
    ['c64', [], 'supported'],
    ['msx', [], 'preview'],
    ['msx', ['msx'], 'new'],
    ['msx.cart', ['msx'], 'new'],
    ['pdp11', [], 'supported'],
  ] as const)('status of %s with verified %j is %s', (id, verified, status) => {
    expect(targetStatus(id, verified)).toBe(status);
  });
});
