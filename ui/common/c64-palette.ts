// The 16 colours of the C64's VIC-II as the workshops name and preview them. The sprite,
// charset and C64 tile map workshops share this one table.

export interface C64Colour {
  index: number;
  name: string;
  /** Preview colour as "#RRGGBB". */
  rgb: string;
}

const TABLE: ReadonlyArray<[string, string]> = [
  ['Black', '#000000'],
  ['White', '#FFFFFF'],
  ['Red', '#68372B'],
  ['Cyan', '#70A4B2'],
  ['Purple', '#6F3D86'],
  ['Green', '#588D43'],
  ['Blue', '#352879'],
  ['Yellow', '#B8C76F'],
  ['Orange', '#6F4F25'],
  ['Brown', '#433900'],
  ['Light red', '#9A6759'],
  ['Dark grey', '#444444'],
  ['Grey', '#6C6C6C'],
  ['Light green', '#9AD284'],
  ['Light blue', '#6C5EB5'],
  ['Light grey', '#959595'],
];

export const C64_PALETTE: readonly C64Colour[] = TABLE.map(([name, rgb], index) => ({ index, name, rgb }));

/** True for an integer palette index 0 to 15. */
export function isC64ColourIndex(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 15;
}

/**
 * The palette entry for any value. A colour register holds four bits, so an integer keeps
 * its low nibble as the chip would; anything that is not a finite number shows Black.
 */
export function c64Colour(value: number): C64Colour {
  if (!Number.isFinite(value)) return C64_PALETTE[0];
  return C64_PALETTE[Math.trunc(value) & 15];
}

/** The index written as two upper-case hexadecimal digits, as the colour choosers list it. */
export function c64ColourHex(index: number): string {
  return c64Colour(index).index.toString(16).toUpperCase().padStart(2, '0');
}
