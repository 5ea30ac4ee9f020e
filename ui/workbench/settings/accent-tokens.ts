// The highlight-coloured custom properties of the stylesheet with their dark-theme base
// colours. style.css declares the same values in :root (a test keeps the two in step).

export type AccentRole = 'ink' | 'accent' | 'line' | 'tint';

export interface AccentToken {
  name: string;
  role: AccentRole;
  weight: number;
  base: string;
}

const accent = (name: string, base: string, weight: number): AccentToken => ({ name, role: 'accent', weight, base });
const line = (name: string, base: string): AccentToken => ({ name, role: 'line', weight: 0.45, base });
const tint = (name: string, base: string): AccentToken => ({ name, role: 'tint', weight: 0.3, base });

export const ACCENT_TOKENS: readonly AccentToken[] = [
  { name: '--hl-ink', role: 'ink', weight: 0, base: '#18120a' },
  // Fills and marks that carry the colour itself.
  accent('--hl-accent', '#f0b44d', 1),
  accent('--hl-accent-hover', '#f4c46c', 1),
  accent('--hl-accent-pressed', '#e0a23a', 1),
  accent('--hl-focus-ring', '#f2bd5f', 1),
  accent('--hl-tab-underline', '#f0b44d', 1),
  accent('--hl-button-fill', '#eeb04a', 1),
  accent('--hl-button-fill-hover', '#f4c46c', 1),
  accent('--hl-badge-fill', '#e9ad47', 1),
  accent('--hl-link', '#f5c978', 1),
  accent('--hl-link-hover', '#f8d896', 1),
  accent('--hl-caret', '#f0b44d', 1),
  accent('--hl-switch-on', '#e9ad47', 1),
  accent('--hl-slider-fill', '#f0b44d', 1),
  accent('--hl-slider-thumb', '#f6d08a', 1),
  accent('--hl-check-fill', '#eeb04a', 1),
  accent('--hl-status-busy', '#f0b44d', 1),
  accent('--hl-drop-border', '#f2bd5f', 1),
  // Text and icons in the colour: they follow it at a little over half strength.
  accent('--hl-text', '#f3c676', 0.55),
  accent('--hl-text-strong', '#f6d393', 0.55),
  accent('--hl-eyebrow', '#d9a552', 0.55),
  accent('--hl-menu-key', '#e3b567', 0.55),
  accent('--hl-icon-active', '#f0b44d', 0.55),
  accent('--hl-tab-active-text', '#f5cd85', 0.55),
  accent('--hl-panel-tab-text', '#f2c272', 0.55),
  accent('--hl-tree-active-text', '#f5cd85', 0.55),
  accent('--hl-output-command', '#e8b865', 0.55),
  accent('--hl-count', '#f0bf66', 0.55),
  accent('--hl-heading-mark', '#e0a84f', 0.55),
  accent('--hl-preset-mark', '#f6d393', 0.55),
  accent('--hl-drop-text', '#f6d393', 0.55),
  accent('--hl-kbd-text', '#e8bf78', 0.55),
  accent('--hl-scroll-thumb-active', '#c99444', 0.55),
  accent('--hl-splitter-active', '#d9a552', 0.55),
  // Borders.
  line('--hl-line', '#7a5720'),
  line('--hl-line-strong', '#96691f'),
  line('--hl-line-focus', '#a8762a'),
  line('--hl-line-input', '#6b4c1e'),
  line('--hl-line-tab', '#80591e'),
  line('--hl-line-card', '#5e4420'),
  line('--hl-line-menu', '#6b4c1e'),
  line('--hl-line-drop', '#96691f'),
  line('--hl-line-button', '#80591e'),
  line('--hl-line-badge', '#7a5720'),
  line('--hl-line-chip', '#8a6122'),
  line('--hl-line-splitter', '#6b4c1e'),
  line('--hl-line-preset', '#a0702a'),
  line('--hl-line-section', '#7a5720'),
  line('--hl-line-dialog', '#5e4420'),
  line('--hl-line-overlay', '#96691f'),
  line('--hl-line-kbd', '#5a4220'),
  line('--hl-line-status', '#4d3a1c'),
  line('--hl-line-slider', '#5e4420'),
  // Backgrounds washed with the colour.
  tint('--hl-tint', '#2e2416'),
  tint('--hl-tint-hover', '#2a2115'),
  tint('--hl-tint-selected', '#3a2c16'),
  tint('--hl-tint-menu-hover', '#33271a'),
  tint('--hl-tint-tab', '#241d13'),
  tint('--hl-tint-button', '#3a2c16'),
  tint('--hl-tint-button-hover', '#45341a'),
  tint('--hl-tint-badge', '#3d2e17'),
  tint('--hl-tint-chip', '#2e2416'),
  tint('--hl-tint-drop', '#2a2012'),
  tint('--hl-tint-overlay', '#1f1a12'),
  tint('--hl-tint-section', '#33271a'),
  tint('--hl-tint-card', '#221c14'),
  tint('--hl-tint-preset', '#2e2416'),
  tint('--hl-tint-row', '#2a2115'),
  tint('--hl-tint-kbd', '#262017'),
  tint('--hl-tint-status', '#2a2115'),
  tint('--hl-tint-match', '#4a3818'),
  tint('--hl-tint-selection', '#3a2c16'),
  tint('--hl-tint-info', '#241d13'),
];

export const AMBER_SOFT_BASE = '#bf8332';
