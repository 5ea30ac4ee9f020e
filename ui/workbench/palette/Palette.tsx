// The command palette (F1, Ctrl+Shift+P), quick open (Ctrl+P) and go to line (Ctrl+G). Its
// code loads when it first opens, not with the window.
import { lazy, Suspense } from 'react';
import { usePalette } from './palette-store';

const PaletteBox = lazy(() => import('./CommandPalette').then((module) => ({ default: module.PaletteBox })));

export function CommandPalette() {
  const { mode, openCount } = usePalette();
  if (mode === null) return null;
  return (
    <Suspense fallback={null}>
      <PaletteBox key={openCount} mode={mode} />
    </Suspense>
  );
}
