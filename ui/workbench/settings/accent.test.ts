import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { DERIVED_PROPERTIES, deriveAccent } from './accent';
import { ACCENT_TOKENS } from './accent-tokens';
import { contrastInk, hexToHsl, hexToHsv, hsvToHex } from './color-math';

describe('accent tokens', () => {
  it('has the 73 tokens by role and weight', () => {
    const count = (role: string, weight?: number) =>
      ACCENT_TOKENS.filter((t) => t.role === role && (weight === undefined || t.weight === weight)).length;
    expect(ACCENT_TOKENS).toHaveLength(73);
    expect([count('ink'), count('accent', 1), count('accent', 0.55), count('line', 0.45), count('tint', 0.3)]).toEqual([1, 17, 16, 19, 20]);
    expect(ACCENT_TOKENS.slice(1, 18).every((t) => t.weight === 1)).toBe(true);
    expect(new Set(ACCENT_TOKENS.map((t) => t.name)).size).toBe(73);
  });

  it('matches the stylesheet’s own values', () => {
    const css = readFileSync(fileURLToPath(new URL('../../static/style.css', import.meta.url)), 'utf8');
    const root = /:root\s*{([^}]*)}/.exec(css)?.[1] ?? '';
    for (const token of ACCENT_TOKENS) {
      expect(root, token.name).toMatch(new RegExp(`${token.name}:\\s*${token.base};`));
    }
    expect(root).toMatch(/--amber:\s*#f0b44d;/);
    expect(root).toMatch(/--amber-soft:\s*#bf8332;/);
  });
});

describe('accent derivation', () => {
  it('overrides nothing for the default colour in the dark theme', () => {
    expect(deriveAccent('#f0b44d', 'dark')).toEqual({});
  });

  it('sets all 75 properties for the default colour in the light theme, darkening accents and paling tints', () => {
    const light = deriveAccent('#f0b44d', 'light');
    expect(Object.keys(light).sort()).toEqual([...DERIVED_PROPERTIES].sort());
    expect(Object.keys(light)).toHaveLength(75);
    expect(light['--hl-ink']).toBe('#f5f1e6');
    const l = (hex: string) => hexToHsl(hex).l;
    expect(l(light['--hl-accent'])).toBeGreaterThanOrEqual(0.22);
    expect(l(light['--hl-accent'])).toBeLessThanOrEqual(0.48);
    expect(l(light['--hl-tint'])).toBeGreaterThanOrEqual(0.82);
    expect(l(light['--hl-line'])).toBeGreaterThanOrEqual(0.55);
    expect(l(light['--amber'])).toBeLessThanOrEqual(0.48);
  });

  it('carries the hue of another colour through every token in the dark theme', () => {
    const blue = deriveAccent('#5b9cf5', 'dark');
    expect(blue['--amber']).toBe('#5b9cf5');
    const hue = hexToHsl('#5b9cf5').h;
    for (const name of ['--hl-accent', '--hl-line', '--hl-tint', '--amber-soft']) {
      expect(Math.abs(hexToHsl(blue[name]).h - hue), name).toBeLessThan(3);
    }
  });

  it('uses the contrast ink in the dark theme', () => {
    expect(deriveAccent('#1a237e', 'dark')['--hl-ink']).toBe('#f5f1e6');
    expect(deriveAccent('#e7d352', 'dark')['--hl-ink']).toBe('#18120a');
  });
});

describe('colour math', () => {
  it.each([
    ['#f0b44d', '#18120a'],
    ['#000000', '#f5f1e6'],
    ['#ffffff', '#18120a'],
    ['#5b9cf5', '#18120a'],
    ['#b57ae0', '#18120a'],
  ])('the contrast ink of %s is %s', (color, ink) => {
    expect(contrastInk(color)).toBe(ink);
  });

  it.each(['#f0b44d', '#ef6f5a', '#5b9cf5', '#000000', '#ffffff', '#3fc9c0'])('HSV round-trips %s', (hex) => {
    expect(hsvToHex(hexToHsv(hex))).toBe(hex);
  });
});
