import { describe, expect, it } from 'vitest';
import { lineHeightFor, stepCodeSize, wheelZoom, type WheelInput } from './code-zoom';

const wheel = (deltaY: number, mods: Partial<WheelInput> = {}): WheelInput => ({
  deltaY,
  ctrlKey: true,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  modifierHeld: false,
  ...mods,
});

describe('code size', () => {
  it('stays between 10 and 32 and keeps the line height in proportion', () => {
    expect(stepCodeSize(32, 1)).toBe(32);
    expect(stepCodeSize(10, -1)).toBe(10);
    expect(stepCodeSize(14, 1)).toBe(15);
    expect([lineHeightFor(14), lineHeightFor(10), lineHeightFor(32)]).toEqual([23, 16, 53]);
  });

  it('takes one step per 70 ms from a rapid wheel burst', () => {
    let last: number | null = null;
    let size = 14;
    for (let t = 0; t <= 300; t += 10) {
      const decision = wheelZoom(wheel(-3), last, 1000 + t);
      expect(decision.consume).toBe(true);
      last = decision.lastAccepted;
      size = stepCodeSize(size, decision.step);
    }
    // Accepted at 0, 70, 140, 210, 280 ms.
    expect(size).toBe(19);
  });

  it('zooms out on a downward movement and stops at the limits', () => {
    let size = 11;
    let last: number | null = null;
    for (let i = 0; i < 5; i += 1) {
      const decision = wheelZoom(wheel(120), last, i * 100);
      last = decision.lastAccepted;
      size = stepCodeSize(size, decision.step);
    }
    expect(size).toBe(10);
  });

  it.each([
    ['without a modifier', wheel(-1, { ctrlKey: false })],
    ['with Alt', wheel(-1, { altKey: true })],
    ['with Shift', wheel(-1, { shiftKey: true })],
    ['for a zero movement', wheel(0)],
  ])('leaves the wheel alone %s', (_label, input) => {
    expect(wheelZoom(input, null, 0)).toEqual({ consume: false, step: 0, lastAccepted: null });
  });

  it('zooms with a Control key known to be held even when the event lacks the flag', () => {
    expect(wheelZoom(wheel(-1, { ctrlKey: false, modifierHeld: true }), null, 0).step).toBe(1);
    expect(wheelZoom(wheel(-1, { ctrlKey: false, metaKey: true }), null, 0).step).toBe(1);
  });
});
