// What the charset workshop shows for each side, and the display colours of its glyphs.
// Multicolour previews follow the machine: a `11` pair shows colour RAM AND 7, and a cell
// colour below 8 shows the glyph as hi-res (see common/c64-character-colours.ts).
import { c64Colour } from '../../common/c64-palette';
import { multicolourGlyphPixels, multicolourValueColour, type C64ScreenPalette } from '../../common/c64-character-colours';
import type { CharsetVariant } from './charset-format';
import type { CharsetMode, Glyph } from './glyph-bytes';

export const NOTHING = '#15171d';
export const ATARI_AMBER = '#e8a33d';

export interface CharsetTexts {
  region: string;
  heading: string;
  unsaved: string;
  description: string;
  newLabel: string;
  openLabel: string;
  importLabel: string;
  saveLabel: string;
  exportLabel: string;
  newText: string;
  newField: string;
  newDefault: string;
  createLabel: string;
  badName: string;
  defaultSaveName: string;
  downloaded: string;
  folder: string;
  dropHint: string;
  dropTitle: string;
  dropDetail: string;
  thing: string;
  loadFailure: string;
}

export const CHARSET_TEXTS: Record<CharsetVariant, CharsetTexts> = {
  c64: {
    region: 'C64 Charset Editor',
    heading: 'Charset Editor',
    unsaved: 'Unsaved charset',
    description: 'Design 256 character glyphs for the computer’s character memory.',
    newLabel: 'New Charset',
    openLabel: 'Open charset',
    importLabel: 'Import charset file',
    saveLabel: 'Save charset',
    exportLabel: 'Export charset include',
    newText: 'Create and save a blank charset in the current project.',
    newField: 'Charset name',
    newDefault: 'charset.c64charset.json',
    createLabel: 'Create Charset',
    badName: 'Enter a charset name without folder separators.',
    defaultSaveName: 'c64-charset.c64charset.json',
    downloaded: 'Charset project downloaded',
    folder: 'charsets/',
    dropHint: 'Drop a .c64charset.json project or a .64c character dump to import it.',
    dropTitle: 'Drop to import a charset',
    dropDetail: '.c64charset.json project · .64c character dump',
    thing: 'this charset',
    loadFailure: 'Could not load charset: ',
  },
  atari8: {
    region: 'Atari Tile Editor',
    heading: 'Tile Editor',
    unsaved: 'Unsaved tiles',
    description: 'Draw the 8 × 8 glyphs a program hands to TILE_DEFINE, one bit per pixel.',
    newLabel: 'New Tile Set',
    openLabel: 'Open tile set',
    importLabel: 'Import tile set',
    saveLabel: 'Save tile set',
    exportLabel: 'Export tile include',
    newText: 'Create and save a blank tile set in the current project.',
    newField: 'Tile set name',
    newDefault: 'tiles.atari8tiles.json',
    createLabel: 'Create Tile Set',
    badName: 'Enter a tile set name without folder separators.',
    defaultSaveName: 'tiles.atari8tiles.json',
    downloaded: 'Tile project downloaded',
    folder: 'tiles/',
    dropHint: 'Drop a .atari8tiles.json project or a .64c glyph dump to import it.',
    dropTitle: 'Drop to import tile glyphs',
    dropDetail: '.atari8tiles.json project · .64c glyph dump',
    thing: 'this tile set',
    loadFailure: 'Could not load tile set: ',
  },
};

/** Colours of the drawing grid's values: index = value. */
export function gridColours(variant: CharsetVariant, mode: CharsetMode, palette: C64ScreenPalette): string[] {
  if (variant === 'atari8') return [NOTHING, ATARI_AMBER];
  if (mode === 'standard') return [NOTHING, c64Colour(palette.color1).rgb];
  return [0, 1, 2, 3].map((value) => {
    const colour = multicolourValueColour(value, palette);
    return colour === null ? NOTHING : c64Colour(colour).rgb;
  });
}

/**
 * A glyph as the machine shows it, 8 × 8 display pixels of colour indexes into
 * `displayColours`: 0 is nothing, 1 + n is C64 colour n, 17 is Atari amber.
 */
export function glyphDisplayPixels(glyph: Glyph, variant: CharsetVariant, mode: CharsetMode, palette: C64ScreenPalette): number[] {
  if (variant === 'atari8') return glyph.flat().map((value) => (value ? 17 : 0));
  if (mode === 'standard') return glyph.flat().map((value) => (value ? 1 + (palette.color1 & 15) : 0));
  return multicolourGlyphPixels(glyph, palette)
    .flat()
    .map((colour) => (colour === null ? 0 : 1 + colour));
}

export const DISPLAY_COLOURS: readonly string[] = [NOTHING, ...Array.from({ length: 16 }, (_, index) => c64Colour(index).rgb), ATARI_AMBER];

/** The warning shown while colour RAM below 8 keeps multicolour off for the cell. */
export function cellColourWarning(palette: C64ScreenPalette): string | null {
  if (palette.cell >= 8) return null;
  return `Colour RAM holds ${palette.cell}. The VIC only shows the cell colour when colour RAM is 8..15; below that the cell renders as two-colour hi-res.`;
}
