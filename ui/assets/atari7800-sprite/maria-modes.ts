// MARIA's six object read modes and the geometry an Atari 7800 sprite takes from its cell
// grid and mode. Pure.
//
// MARIA builds each scanline in a line buffer of 160 five-bit words. The write mode says how
// a fetched data byte becomes words (write mode 0: four words P2 P1 P0 + two data bits;
// write mode 1: two words P2 + four data bits, the header giving only palette bit 2), and
// the read mode says how a word becomes screen pixels (the 160 modes: one word is one pixel
// two screen pixels wide; the 320 modes: one word is two one-screen-pixel pixels).

export type MariaModeName = '160A' | '160B' | '320A' | '320B' | '320C' | '320D';

export interface MariaMode {
  name: MariaModeName;
  family: 160 | 320;
  readMode: number;
  writeMode: 0 | 1;
  bitsPerPixel: number;
  screenPixelsPerByte: number;
  screenPixelsPerArtPixel: number;
  paletteEntries: number;
  entryZeroOpaque: boolean;
  artPixelsPerByte: number;
  /** Quoted by the include. */
  note: string;
}

export const MARIA_MODES: readonly MariaMode[] = [
  {
    name: '160A', family: 160, readMode: 0, writeMode: 0, bitsPerPixel: 2, screenPixelsPerByte: 8, screenPixelsPerArtPixel: 2, paletteEntries: 4, entryZeroOpaque: false, artPixelsPerByte: 8,
    note: '160x2. Four 2-bit cells per byte, each cell two screen pixels wide, so eight screen pixels a byte. Entry 0 is transparent. THIS IS THE MODE DUZOZOVO DRAWS WITH.',
  },
  {
    name: '160B', family: 160, readMode: 0, writeMode: 1, bitsPerPixel: 4, screenPixelsPerByte: 4, screenPixelsPerArtPixel: 2, paletteEntries: 4, entryZeroOpaque: true, artPixelsPerByte: 4,
    note: "160x4. Two 4-bit pixels per byte - half the pixels of 160A - each two screen pixels wide. The editor stores the two colour bits of each pixel and writes the palette's two low bits into its palette bits (the header gives the top one), so an object reaches one palette's three colours. Entry 0 paints the background.",
  },
  {
    name: '320A', family: 320, readMode: 3, writeMode: 0, bitsPerPixel: 1, screenPixelsPerByte: 8, screenPixelsPerArtPixel: 1, paletteEntries: 2, entryZeroOpaque: false, artPixelsPerByte: 8,
    note: '320x1. Eight one-bit pixels per byte, one screen pixel each. A lit pixel paints entry 2; there is no entry 1 or 3.',
  },
  {
    name: '320B', family: 320, readMode: 2, writeMode: 1, bitsPerPixel: 2, screenPixelsPerByte: 4, screenPixelsPerArtPixel: 1, paletteEntries: 4, entryZeroOpaque: false, artPixelsPerByte: 4,
    note: "320x2. Two 2-bit pixels per byte, one screen pixel each, but only the palette's top bit is read: the object uses palette 0 or palette 4.",
  },
  {
    name: '320C', family: 320, readMode: 3, writeMode: 1, bitsPerPixel: 1, screenPixelsPerByte: 4, screenPixelsPerArtPixel: 1, paletteEntries: 2, entryZeroOpaque: false, artPixelsPerByte: 4,
    note: "320A's read mode with 320B's write mode: four one-bit pixels per byte, and two of the data bits choose a palette. The editor packs the pixels and writes the palette's two low bits into those data bits.",
  },
  {
    name: '320D', family: 320, readMode: 2, writeMode: 0, bitsPerPixel: 1, screenPixelsPerByte: 8, screenPixelsPerArtPixel: 1, paletteEntries: 4, entryZeroOpaque: false, artPixelsPerByte: 8,
    note: "320B's read mode with 320A's write mode: eight one-bit pixels per byte, one screen pixel each, the entry's low bit coming from the header's palette bits.",
  },
];

export const MODE_NAMES: readonly MariaModeName[] = MARIA_MODES.map((mode) => mode.name);

export const isModeName = (value: unknown): value is MariaModeName => typeof value === 'string' && (MODE_NAMES as readonly string[]).includes(value);

export function mariaMode(name: MariaModeName): MariaMode {
  return MARIA_MODES.find((mode) => mode.name === name) ?? MARIA_MODES[0];
}

/** 320A and 320C read one data bit a pixel, so they cannot carry depth-2 art. */
export const canTakeDepth = (mode: MariaModeName, depth: number) => depth === 1 || (mode !== '320A' && mode !== '320C');

/** The mode a sprite gets: a missing or invalid name, or one that cannot take the depth, is 160A. */
export function resolveMode(name: unknown, depth: number): MariaModeName {
  return isModeName(name) && canTakeDepth(name, depth) ? name : '160A';
}

export interface SpriteGeometry {
  /** Art pixels across and down. */
  artWidth: number;
  artHeight: number;
  /** MARIA bytes a scanline: the object header's width field. */
  bytesPerRow: number;
  /** Screen pixels (320 a line) across, and scanlines down. */
  screenWidth: number;
  screenHeight: number;
  frameBytes: number;
  /** Screen pixels per art pixel: 2 in the 160 modes, 1 in the 320 modes. */
  aspect: number;
}

export function spriteGeometry(cellCols: number, cellRows: number, modeName: MariaModeName): SpriteGeometry {
  const mode = mariaMode(modeName);
  const artWidth = 8 * cellCols;
  const artHeight = 8 * cellRows;
  const bytesPerRow = Math.max(1, Math.ceil(artWidth / mode.artPixelsPerByte));
  return {
    artWidth,
    artHeight,
    bytesPerRow,
    screenWidth: Math.max(1, Math.round(bytesPerRow * mode.screenPixelsPerByte)),
    screenHeight: artHeight,
    frameBytes: bytesPerRow * artHeight,
    aspect: mode.screenPixelsPerArtPixel,
  };
}
