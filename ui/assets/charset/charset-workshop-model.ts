// The charset workshop's editing state and actions, as pure functions. Every change of
// glyphs, mode or palette goes through the view's one entry point, which records an undo
// step first.
import { DEFAULT_C64_SCREEN_PALETTE, type C64ScreenPalette } from '../../common/c64-character-colours';
import { floodFill4 } from '../../common/flood-fill';
import { paintCells, type Cell } from '../../common/strokes';
import { GLYPH_COUNT, charsetVariant, newCharsetAsset, type CharsetAsset, type CharsetVariant } from './charset-format';
import { BYTE_DATA_ERROR, blankGlyph, glyphByteText, parseGlyphByteText, unpackGlyph, type CharsetMode, type Glyph } from './glyph-bytes';

export type GlyphTool = 'draw' | 'erase' | 'fill';

export interface CharsetDrawing {
  mode: CharsetMode;
  palette: C64ScreenPalette;
  glyphs: Glyph[];
}

export interface CharsetWorkshopState extends CharsetDrawing {
  /** The side set by the workshop's own Open, which wins until the next load. */
  override: CharsetVariant | null;
  selected: number;
  copyTarget: number;
  tool: GlyphTool;
  pen: number;
  activity: string;
  status: string;
}

export function glyphHex(index: number): string {
  return index.toString(16).toUpperCase().padStart(2, '0');
}

/**
 * The side in force: the workshop's own Open first (its glyphs are on screen), then the
 * loaded asset's, then the workshop target's, else C64.
 */
export function variantInForce(override: CharsetVariant | null, loaded: CharsetAsset | null, target: CharsetVariant | undefined): CharsetVariant {
  return override ?? (loaded ? charsetVariant(loaded) : (target ?? 'c64'));
}

function loadedActivity(asset: CharsetAsset | null, variant: CharsetVariant, mode: CharsetMode): string {
  if (asset === null) return variant === 'atari8' ? 'Blank tile set' : 'Blank character set';
  if (variant === 'atari8') return 'Loaded tile set';
  return mode === 'multicolor' ? 'Loaded multicolour charset' : 'Loaded standard charset';
}

/** The state after a load (or a blank set of the target's side for null). */
export function loadedCharsetState(asset: CharsetAsset | null, target: CharsetVariant | undefined): CharsetWorkshopState {
  const variant = variantInForce(null, asset, target);
  const source = asset ?? newCharsetAsset(variant);
  const mode = variant === 'atari8' ? 'standard' : source.mode;
  const firstLit = source.glyphs.findIndex((glyph) => glyph.some((row) => row.some((value) => value !== 0)));
  return {
    override: null,
    mode,
    palette: { ...(source.palette ?? DEFAULT_C64_SCREEN_PALETTE) },
    glyphs: source.glyphs,
    selected: Math.max(0, firstLit),
    copyTarget: 1,
    tool: 'draw',
    pen: 1,
    activity: loadedActivity(asset, variant, mode),
    status: asset ? 'Loaded from project' : '',
  };
}

export function drawingOf(state: CharsetWorkshopState): CharsetDrawing {
  return { mode: state.mode, palette: state.palette, glyphs: state.glyphs };
}

export function restoreDrawing(state: CharsetWorkshopState, drawing: CharsetDrawing): CharsetWorkshopState {
  return { ...state, ...drawing, pen: Math.min(state.pen, drawing.mode === 'multicolor' ? 3 : 1) };
}

function editing(state: CharsetWorkshopState, glyph: Glyph, activity = `Editing glyph ${glyphHex(state.selected)}`): CharsetWorkshopState {
  return { ...state, glyphs: state.glyphs.map((existing, index) => (index === state.selected ? glyph : existing)), activity };
}

export function paintGlyph(state: CharsetWorkshopState, cells: readonly Cell[]): CharsetWorkshopState {
  const glyph = state.glyphs[state.selected];
  const painted = paintCells(glyph, cells, state.tool === 'erase' ? 0 : state.pen);
  return painted === glyph ? state : editing(state, painted as Glyph);
}

export function fillGlyph(state: CharsetWorkshopState, cell: Cell): CharsetWorkshopState {
  const glyph = state.glyphs[state.selected];
  const filled = floodFill4(glyph, cell.x, cell.y, state.pen);
  return filled === glyph ? state : editing(state, filled as Glyph);
}

export function clearGlyph(state: CharsetWorkshopState): CharsetWorkshopState {
  return editing(state, blankGlyph(state.mode), `Cleared glyph ${glyphHex(state.selected)}`);
}

export function invertGlyph(state: CharsetWorkshopState): CharsetWorkshopState {
  return editing(state, state.glyphs[state.selected].map((row) => row.map((value) => (value === 0 ? state.pen : 0))));
}

export function copyGlyph(state: CharsetWorkshopState): CharsetWorkshopState {
  const { selected, copyTarget } = state;
  if (selected === copyTarget) return state;
  return {
    ...state,
    glyphs: state.glyphs.map((glyph, index) => (index === copyTarget ? state.glyphs[selected].map((row) => row.slice()) : glyph)),
    activity: `Copied glyph ${glyphHex(selected)} to glyph ${glyphHex(copyTarget)}`,
  };
}

export function convertCharsetMode(state: CharsetWorkshopState, to: CharsetMode): CharsetWorkshopState {
  if (state.mode === to) return state;
  const glyphs = state.glyphs.map((glyph) =>
    glyph.map((row) =>
      to === 'multicolor'
        ? Array.from({ length: 4 }, (_, n) => (row[2 * n] || row[2 * n + 1] ? 1 : 0))
        : Array.from({ length: 8 }, (_, n) => (row[Math.floor(n / 2)] ? 1 : 0)),
    ),
  );
  return {
    ...state,
    mode: to,
    glyphs,
    pen: 1,
    activity:
      to === 'multicolor'
        ? 'Converted to multicolour: each pair of pixels is now one colour cell.'
        : 'Converted to standard: multicolour cells collapsed to one bit.',
  };
}

/** Applies the byte field's text to the selected glyph, or reports why it cannot. */
export function applyByteText(state: CharsetWorkshopState, text: string): CharsetWorkshopState {
  const bytes = parseGlyphByteText(text);
  if (bytes === null) return { ...state, activity: BYTE_DATA_ERROR };
  return editing(state, unpackGlyph(bytes, state.mode), `Updated glyph ${glyphHex(state.selected)} from byte data`);
}

export function selectedByteText(state: CharsetWorkshopState): string {
  return glyphByteText(state.glyphs[state.selected], state.mode);
}

export function litCount(glyph: Glyph): number {
  return glyph.reduce((sum, row) => sum + row.filter((value) => value !== 0).length, 0);
}

/** True when the drawing holds nothing but blank glyphs. */
export function isBlankDrawing(glyphs: readonly Glyph[]): boolean {
  return glyphs.length === GLYPH_COUNT && glyphs.every((glyph) => litCount(glyph) === 0);
}

const DROPPABLE = /\.(c64charset|atari8tiles|atari8charset|charset|tiles)(\.json)?$|\.64c$/i;

/** The first dropped file the workshop can open, or null. */
export function firstCharsetFile<T extends { name: string }>(files: readonly T[]): T | null {
  return files.find((file) => DROPPABLE.test(file.name)) ?? null;
}

export function loadedFileActivity(variant: CharsetVariant, mode: CharsetMode, file: string): string {
  if (variant === 'atari8') return `Loaded tile set from ${file}`;
  return `Loaded ${mode === 'multicolor' ? 'multicolour' : 'standard'} charset from ${file}`;
}
