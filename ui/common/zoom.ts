// View zoom of the drawing workshops: whole steps within a range, and the size of one
// grid cell on screen that follows from it.

export interface ZoomRange {
  min: number;
  max: number;
}

/** A zoom level as a whole number inside the range; anything unreadable is the minimum. */
export function clampZoom(value: number, range: ZoomRange): number {
  if (!Number.isFinite(value)) return range.min;
  return Math.min(range.max, Math.max(range.min, Math.round(value)));
}

/** One step in or out (a positive or negative count of steps), kept inside the range. */
export function stepZoom(value: number, steps: number, range: ZoomRange): number {
  return clampZoom(clampZoom(value, range) + steps, range);
}

/**
 * The scale at which a grid of columns × rows fits a box, as a whole number of screen
 * pixels per cell and never below 1.
 */
export function fitScale(columns: number, rows: number, boxWidth: number, boxHeight: number): number {
  return Math.max(1, Math.floor(Math.min(boxWidth / Math.max(1, columns), boxHeight / Math.max(1, rows))));
}

/**
 * Screen pixels per cell at a zoom level, where zoom 2 shows the fitted scale: half the
 * fitted scale per zoom step, kept between 1 and the largest cell size.
 */
export function zoomedCellSize(baseScale: number, zoom: number, maxCell = 64): number {
  return Math.max(1, Math.min(maxCell, Math.floor((baseScale * zoom) / 2)));
}
