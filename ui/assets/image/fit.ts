// Fitting a picture to a machine's colours, pure. Every machine's import quantises the
// picture's pixels to the nearest colour of the machine's palette by a perceptual distance,
// then applies its own per-cell limits; what did not fit is reported as rectangles of the
// picture, so the workshop can draw them over its canvas.

/** Decoded RGBA pixels, as ImageData holds them. */
export interface RgbaImage {
  width: number;
  height: number;
  data: ArrayLike<number>;
}

export type Rgb = readonly [number, number, number];

/** A part of the picture that did not fit, in picture pixels. */
export interface FitProblem {
  x: number;
  y: number;
  width: number;
  height: number;
  message: string;
}

export interface FitReport {
  problems: FitProblem[];
  /** Sentences about the whole picture (budgets, size). */
  notes: string[];
}

/** Pixels less opaque than this count as transparent. */
export const OPAQUE_ALPHA = 128;

export function hexRgb(hex: string): Rgb {
  const value = Number.parseInt(hex.replace('#', ''), 16);
  return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
}

/**
 * The "redmean" colour distance: RGB weighted by how bright the red is, which follows what
 * the eye sees far better than plain RGB distance at the cost of three multiplications.
 */
export function colourDistance(a: Rgb, b: Rgb): number {
  const mean = (a[0] + b[0]) / 2;
  const dr = a[0] - b[0];
  const dg = a[1] - b[1];
  const db = a[2] - b[2];
  return (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
}

/** The index of the candidate nearest to the colour (the first of equals). */
export function nearestOf(colour: Rgb, palette: readonly Rgb[], candidates: readonly number[]): number {
  let best = candidates[0];
  let bestDistance = Infinity;
  for (const index of candidates) {
    const distance = colourDistance(colour, palette[index]);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

/**
 * Each pixel's nearest palette colour (among `candidates`, all when absent), row by row;
 * -1 for a transparent pixel. Pictures hold few colours, so each distinct one is matched once.
 */
export function quantise(image: RgbaImage, palette: readonly Rgb[], candidates: readonly number[] = palette.map((_, i) => i)): Int16Array {
  const out = new Int16Array(image.width * image.height);
  const known = new Map<number, number>();
  const { data } = image;
  for (let i = 0; i < out.length; i += 1) {
    if (data[i * 4 + 3] < OPAQUE_ALPHA) {
      out[i] = -1;
      continue;
    }
    const key = (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2];
    let index = known.get(key);
    if (index === undefined) {
      index = nearestOf([data[i * 4], data[i * 4 + 1], data[i * 4 + 2]], palette, candidates);
      known.set(key, index);
    }
    out[i] = index;
  }
  return out;
}

/** Colours by how often they occur, most first (ties to the lower index); -1 is left out. */
export function coloursByCount(values: Iterable<number>): number[] {
  const counts = new Map<number, number>();
  for (const value of values) if (value >= 0) counts.set(value, (counts.get(value) ?? 0) + 1);
  return [...counts.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0]).map(([value]) => value);
}

/** The quantised values of one rectangle of the picture, clipped; -1 past its edge. */
export function cellValues(values: Int16Array, width: number, height: number, left: number, top: number, cellWidth: number, cellHeight: number): number[] {
  const out: number[] = [];
  for (let y = top; y < top + cellHeight; y += 1) {
    for (let x = left; x < left + cellWidth; x += 1) out.push(x < width && y < height ? values[y * width + x] : -1);
  }
  return out;
}

/** "3 cells did not fit", the report's one-line summary, or null when everything fitted. */
export function reportSummary(report: FitReport): string | null {
  const parts = [...(report.problems.length > 0 ? [`${report.problems.length} area${report.problems.length === 1 ? '' : 's'} did not fit (marked in red)`] : []), ...report.notes];
  return parts.length === 0 ? null : parts.join(' · ');
}
