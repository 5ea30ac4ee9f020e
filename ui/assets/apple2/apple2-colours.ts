// What an Apple II picture looks like on screen. Lo-res cells show one of sixteen colours.
// Hi-res colour comes from the composite signal: two set pixels side by side merge into
// white, and a lone set pixel takes a colour from its column's phase, so the preview is
// a guide that also depends on where the game places the picture.
import type { Apple2Mode } from './apple2-format';

export interface PenColour {
  value: number;
  name: string;
  rgb: string;
}

export const LORES_COLOURS: readonly PenColour[] = [
  ['Transparent', '#090b12'],
  ['Magenta', '#d34bb4'],
  ['Dark blue', '#3154a6'],
  ['Purple', '#8d5bd1'],
  ['Dark green', '#2f8f4c'],
  ['Dark grey', '#66666e'],
  ['Blue', '#4a8ee8'],
  ['Light blue', '#70c7f4'],
  ['Brown', '#8d5b32'],
  ['Orange', '#e38b35'],
  ['Grey', '#a0a0a6'],
  ['Pink', '#f28cb8'],
  ['Green', '#57d34f'],
  ['Yellow', '#f2df4c'],
  ['Aqua', '#57d9c5'],
  ['White', '#f4f1d0'],
].map(([name, rgb], value) => ({ value, name, rgb }));

export const HIRES_PENS: readonly PenColour[] = [
  { value: 0, name: 'Black', rgb: '#090b12' },
  { value: 1, name: 'Pixel', rgb: '#f4f1d0' },
];

export function pensOf(mode: Apple2Mode): readonly PenColour[] {
  return mode === 'HGR' ? HIRES_PENS : LORES_COLOURS;
}

export const ARTIFACT_WHITE = '#f4f1d0';
export const ARTIFACT_BLACK = '#090b12';
const PHASE_COLOURS: Record<0 | 1, [even: string, odd: string]> = {
  0: ['#8d5bd1', '#57d34f'],
  1: ['#4a8ee8', '#e38b35'],
};

/** The preview colour of hi-res pixel x of a row with the artifact preview on. */
export function artifactColour(row: readonly number[], x: number, phase: 0 | 1): string {
  if (!row[x]) return ARTIFACT_BLACK;
  if (row[x - 1] || row[x + 1]) return ARTIFACT_WHITE;
  return PHASE_COLOURS[phase][x % 2];
}

/** The preview colour of a cell of any mode. */
export function cellColour(mode: Apple2Mode, row: readonly number[], x: number, artifact: boolean, phase: 0 | 1): string {
  if (mode !== 'HGR') return LORES_COLOURS[row[x] & 15].rgb;
  if (artifact) return artifactColour(row, x, phase);
  return row[x] ? HIRES_PENS[1].rgb : ARTIFACT_BLACK;
}

function packRgba(hex: string): number {
  const value = Number.parseInt(hex.slice(1), 16);
  // ImageData is RGBA in memory; as a little-endian 32-bit word that is ABGR.
  return (0xff << 24) | ((value & 0xff) << 16) | (value & 0xff00) | ((value >> 16) & 0xff);
}

const PACKED = new Map<string, number>();
function packed(hex: string): number {
  let value = PACKED.get(hex);
  if (value === undefined) {
    value = packRgba(hex) >>> 0;
    PACKED.set(hex, value);
  }
  return value;
}

/**
 * Writes the frame's rows from `fromRow` to `toRow` (exclusive) at one screen pixel per
 * cell into a 32-bit view of an ImageData buffer of the frame's width. The view scales
 * that with one drawImage, which is far cheaper than a rectangle per cell.
 */
export function renderApple2Rows(
  pixels: Uint32Array,
  frame: readonly (readonly number[])[],
  mode: Apple2Mode,
  artifact: boolean,
  phase: 0 | 1,
  fromRow = 0,
  toRow = frame.length,
): void {
  for (let y = fromRow; y < toRow; y += 1) {
    const row = frame[y];
    const base = y * row.length;
    for (let x = 0; x < row.length; x += 1) pixels[base + x] = packed(cellColour(mode, row, x, artifact, phase));
  }
}

/** Canvas geometry: the fitted base scale and the cell size at a zoom of 1 to 8. */
export function apple2CellSize(width: number, height: number, zoom: number): number {
  const base = Math.max(1, Math.floor(Math.min(520 / width, 420 / height)));
  return Math.max(1, Math.min(64, Math.floor((base * zoom) / 2)));
}
