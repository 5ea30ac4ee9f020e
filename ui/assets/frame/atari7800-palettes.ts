// The project-wide Atari 7800 palette table: 8 palettes of background and three colours.
// The manifest keeps it under `atari7800ColourRam`; an older manifest held 1 to 8 rows of
// the three colours alone under `atari7800Palettes`. Pure.

/** Eight rows of [background, colour 1, colour 2, colour 3], 0 to 255 each. */
export type PaletteTable = number[][];

const DEFAULT_COLOURS: readonly (readonly [number, number, number])[] = [
  [0, 36, 14],
  [0, 142, 14],
  [0, 30, 14],
  [0, 206, 14],
  [0, 78, 14],
  [0, 14, 14],
  [0, 52, 14],
  [0, 10, 14],
];

export function defaultPaletteTable(): PaletteTable {
  return DEFAULT_COLOURS.map((colours) => [0, ...colours]);
}

const isByte = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 255;

function isRowsOf(value: unknown, width: number, min: number, max: number): value is number[][] {
  return (
    Array.isArray(value) &&
    value.length >= min &&
    value.length <= max &&
    value.every((row) => Array.isArray(row) && row.length === width && row.every(isByte))
  );
}

/** The 8 × 4 table kept in the manifest, or null when it is not exactly that. */
export function validColourRam(value: unknown): PaletteTable | null {
  return isRowsOf(value, 4, 8, 8) ? value.map((row) => [...row]) : null;
}

/** 1 to 8 rows of three colours (an asset's `palettes`, the older manifest key), or null. */
export function validThreeColourRows(value: unknown): number[][] | null {
  return isRowsOf(value, 3, 1, 8) ? value.map((row) => [...row]) : null;
}

/** Three-colour rows completed to 8 with the defaults, each with background 0. */
export function tableFromThreeColourRows(rows: readonly (readonly number[])[]): PaletteTable {
  return defaultPaletteTable().map((fallback, index) => (rows[index] ? [0, ...rows[index]] : fallback));
}

/**
 * The manifest's table: `atari7800ColourRam` when valid, else the older key read with the
 * defaults for missing rows, else null (no table in the manifest).
 */
export function readPaletteTable(colourRam: unknown, olderPalettes: unknown): PaletteTable | null {
  const table = validColourRam(colourRam);
  if (table) return table;
  const older = validThreeColourRows(olderPalettes);
  return older ? tableFromThreeColourRows(older) : null;
}

/** The table's rows without the background, as an asset's `palettes` field holds them. */
export function threeColourRows(table: PaletteTable): number[][] {
  return table.map((row) => row.slice(1, 4));
}

/** An Atari 7800 asset with the table applied to its `palettes` copy. */
export function withSharedPalettes<T extends object>(asset: T, table: PaletteTable): T {
  return { ...asset, palettes: threeColourRows(table) };
}

/** What an asset offers for adopting a table: its palette rows and the one palette it uses. */
export interface PaletteDonor {
  palettes: number[][];
  palette?: number;
}

/** The palette fields of an Atari 7800 asset, or null when it has none usable. */
export function paletteDonor(asset: unknown): PaletteDonor | null {
  if (typeof asset !== 'object' || asset === null) return null;
  const record = asset as Record<string, unknown>;
  const palettes = validThreeColourRows(record.palettes);
  if (!palettes) return null;
  return Number.isInteger(record.palette) ? { palettes, palette: record.palette as number } : { palettes };
}

/**
 * The table adopted from the project's assets: the first donor's rows completed with the
 * defaults, then each donor's own palette row laid over it. Null without donors.
 */
export function adoptPaletteTable(donors: readonly PaletteDonor[]): PaletteTable | null {
  if (donors.length === 0) return null;
  const table = tableFromThreeColourRows(donors[0].palettes);
  for (const donor of donors) {
    const index = donor.palette;
    if (index === undefined || index < 0 || index > 7 || !donor.palettes[index]) continue;
    table[index] = [0, ...donor.palettes[index]];
  }
  return table;
}
