// The charset asset (`.c64charset.json`, `.atari8tiles.json`) and the raw C64 character
// dump (`.64c`). Both sides hold 256 glyphs; the Atari side is always one bit per pixel.
import { isC64ColourIndex } from '../../common/c64-palette';
import { readJsonOf } from '../../common/guarded-json';
import { DEFAULT_C64_SCREEN_PALETTE, type C64ScreenPalette } from '../../common/c64-character-colours';
import { GLYPH_ROWS, blankGlyph, glyphColumns, unpackGlyph, type CharsetMode, type Glyph } from './glyph-bytes';

export type CharsetVariant = 'c64' | 'atari8';

export const C64_CHARSET_FORMAT = 'glimbystudio-c64-charset';
export const ATARI_TILES_FORMAT = 'glimbystudio-atari8-tiles';
export const ATARI_CHARSET_FORMAT = 'glimbystudio-atari8-charset';
const FORMATS = [C64_CHARSET_FORMAT, ATARI_TILES_FORMAT, ATARI_CHARSET_FORMAT];

export const GLYPH_COUNT = 256;

export interface CharsetAsset {
  format: string;
  version: 1;
  target: CharsetVariant;
  mode: CharsetMode;
  palette?: C64ScreenPalette;
  glyphs: Glyph[];
}

export const INVALID_CHARSET_FILE = 'Invalid charset project file.';

export function formatOfVariant(variant: CharsetVariant): string {
  return variant === 'atari8' ? ATARI_TILES_FORMAT : C64_CHARSET_FORMAT;
}

/** The side an asset belongs to: Atari by its target or by either Atari format name. */
export function charsetVariant(asset: { target?: unknown; format?: unknown }): CharsetVariant {
  return asset.target === 'atari8' || asset.format === ATARI_TILES_FORMAT || asset.format === ATARI_CHARSET_FORMAT ? 'atari8' : 'c64';
}

/** A new asset as the create flow writes it: 256 blank standard glyphs, no palette field. */
export function newCharsetAsset(variant: CharsetVariant): CharsetAsset {
  return {
    format: formatOfVariant(variant),
    version: 1,
    target: variant,
    mode: 'standard',
    glyphs: Array.from({ length: GLYPH_COUNT }, () => blankGlyph('standard')),
  };
}

/** The file text as the workshop writes it: Atari assets always standard, the palette always present. */
export function serialiseCharset(asset: { target: CharsetVariant; mode: CharsetMode; palette?: C64ScreenPalette; glyphs: Glyph[] }): string {
  const atari = asset.target === 'atari8';
  const ordered = {
    format: formatOfVariant(asset.target),
    version: 1,
    target: asset.target,
    mode: atari ? 'standard' : asset.mode,
    palette: asset.palette,
    glyphs: asset.glyphs,
  };
  return `${JSON.stringify(ordered, null, 2)}\n`;
}

function isPalette(value: unknown): value is C64ScreenPalette {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const record = value as Record<string, unknown>;
  return ['background', 'color1', 'color2', 'cell'].every((key) => isC64ColourIndex(record[key]));
}

function isGlyphList(value: unknown, mode: CharsetMode): value is Glyph[] {
  const columns = glyphColumns(mode);
  const max = mode === 'multicolor' ? 3 : 1;
  return (
    Array.isArray(value) &&
    value.length === GLYPH_COUNT &&
    value.every(
      (glyph) =>
        Array.isArray(glyph) &&
        glyph.length === GLYPH_ROWS &&
        glyph.every(
          (row) =>
            Array.isArray(row) &&
            row.length === columns &&
            row.every((pixel) => typeof pixel === 'number' && Number.isInteger(pixel) && pixel >= 0 && pixel <= max),
        ),
    )
  );
}

export type CharsetReadResult = { ok: true; asset: CharsetAsset & { palette: C64ScreenPalette } } | { ok: false; error: string };

export function readCharsetProject(text: string): CharsetReadResult {
  // The file, its glyphs, a glyph's rows and a row's pixels.
  const read = readJsonOf(text, { name: 'charset project', invalid: INVALID_CHARSET_FILE, maxDepth: 4 });
  if (!read.ok) return read;
  const parsed = read.value;
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { ok: false, error: INVALID_CHARSET_FILE };
  const record = parsed as Record<string, unknown>;
  const variant = charsetVariant(record);
  const mode = record.mode ?? 'standard';
  const valid =
    FORMATS.includes(record.format as string) &&
    record.version === 1 &&
    (record.target === undefined || record.target === 'c64' || record.target === 'atari8') &&
    (mode === 'standard' || (mode === 'multicolor' && variant === 'c64')) &&
    (record.palette === undefined || isPalette(record.palette)) &&
    isGlyphList(record.glyphs, mode as CharsetMode);
  if (!valid) return { ok: false, error: INVALID_CHARSET_FILE };
  return {
    ok: true,
    asset: {
      format: formatOfVariant(variant),
      version: 1,
      target: variant,
      mode: mode as CharsetMode,
      palette: { ...((record.palette as C64ScreenPalette | undefined) ?? DEFAULT_C64_SCREEN_PALETTE) },
      glyphs: record.glyphs as Glyph[],
    },
  };
}

export interface C64Dump {
  asset: CharsetAsset & { palette: C64ScreenPalette };
  glyphCount: number;
  loadAddress: number;
}

export const DUMP_TOO_SHORT = 'C64 charset files must contain a two-byte load address and at least one glyph.';
export const DUMP_RAGGED = 'C64 charset data must contain exactly 8 bytes per glyph.';
export const DUMP_TOO_LONG = 'C64 charset files cannot contain more than 256 glyphs.';

/** A `.64c` dump: a little-endian load address, then 8 bytes per glyph from glyph 0 up. */
export function readC64Dump(bytes: Uint8Array, mode: CharsetMode = 'standard'): { ok: true; dump: C64Dump } | { ok: false; error: string } {
  if (bytes.length < 10) return { ok: false, error: DUMP_TOO_SHORT };
  if ((bytes.length - 2) % 8 !== 0) return { ok: false, error: DUMP_RAGGED };
  const glyphCount = (bytes.length - 2) / 8;
  if (glyphCount > GLYPH_COUNT) return { ok: false, error: DUMP_TOO_LONG };
  const glyphs = Array.from({ length: GLYPH_COUNT }, (_, index) =>
    index < glyphCount ? unpackGlyph(Array.from(bytes.subarray(2 + 8 * index, 10 + 8 * index)), mode) : blankGlyph(mode),
  );
  return {
    ok: true,
    dump: {
      asset: { format: C64_CHARSET_FORMAT, version: 1, target: 'c64', mode, palette: { ...DEFAULT_C64_SCREEN_PALETTE }, glyphs },
      glyphCount,
      loadAddress: bytes[0] | (bytes[1] << 8),
    },
  };
}
