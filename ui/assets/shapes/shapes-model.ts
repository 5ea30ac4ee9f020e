// The portable shape set: named 8 × 8 one-bit pictures, their JSON file, the editing actions
// and the machine-neutral include. Pure.
import { includeHeaderLine } from '../frame/include-header';
import { stripControlCharacters } from '../../common/generated-text';
import { parseJsonOf } from '../../common/guarded-json';
import { uniqueSymbol } from '../frame/include-symbols';

export type ShapeRole = 'sprites' | 'tiles';

/** Eight rows of eight values, 0 or 1. */
export type Glyph = number[][];

export interface Shape {
  name: string;
  glyph: Glyph;
}

export interface ShapeSet {
  format: 'glimbystudio-portable-shapes';
  version: 1;
  role: ShapeRole;
  shapes: Shape[];
}

export const SHAPES_FORMAT = 'glimbystudio-portable-shapes';
export const SHAPE_SIZE = 8;
const INVALID = 'Invalid portable shapes project file.';

export function blankGlyph(): Glyph {
  return Array.from({ length: SHAPE_SIZE }, () => new Array<number>(SHAPE_SIZE).fill(0));
}

export function newShapeSet(role: ShapeRole): ShapeSet {
  return { format: SHAPES_FORMAT, version: 1, role, shapes: [{ name: role === 'tiles' ? 'TILE' : 'SPRITE', glyph: blankGlyph() }] };
}

/** The role a set created under this file name gets. */
export function roleForFileName(name: string): ShapeRole {
  return /tile/i.test(name) ? 'tiles' : 'sprites';
}

function isGlyph(value: unknown): value is Glyph {
  return (
    Array.isArray(value) &&
    value.length === SHAPE_SIZE &&
    value.every((row) => Array.isArray(row) && row.length === SHAPE_SIZE && row.every((bit) => bit === 0 || bit === 1))
  );
}

/** Reads a shape set strictly; every refusal is an Error whose message is one sentence. */
export function parseShapeSet(text: string): ShapeSet {
  // The set, its shapes, a shape, its glyph and a glyph's row.
  const value = parseJsonOf(text, { name: 'portable shapes project', invalid: INVALID, maxDepth: 5 });
  if (typeof value !== 'object' || value === null || Array.isArray(value)) throw new Error(INVALID);
  const record = value as Record<string, unknown>;
  if (record.format !== SHAPES_FORMAT || record.version !== 1) throw new Error(INVALID);
  if (record.role !== 'sprites' && record.role !== 'tiles') throw new Error(INVALID);
  if (!Array.isArray(record.shapes) || record.shapes.length === 0) throw new Error(INVALID);
  const shapes = record.shapes.map((shape: unknown): Shape => {
    if (typeof shape !== 'object' || shape === null) throw new Error(INVALID);
    const { name, glyph } = shape as Record<string, unknown>;
    if (typeof name !== 'string' || name.trim() === '' || !isGlyph(glyph)) throw new Error(INVALID);
    return { name: name.trim(), glyph: glyph.map((row) => [...row]) };
  });
  return { format: SHAPES_FORMAT, version: 1, role: record.role, shapes };
}

/** The set as saved: format, version, role and shapes, pixels as 0 or 1. */
export function shapeSetForSaving(set: ShapeSet): ShapeSet {
  return { format: SHAPES_FORMAT, version: 1, role: set.role, shapes: normaliseShapeSet(set).shapes };
}

/**
 * The message refusing to save a set with an unnamed shape (the reader refuses blank
 * names, so such a file could never be opened again), or null when every shape is named.
 */
export function unnamedShapeRefusal(set: ShapeSet): string | null {
  const index = set.shapes.findIndex((shape) => shape.name.trim() === '');
  return index < 0 ? null : `Name shape ${index + 1} before saving: a shape set cannot be saved with an empty shape name.`;
}

export function serialiseShapeSet(set: ShapeSet): string {
  return `${JSON.stringify(shapeSetForSaving(set), null, 2)}\n`;
}

/** A loaded set with every pixel made 0 or 1. */
export function normaliseShapeSet(set: ShapeSet): ShapeSet {
  return { ...set, shapes: set.shapes.map((shape) => ({ name: shape.name, glyph: shape.glyph.map((row) => row.map((bit) => (bit ? 1 : 0))) })) };
}

export function displayName(shape: Shape, index: number): string {
  return shape.name.trim() === '' ? `SHAPE_${index + 1}` : shape.name;
}

export function litCount(glyph: Glyph): number {
  return glyph.reduce((sum, row) => sum + row.filter((bit) => bit === 1).length, 0);
}

// ---- Editing actions: each returns a new set -------------------------------------------

function withShape(set: ShapeSet, index: number, change: (shape: Shape) => Shape): ShapeSet {
  return { ...set, shapes: set.shapes.map((shape, at) => (at === index ? change(shape) : shape)) };
}

export function setPixel(set: ShapeSet, index: number, x: number, y: number, bit: 0 | 1): ShapeSet {
  if (set.shapes[index]?.glyph[y]?.[x] === bit) return set;
  return withShape(set, index, (shape) => ({ ...shape, glyph: shape.glyph.map((row, rowAt) => (rowAt === y ? row.map((old, at) => (at === x ? bit : old)) : row)) }));
}

export function addShape(set: ShapeSet): ShapeSet {
  return { ...set, shapes: [...set.shapes, { name: `SHAPE_${set.shapes.length + 1}`, glyph: blankGlyph() }] };
}

