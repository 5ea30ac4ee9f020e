import { describe, expect, it } from 'vitest';
import { overflows, scrollForThumbDrag, scrollForTrackPress, sidewaysWheelDelta, thumbOffset, thumbWidth } from './tab-scroll';

describe('tab strip scrollbar', () => {
  const g = { viewport: 400, content: 1600, track: 400, scroll: 0 };

  it('sizes the thumb by the visible share, never below 24 px or above the track', () => {
    expect(thumbWidth(g)).toBe(100);
    expect(thumbWidth({ ...g, content: 40000 })).toBe(24);
    expect(thumbWidth({ ...g, content: 300 })).toBe(400);
  });

  it('places the thumb in proportion to the scroll position', () => {
    expect(thumbOffset(g)).toBe(0);
    expect(thumbOffset({ ...g, scroll: 600 })).toBe(150);
    expect(thumbOffset({ ...g, scroll: 1200 })).toBe(300);
  });

  it('centres the thumb on a track press and scrolls in proportion to a drag', () => {
    expect(scrollForTrackPress(g, 200)).toBe(600);
    expect(scrollForTrackPress(g, 10)).toBe(0);
    expect(scrollForTrackPress(g, 399)).toBe(1200);
    expect(scrollForThumbDrag(g, 0, 150)).toBe(600);
    expect(scrollForThumbDrag(g, 1100, 200)).toBe(1200);
  });

  it('shows only while the content overflows and turns vertical wheels sideways', () => {
    expect(overflows(g)).toBe(true);
    expect(overflows({ viewport: 400, content: 400 })).toBe(false);
    expect(sidewaysWheelDelta(0, 60, true)).toBe(60);
    expect(sidewaysWheelDelta(80, 60, true)).toBeNull();
    expect(sidewaysWheelDelta(0, 60, false)).toBeNull();
  });
});
