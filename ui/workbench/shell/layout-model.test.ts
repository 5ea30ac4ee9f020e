import { describe, expect, it } from 'vitest';
import { BOTTOM_PANEL, SIDEBAR, popoverLeft, splitterDrag, splitterKey } from './layout-model';

describe('splitters', () => {
  it.each([
    ['sidebar', 'ArrowRight', false, 228, 236],
    ['sidebar', 'ArrowLeft', true, 228, 196],
    ['sidebar', 'ArrowLeft', true, 180, 176],
    ['sidebar', 'Home', false, 300, 176],
    ['sidebar', 'End', false, 300, 420],
    ['bottom', 'ArrowUp', false, 190, 198],
    ['bottom', 'ArrowDown', true, 190, 158],
    ['bottom', 'ArrowUp', true, 410, 420],
  ] as const)('%s splitter: %s (shift %s) from %d gives %d', (axis, key, shift, size, expected) => {
    expect(splitterKey(axis, key, shift, size, axis === 'sidebar' ? SIDEBAR : BOTTOM_PANEL)).toBe(expected);
  });

  it('ignores keys of the other axis', () => {
    expect(splitterKey('sidebar', 'ArrowUp', false, 228, SIDEBAR)).toBeNull();
    expect(splitterKey('bottom', 'ArrowLeft', false, 190, BOTTOM_PANEL)).toBeNull();
  });

  it('drags the bottom panel taller when the pointer moves up, rounded and clamped', () => {
    expect(splitterDrag('bottom', 190, 500, 449.6, BOTTOM_PANEL)).toBe(240);
    expect(splitterDrag('bottom', 190, 500, 900, BOTTOM_PANEL)).toBe(90);
    expect(splitterDrag('sidebar', 228, 100, 150.4, SIDEBAR)).toBe(278);
  });

  it('keeps a menu popover 8 px inside the window', () => {
    expect(popoverLeft(2, 1000, 190)).toBe(8);
    expect(popoverLeft(900, 1000, 190)).toBe(802);
    expect(popoverLeft(300, 1000, 190)).toBe(300);
  });
});
