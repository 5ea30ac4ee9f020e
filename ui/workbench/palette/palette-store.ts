// Whether the command palette is open, and in which mode.
import { useSyncExternalStore } from 'react';
import type { PaletteMode } from './palette-model';

export interface PaletteState {
  mode: PaletteMode | null;
  // Bumped on every open, so the field takes focus again.
  openCount: number;
}

let state: PaletteState = { mode: null, openCount: 0 };
const listeners = new Set<() => void>();

function update(next: PaletteState): void {
  state = next;
  listeners.forEach((listener) => listener());
}

export function openPalette(mode: PaletteMode): void {
  update({ mode, openCount: state.openCount + 1 });
}

export function closePalette(): void {
  if (state.mode !== null) update({ ...state, mode: null });
}

export function getPaletteState(): PaletteState {
  return state;
}

export function usePalette(): PaletteState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => state,
  );
}
