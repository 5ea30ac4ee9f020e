// The charset include: the packed glyphs of the chosen range and the routine that
// installs them (C64) or hands them to TILE_DEFINE (Atari), with the include's name,
// symbol and range taken from the file names and from the include being replaced.
import { includeHeaderLine } from '../frame/include-header';
import { stripControlCharacters } from '../../common/generated-text';
import { hexByteList } from '../../common/hex-bytes';
import type { C64ScreenPalette } from '../../common/c64-character-colours';
import type { CharsetVariant } from './charset-format';
import { packGlyph, type CharsetMode, type Glyph } from './glyph-bytes';

const CHARSET_ENDING = /\.(c64|atari8)?(charset|tiles)(\.json)?$/i;

function lastSegment(path: string): string {
  return path.split(/[\\/]/).pop() ?? '';
}

function withoutEndings(name: string): string {
  return name.replace(/\.cbi$/i, '').replace(CHARSET_ENDING, '').replace(/\.json$/i, '');
}

/** The include name the export dialog proposes for the workshop's file. */
export function defaultCharsetIncludeName(loadedFileName: string | null): string {
  const base = withoutEndings(lastSegment(loadedFileName ?? ''))
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `${base || 'charset'}.cbi`;
}

/** The symbol stem of an include name, e.g. 2-font.cbi gives C64_CHARSET_SET_2_FONT. */
export function charsetSymbol(includeName: string, variant: CharsetVariant): string {
  const stem = includeName.trim().replace(/\.cbi$/i, '').replace(CHARSET_ENDING, '');
  const base =
    stem.replace(/[^A-Za-z0-9]+/g, '_').replace(/^_+|_+$/g, '').toUpperCase() || (variant === 'atari8' ? 'TILES' : 'CHARSET');
  return `${variant === 'atari8' ? 'ATARI_TILES_' : 'C64_CHARSET_'}${/^[0-9]/.test(base) ? `SET_${base}` : base}`;
}

/** The asset name in the header and comments. */
export function charsetAssetName(loadedFileName: string | null, includeName: string): string {
  const from = (name: string) => withoutEndings(lastSegment(name)).trim();
  return stripControlCharacters((loadedFileName ? from(loadedFileName) : '') || from(includeName) || 'charset');
}

export interface GlyphRange {
  first: number;
  last: number;
}

export function defaultGlyphRange(variant: CharsetVariant): GlyphRange {
  return variant === 'atari8' ? { first: 0, last: 15 } : { first: 64, last: 127 };
}

/** First kept in 0..255 and last in first..255, so a reversed range exports one glyph. */
export function clampGlyphRange(range: GlyphRange): GlyphRange {
  const whole = (value: number) => (Number.isFinite(value) ? Math.trunc(value) : 0);
  const first = Math.min(255, Math.max(0, whole(range.first)));
  return { first, last: Math.min(255, Math.max(first, whole(range.last))) };
}

/** True when a typed name is one of the existing includes. */
export function sameIncludeName(a: string, b: string): boolean {
  const key = (name: string) => name.trim().toLowerCase().replace(/\.cbi$/, '');
  return key(a) === key(b);
}

/** The range an existing include installs, or null when it names none. */
export function rangeOfInclude(text: string): GlyphRange | null {
  const install = /CHARSET_INSTALL_RANGE\s+(\d+)\s*,\s*(\d+)/.exec(text);
  let range: GlyphRange | null = null;
  if (install) range = { first: Number(install[1]), last: Number(install[1]) + Number(install[2]) - 1 };
  else {
    const glyphs = /glyphs\s+(\d+)\.\.(\d+)/i.exec(text);
    if (glyphs) range = { first: Number(glyphs[1]), last: Number(glyphs[2]) };
  }
  if (range === null) return null;
  const clamp = (value: number) => Math.min(255, Math.max(0, value));
  const clamped = { first: clamp(range.first), last: clamp(range.last) };
  return clamped.last >= clamped.first ? clamped : null;
}

export function adoptedRangeNote(name: string): string {
  return `Range taken from ${name}, the include this export replaces. Change the numbers to install the glyphs somewhere else.`;
}

/** The packed bytes as a U8 array, 16 a line, followed by an empty line. */
function packedDataLines(symbol: string, bytes: readonly number[]): string[] {
  const groups: string[] = [];
  for (let at = 0; at < bytes.length; at += 16) groups.push(hexByteList(bytes.slice(at, at + 16)));
  const lines = groups.map((group, index) => `${index === 0 ? '' : '\t'}${group}${index < groups.length - 1 ? ',' : ''}`);
  lines[0] = `CONST ${symbol}(${bytes.length - 1}) AS U8 = ${lines[0]}`;
  return [...lines, ''];
}