/** The set without the shape, and the shape selected after; null when it is the last one. */
export function removeShape(set: ShapeSet, index: number): { set: ShapeSet; selected: number } | null {
  if (set.shapes.length <= 1) return null;
  const shapes = set.shapes.filter((_, at) => at !== index);
  return { set: { ...set, shapes }, selected: Math.max(0, Math.min(index, shapes.length - 1)) };
}

export function clearShape(set: ShapeSet, index: number): ShapeSet {
  return withShape(set, index, (shape) => ({ ...shape, glyph: blankGlyph() }));
}

export function invertShape(set: ShapeSet, index: number): ShapeSet {
  return withShape(set, index, (shape) => ({ ...shape, glyph: shape.glyph.map((row) => row.map((bit) => (bit ? 0 : 1))) }));
}

export function renameShape(set: ShapeSet, index: number, name: string): ShapeSet {
  return withShape(set, index, (shape) => ({ ...shape, name }));
}

// ---- Bytes -----------------------------------------------------------------------------

/** One byte per row, top row first, leftmost pixel in bit 7. */
export function glyphBytes(glyph: Glyph): number[] {
  return glyph.map((row) => row.reduce((byte, bit, at) => byte | ((bit ? 1 : 0) << (7 - at)), 0));
}

export function glyphFromBytes(bytes: readonly number[]): Glyph {
  return Array.from({ length: SHAPE_SIZE }, (_, y) => Array.from({ length: SHAPE_SIZE }, (_, x) => ((bytes[y] ?? 0) >> (7 - x)) & 1));
}

export const BYTE_FIELD_ERROR = 'Enter up to eight byte values, separated by commas or spaces';

/** The byte field's text as eight row bytes, or null when it cannot be read. */
export function parseByteField(text: string): number[] | null {
  const items = text.split(/[\s,]+/).filter((item) => item !== '');
  if (items.length === 0) return null;
  const values: number[] = [];
  for (const item of items) {
    const hex = /^0x/i.test(item) || /[a-f]/i.test(item);
    const digits = hex ? item.replace(/^0x/i, '') : item;
    if (!(hex ? /^[0-9a-f]+$/i : /^[0-9]+$/).test(digits)) return null;
    values.push(parseInt(digits, hex ? 16 : 10) & 255);
  }
  return Array.from({ length: SHAPE_SIZE }, (_, at) => values[at] ?? 0);
}

// ---- Symbols and the include -------------------------------------------------------------

/** Letters and digits only, runs of anything else as "_", upper case; `SHAPES` when nothing is left. */
export function symbolPart(text: string): string {
  const part = text.replace(/[^A-Za-z0-9]+/g, '_').replace(/^_+|_+$/g, '').toUpperCase();
  return part === '' ? 'SHAPES' : part;
}

/** The asset base name: the last path segment without `.shapes` or `.shapes.json`, trimmed; `shapes` when empty. */
export function assetBaseName(fileName: string): string {
  const segment = fileName.split(/[\\/]/).pop() ?? '';
  const base = segment.replace(/\.shapes(\.json)?$/i, '').trim();
  return base === '' ? 'shapes' : base;
}

export function symbolPrefix(baseName: string): string {
  return `SHAPES_${symbolPart(baseName)}`;
}

/** Each shape's symbol; a symbol already taken (by a shape or the set's own constants) gets "_2", "_3" and so on. */
export function shapeSymbols(prefix: string, shapes: readonly Shape[]): string[] {
  const used = new Set([`${prefix}_COUNT`, `${prefix}_BYTES_PER_SHAPE`]);
  return shapes.map((shape) => uniqueSymbol(`${prefix}_${symbolPart(shape.name)}`, used));
}

/** The default include name for a file name: its base name plus `.cbi`. */
export function defaultIncludeName(fileName: string): string {
  return `${assetBaseName(fileName)}.cbi`;
}

/** The base name an export uses: the saved file's, or for an unsaved set the include name's (".cbi" kept). */
export function exportBaseName(loadedFileName: string | null | undefined, includeName: string): string {
  return assetBaseName(loadedFileName ? loadedFileName : includeName);
}

export function shapesIncludeText(set: ShapeSet, baseName: string): string {
  const prefix = symbolPrefix(baseName);
  const symbols = shapeSymbols(prefix, set.shapes);
  const count = set.shapes.length;
  const lines = [
    includeHeaderLine('shapes', baseName, 'portable').replace(/\n$/, ''),
    `' Generated by GlimbyStudio Portable Shapes editor from ${stripControlCharacters(baseName)}.`,
    `' ${count} ${count === 1 ? 'shape' : 'shapes'}, 8x8, one bit per pixel, most significant bit leftmost.`,
    "' Plain CONST arrays with no machine code, so this include compiles on every target.",
    '',
    `CONST ${prefix}_COUNT = ${count}`,
    `CONST ${prefix}_BYTES_PER_SHAPE = 8`,
    '',
  ];
  set.shapes.forEach((shape, index) => {
    lines.push(`' ${stripControlCharacters(shape.name)}`, `CONST ${symbols[index]}[7] AS U8 = %`);
    for (const row of shape.glyph) lines.push(`\t${row.map((bit) => (bit ? 'X' : '.')).join('')}`);
    lines.push('END%', '');
  });
  return `${lines.join('\n').replace(/\n+$/, '')}\n`;
}

/** "{n} shape(s): A, B, C, D, …" with the last two underscore parts of the first four symbols. */
export function exportSummary(symbols: readonly string[]): string {
  const shown = symbols.slice(0, 4).map((symbol) => symbol.split('_').slice(-2).join('_'));
  return `${symbols.length} shape(s): ${shown.join(', ')}${symbols.length > 4 ? ', …' : ''}`;
}
