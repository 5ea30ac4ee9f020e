// Turns the one highlight colour into the accent family of both themes.
import { ACCENT_TOKENS, AMBER_SOFT_BASE, type AccentRole } from './accent-tokens';
import { clamp01, contrastInk, hexToHsl, hslToHex, LIGHT_INK } from './color-math';
import { DEFAULT_HIGHLIGHT, type Theme } from './preference-model';

// The lightness of the default amber that the tokens' base colours were drawn around.
const REFERENCE_LIGHTNESS = 0.616;
const REFERENCE_SATURATION = 0.84;

interface Remap {
  from: [number, number];
  to: [number, number];
  clamp: [number, number];
}

// The light theme turns dark-theme lightness around per role: accents darken, lines and
// tints become pale.
const LIGHT_REMAP: Record<Exclude<AccentRole, 'ink'>, Remap> = {
  accent: { from: [0.52, 0.84], to: [0.4, 0.22], clamp: [0.22, 0.48] },
  line: { from: [0.22, 0.39], to: [0.8, 0.62], clamp: [0.55, 0.88] },
  tint: { from: [0.09, 0.18], to: [0.95, 0.86], clamp: [0.82, 0.96] },
};

function remapLightness(lightness: number, role: Exclude<AccentRole, 'ink'>): number {
  const { from, to, clamp } = LIGHT_REMAP[role];
  const mapped = to[0] + ((lightness - from[0]) * (to[1] - to[0])) / (from[1] - from[0]);
  return Math.min(clamp[1], Math.max(clamp[0], mapped));
}

export const DERIVED_PROPERTIES: readonly string[] = [...ACCENT_TOKENS.map((token) => token.name), '--amber', '--amber-soft'];

// The custom properties to set on the document root; an empty result means the
// stylesheet's own values apply (the default colour in the dark theme).
export function deriveAccent(highlight: string, theme: Theme): Record<string, string> {
  if (highlight === DEFAULT_HIGHLIGHT && theme === 'dark') return {};
  const { h, s, l } = hexToHsl(highlight);
  const factor = s / REFERENCE_SATURATION;
  const ink = theme === 'light' ? LIGHT_INK : contrastInk(highlight);

  const derive = (base: string, weight: number, role: Exclude<AccentRole, 'ink'>) => {
    const b = hexToHsl(base);
    const lightness = b.l + (l - REFERENCE_LIGHTNESS) * weight;
    return hslToHex({
      h,
      s: clamp01(b.s * factor),
      l: theme === 'dark' ? clamp01(lightness) : remapLightness(lightness, role),
    });
  };

  const result: Record<string, string> = {};
  for (const token of ACCENT_TOKENS) {
    result[token.name] = token.role === 'ink' ? ink : derive(token.base, token.weight, token.role);
  }
  result['--amber-soft'] = derive(AMBER_SOFT_BASE, 0.45, 'line');
  result['--amber'] = theme === 'dark' ? highlight : hslToHex({ h, s: clamp01(s * factor), l: remapLightness(l, 'accent') });
  return result;
}
