// Sizes of the resizable panels and how their splitters move.

export const SIDEBAR = { initial: 228, min: 176, max: 420 } as const;
export const BOTTOM_PANEL = { initial: 190, min: 90, max: 420, collapsed: 41 } as const;
export const WORK_AREA_MIN = 39;
export const WINDOW_MIN_WIDTH = 760;

export type SplitterAxis = 'sidebar' | 'bottom';

export interface Limits {
  min: number;
  max: number;
}

export function clampSize(value: number, limits: Limits): number {
  return Math.min(limits.max, Math.max(limits.min, Math.round(value)));
}

// The new size for a key on a focused splitter, or null when the key is not the splitter's.
export function splitterKey(axis: SplitterAxis, key: string, shift: boolean, size: number, limits: Limits): number | null {
  const step = shift ? 32 : 8;
  if (key === 'Home') return limits.min;
  if (key === 'End') return limits.max;
  const grow = axis === 'sidebar' ? 'ArrowRight' : 'ArrowUp';
  const shrink = axis === 'sidebar' ? 'ArrowLeft' : 'ArrowDown';
  if (key === grow) return clampSize(size + step, limits);
  if (key === shrink) return clampSize(size - step, limits);
  return null;
}

// Dragging: the sidebar follows the pointer; the bottom panel grows as the pointer moves up.
export function splitterDrag(axis: SplitterAxis, startSize: number, startPointer: number, pointer: number, limits: Limits): number {
  const delta = pointer - startPointer;
  return clampSize(axis === 'sidebar' ? startSize + delta : startSize - delta, limits);
}

// A popover under its trigger, kept inside the window.
export function popoverLeft(triggerLeft: number, windowWidth: number, popoverWidth: number): number {
  return Math.max(8, Math.min(triggerLeft, windowWidth - popoverWidth - 8));
}