export interface CharsetIncludeInput {
  variant: CharsetVariant;
  mode: CharsetMode;
  palette: C64ScreenPalette;
  glyphs: readonly Glyph[];
  range: GlyphRange;
  includeName: string;
  loadedFileName: string | null;
}

export function buildCharsetInclude(input: CharsetIncludeInput): string {
  const { first, last } = clampGlyphRange(input.range);
  const count = last - first + 1;
  const mode = input.variant === 'atari8' ? 'standard' : input.mode;
  const bytes = input.glyphs.slice(first, last + 1).flatMap((glyph) => packGlyph(glyph, mode));
  const symbol = charsetSymbol(input.includeName, input.variant);
  const name = charsetAssetName(input.loadedFileName, input.includeName);
  const header = includeHeaderLine('charset', name, input.variant).replace(/\n$/, '');
  if (input.variant === 'atari8') {
    return [
      header,
      `' Atari 8-bit tile glyphs generated by GlimbyStudio Charset/Tile Editor from ${name}.`,
      `' ${count} ${count === 1 ? 'glyph' : 'glyphs'}, 8 bytes each: one bit per pixel, most significant bit leftmost.`,
      `' Source glyphs ${first}..${last}.`,
      "'",
      "' Glyph order IS tile-ID order: glyph 0 is FIRST_TILE, glyph 1 is FIRST_TILE + 1,",
      "' and so on. Colours are not in this file - set them with TILE_COLOR in the game,",
      "' because on the Atari a tile's colour comes from the display, not the glyph bytes.",
      '',
      `CONST ${symbol}_COUNT = ${count}`,
      `CONST ${symbol}_BYTES_PER_GLYPH = 8`,
      ...packedDataLines(symbol, bytes),
      '',
      "' Wire each glyph to a tile ID. Call this after TILE_BEGIN.",
      `PROC ${symbol}_DEFINE_TILES(FIRST_TILE AS U8)`,
      ...Array.from({ length: count }, (_, k) =>
        k === 0 ? `\tTILE_DEFINE FIRST_TILE, ADDR ${symbol}` : `\tTILE_DEFINE FIRST_TILE + ${k}, ADDR ${symbol} + ${8 * k}`,
      ),
      'ENDPROC',
      '',
    ].join('\n');
  }
  const multicolour = mode === 'multicolor';
  const lines = [
    header,
    `' Generated by GlimbyStudio Charset Editor from ${name}.`,
    `' ${multicolour ? 'Multicolour' : 'Standard'} character set, glyphs ${first}..${last}.`,
  ];
  if (multicolour) {
    lines.push(
      "' Multicolour mode: each byte holds four fat pixels of two bits each.",
      "' 00 reads the background register, 01 and 10 read background colours 1",
      "' and 2, and 11 reads the cell's colour RAM value. Set those registers in",
      "' the game; this file only carries the patterns.",
    );
  }
  lines.push(
    '',
    ...packedDataLines(symbol, bytes),
    `PROC ${symbol}_INSTALL_CHARSET`,
    '\tCHARSET_COPY_DEFAULT',
    `\tCHARSET_INSTALL_RANGE ${first}, ${count}, ADDR ${symbol}`,
    'ENDPROC',
    '',
  );
  if (multicolour) {
    const { background, color1, color2, cell } = input.palette;
    lines.push(
      "' The colours these glyph values resolve to, as recorded in the project.",
      "' The editors preview with these, so what you draw is what the game shows.",
      `CONST ${symbol}_COLOR_BACKGROUND AS U8 = ${background}`,
      `CONST ${symbol}_COLOR_1 AS U8 = ${color1}`,
      `CONST ${symbol}_COLOR_2 AS U8 = ${color2}`,
      `CONST ${symbol}_COLOR_CELL AS U8 = ${cell}`,
      '',
      `PROC ${symbol}_SET_PALETTE`,
      `\tPOKE $D021, ${symbol}_COLOR_BACKGROUND`,
      `\tPOKE $D022, ${symbol}_COLOR_1`,
      `\tPOKE $D023, ${symbol}_COLOR_2`,
      'ENDPROC',
      '',
      "' Fill colour RAM with the cell colour. A character-scrolled display swaps two",
      "' screen pages that SHARE one colour RAM, so the cell colour is written once",
      "' for the whole screen rather than per cell - a per-cell colour would be left",
      "' behind every time the page shifted.",
      `PROC ${symbol}_FILL_CELL_COLOR`,
      '\tI AS U16',
      '\tFOR I = 0 TO 999',
      `\t\tPOKE U16($D800 + I), ${symbol}_COLOR_CELL`,
      '\tNEXT I',
      'ENDPROC',
      '',
    );
  }
  return lines.join('\n');
}
