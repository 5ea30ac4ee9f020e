// The tab strip's thin scrollbar: thumb size and offset, and where a press on the track
// scrolls to. Pure; all values in CSS pixels.
export const MIN_THUMB_PX = 24;

export interface ScrollGeometry {
  viewport: number; // visible width of the strip
  content: number; // scroll width of the strip
  track: number; // width of the bar's track
  scroll: number; // current scrollLeft
}

export function overflows(g: Pick<ScrollGeometry, 'viewport' | 'content'>): boolean {
  return g.content > g.viewport + 0.5;
}

export function thumbWidth(g: ScrollGeometry): number {
  if (g.content <= 0) return g.track;
  return Math.min(g.track, Math.max(MIN_THUMB_PX, (g.viewport / g.content) * g.track));
}

export function thumbOffset(g: ScrollGeometry): number {
  const range = g.content - g.viewport;
  if (range <= 0) return 0;
  const scroll = Math.min(Math.max(g.scroll, 0), range);
  return (scroll / range) * (g.track - thumbWidth(g));
}

// Scroll position that puts the thumb's centre under the pointer (x within the track).
export function scrollForTrackPress(g: ScrollGeometry, x: number): number {
  const thumb = thumbWidth(g);
  const free = g.track - thumb;
  const range = g.content - g.viewport;
  if (free <= 0 || range <= 0) return 0;
  const offset = Math.min(Math.max(x - thumb / 2, 0), free);
  return (offset / free) * range;
}

// Scroll position after dragging the thumb by dx pixels from where the drag began.
export function scrollForThumbDrag(g: ScrollGeometry, startScroll: number, dx: number): number {
  const free = g.track - thumbWidth(g);
  const range = g.content - g.viewport;
  if (free <= 0 || range <= 0) return 0;
  return Math.min(Math.max(startScroll + (dx / free) * range, 0), range);
}

// A vertical wheel movement larger than the horizontal one scrolls the strip sideways.
export function sidewaysWheelDelta(deltaX: number, deltaY: number, overflowing: boolean): number | null {
  if (!overflowing || Math.abs(deltaY) <= Math.abs(deltaX)) return null;
  return deltaY;
}
