// Sizes of the resizable panels and how their splitters move.

export const SIDEBAR = { initial: 228, min: 176, max: 420 } as const;
export const BOTTOM_PANEL = { initial: 190, min: 90, max: 420, collapsed: 41 } as const;
export const WORK_AREA_MIN = 39;
export const WINDOW_MIN_WIDTH = 760;

// The zoom the grid gets: the interface size, lowered when the window is too narrow for the
// grid's 760 px at that size, so the window never has to scroll or cut it sideways.
export function effectiveUiScale(scale: number, windowWidth: number): number {
  if (!(windowWidth > 0)) return scale;
  return Math.max(0.5, Math.min(scale, Math.floor((windowWidth / WINDOW_MIN_WIDTH) * 1000) / 1000));
}

// The bottom panel keeps its share of the editor workspace's height as the window changes,
// within its limits.
export function bottomHeightForShare(share: number, workspaceHeight: number): number {
  return clampSize(share * workspaceHeight, BOTTOM_PANEL);
}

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

// The source toolbar moves its sections into an overflow menu from the last one back while
// its content is wider than the room it has, and takes one back once the room is as wide as
// the toolbar needed before that section went. `needed` holds those widths by count hidden.
export function toolbarOverflowStep(
  hidden: number,
  sections: number,
  room: number,
  contentWidth: number,
  needed: readonly number[],
): { hidden: number; needed: number[] } {
  if (contentWidth > room + 1 && hidden < sections) {
    const next = [...needed];
    next[hidden] = contentWidth;
    return { hidden: hidden + 1, needed: next };
  }
  if (hidden > 0 && room >= needed[hidden - 1]) return { hidden: hidden - 1, needed: [...needed] };
  return { hidden, needed: [...needed] };
}
