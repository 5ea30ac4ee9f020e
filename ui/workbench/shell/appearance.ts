// Puts the theme, the highlight colour and the interface size on the document.
import { deriveAccent, DERIVED_PROPERTIES } from '../settings/accent';
import { getPreferences, subscribePreferences } from '../settings/preferences';
import type { Theme } from '../settings/preference-model';
import { shellMode } from '../../bridge/bridge';
import { shellRequest } from '../../bridge/shell-events';
import { getLayout, subscribeLayout } from './layout-state';
import { effectiveUiScale } from './layout-model';

const THEME_COLOURS: Record<Theme, string> = { dark: '#151511', light: '#eceae3' };

let appliedKey = '';

function themeColourMeta(): HTMLMetaElement {
  let meta = document.querySelector<HTMLMetaElement>('meta[name="theme-color"]');
  if (!meta) {
    meta = document.createElement('meta');
    meta.name = 'theme-color';
    document.head.appendChild(meta);
  }
  return meta;
}

export function applyAppearance(): void {
  const { tools, theme } = getPreferences();
  const layout = getLayout();
  const highlight = layout.previewHighlight ?? tools.highlightColor;
  const scale = effectiveUiScale(layout.previewScale ?? tools.uiScale, window.innerWidth);
  const root = document.documentElement;
  root.style.setProperty('--ui-scale', String(scale));

  const key = `${theme}|${highlight}`;
  if (key === appliedKey) return;
  appliedKey = key;
  if (theme === 'light') root.setAttribute('data-theme', 'light');
  else root.removeAttribute('data-theme');
  // GTK draws a <select>'s list outside the page: the shell gives it the same theme.
  if (shellMode === 'desktop') void shellRequest('shell.set_dark_theme', { dark: theme === 'dark' }).catch(() => {});
  themeColourMeta().content = THEME_COLOURS[theme];
  const derived = deriveAccent(highlight, theme);
  for (const name of DERIVED_PROPERTIES) {
    if (derived[name] === undefined) root.style.removeProperty(name);
    else root.style.setProperty(name, derived[name]);
  }
}

export function startAppearance(): () => void {
  applyAppearance();
  const stopPreferences = subscribePreferences(applyAppearance);
  const stopLayout = subscribeLayout(applyAppearance);
  window.addEventListener('resize', applyAppearance);
  return () => {
    stopPreferences();
    stopLayout();
    window.removeEventListener('resize', applyAppearance);
  };
}
