import { describe, expect, it } from 'vitest';
import { BOTTOM_PANEL, SIDEBAR, bottomHeightForShare, effectiveUiScale, popoverLeft, splitterDrag, splitterKey, toolbarOverflowStep } from './layout-model';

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

describe('a layout that holds', () => {
  it('moves toolbar sections out one at a time while they do not fit, and back once there is room', () => {
    // 1,109 px of tools in a 1,004 px row: the Edit tools go, then the picker if still too wide.
    let step = toolbarOverflowStep(0, 2, 1004, 1109, []);
    expect(step).toEqual({ hidden: 1, needed: [1109] });
    step = toolbarOverflowStep(step.hidden, 2, 1004, 980, step.needed);
    expect(step.hidden).toBe(1);
    // Wider than the Edit tools needed: they come back; narrower than that: they stay out.
    expect(toolbarOverflowStep(1, 2, 1100, 980, [1109]).hidden).toBe(1);
    expect(toolbarOverflowStep(1, 2, 1109, 980, [1109]).hidden).toBe(0);
    expect(toolbarOverflowStep(1, 2, 700, 760, [1109])).toEqual({ hidden: 2, needed: [1109, 760] });
    expect(toolbarOverflowStep(2, 2, 600, 700, [1109, 760]).hidden).toBe(2);
  });

  it.each([
    [1, 1024, 1],
    [1.3, 1024, 1.3],
    [1.6, 1024, 1.347],
    [1, 700, 0.921],
    [1.6, 0, 1.6],
  ])('the interface size %s in a %s px window zooms by %s', (scale, width, expected) => {
    expect(effectiveUiScale(scale, width)).toBe(expected);
  });

  it('keeps the bottom panel\'s share of the height within its limits', () => {
    expect(bottomHeightForShare(0.3, 600)).toBe(180);
    expect(bottomHeightForShare(0.3, 1200)).toBe(360);
    expect(bottomHeightForShare(0.3, 2000)).toBe(BOTTOM_PANEL.max);
    expect(bottomHeightForShare(0.3, 200)).toBe(BOTTOM_PANEL.min);
  });
});
