import { describe, expect, it } from 'vitest';
import {
  BYTE_FIELD_ERROR,
  addShape,
  assetBaseName,
  exportBaseName,
  exportSummary,
  glyphBytes,
  glyphFromBytes,
  invertShape,
  newShapeSet,
  parseByteField,
  parseShapeSet,
  removeShape,
  roleForFileName,
  serialiseShapeSet,
  shapeSymbols,
  shapesIncludeText,
  symbolPrefix,
  unnamedShapeRefusal,
  type ShapeSet,
} from './shapes-model';

const ship = glyphFromBytes([0x18, 0x3c, 0x7e, 0xff, 0xff, 0x24, 0x42, 0x81]);

function set(...names: string[]): ShapeSet {
  return { ...newShapeSet('sprites'), shapes: names.map((name) => ({ name, glyph: ship })) };
}

describe('shape set file', () => {
  it('round-trips through its JSON, two-space indented with one final line feed', () => {
    const text = serialiseShapeSet(set('SHIP A'));
    expect(text.endsWith('}\n')).toBe(true);
    expect(text).toContain('\n  "format": "glimbystudio-portable-shapes",\n  "version": 1,\n  "role": "sprites",');
    expect(parseShapeSet(text)).toEqual(set('SHIP A'));
  });

  it('trims names on reading', () => {
    expect(parseShapeSet(serialiseShapeSet(set('  BOAT  '))).shapes[0].name).toBe('BOAT');
  });

  const valid = JSON.parse(serialiseShapeSet(set('A')));
  it.each([
    ['another format', { ...valid, format: 'glimbystudio-c64-sprite' }],
    ['another version', { ...valid, version: 2 }],
    ['an unknown role', { ...valid, role: 'music' }],
    ['no shapes', { ...valid, shapes: [] }],
    ['a blank name', { ...valid, shapes: [{ name: '  ', glyph: valid.shapes[0].glyph }] }],
    ['a pixel of 2', { ...valid, shapes: [{ name: 'A', glyph: [[2, 0, 0, 0, 0, 0, 0, 0], ...valid.shapes[0].glyph.slice(1)] }] }],
    ['seven rows', { ...valid, shapes: [{ name: 'A', glyph: valid.shapes[0].glyph.slice(1) }] }],
    ['a string pixel', { ...valid, shapes: [{ name: 'A', glyph: valid.shapes[0].glyph.map((row: number[]) => row.map(String)) }] }],
    ['an array', [valid.format]],
  ])('refuses %s', (_case, value) => {
    expect(() => parseShapeSet(JSON.stringify(value))).toThrow('Invalid portable shapes project file.');
  });

  it('refuses text that is not JSON with its own sentence', () => {
    expect(() => parseShapeSet('not json')).toThrow(/^Invalid portable shapes project file\.$/);
  });

  it('refuses to save a shape whose name was emptied, naming which one', () => {
    expect(unnamedShapeRefusal(set('A', ' '))).toBe('Name shape 2 before saving: a shape set cannot be saved with an empty shape name.');
    expect(unnamedShapeRefusal(set('A', 'B'))).toBeNull();
  });

  it.each([
    ['Level Tiles.shapes.json', 'tiles'],
    ['TILESET', 'tiles'],
    ['ships', 'sprites'],
  ])('a set created as %s is for %s', (name, role) => {
    expect(roleForFileName(name)).toBe(role);
  });
});

describe('shape editing', () => {
  it('adds blank shapes named after the count and keeps a selection after removal', () => {
    const three = addShape(addShape(newShapeSet('tiles')));
    expect(three.shapes.map((shape) => shape.name)).toEqual(['TILE', 'SHAPE_2', 'SHAPE_3']);
    expect(removeShape(three, 2)?.selected).toBe(1);
    expect(removeShape(three, 0)?.selected).toBe(0);
    expect(removeShape(newShapeSet('tiles'), 0)).toBeNull();
  });

  it('inverts every pixel', () => {
    expect(glyphBytes(invertShape(set('A'), 0).shapes[0].glyph)).toEqual([0xe7, 0xc3, 0x81, 0, 0, 0xdb, 0xbd, 0x7e]);
  });
});

describe('byte field', () => {
  it('reads decimal and hexadecimal items, missing rows empty', () => {
    const bytes = parseByteField('255, 0x81 1f');
    expect(bytes).toEqual([255, 0x81, 0x1f, 0, 0, 0, 0, 0]);
    const rows = glyphFromBytes(bytes!);
    expect(rows[0]).toEqual([1, 1, 1, 1, 1, 1, 1, 1]);
    expect(rows[1]).toEqual([1, 0, 0, 0, 0, 0, 0, 1]);
    expect(rows[2]).toEqual([0, 0, 0, 1, 1, 1, 1, 1]);
  });

  it('keeps the first eight values, each cut to a byte', () => {
    expect(parseByteField('256 1 2 3 4 5 6 7 8')).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
  });

  it.each(['', ' , ', '$10', '0xZZ', '12.5', '-1'])('refuses %j', (text) => {
    expect(parseByteField(text)).toBeNull();
  });

  it('has the message the workshop shows', () => {
    expect(BYTE_FIELD_ERROR).toBe('Enter up to eight byte values, separated by commas or spaces');
  });
});

describe('symbols', () => {
  it('numbers repeated symbols from the second on', () => {
    const prefix = symbolPrefix(assetBaseName('shapes/art.shapes.json'));
    expect(shapeSymbols(prefix, set('SHIP A', 'SHIP-A', 'ship a', '').shapes)).toEqual([
      'SHAPES_ART_SHIP_A',
      'SHAPES_ART_SHIP_A_2',
      'SHAPES_ART_SHIP_A_3',
      'SHAPES_ART_SHAPES',
    ]);
  });

  it.each([
    [null, 'level-art.cbi', 'SHAPES_LEVEL_ART_CBI'],
    ['art.shapes.json', 'other.cbi', 'SHAPES_ART'],
    ['/p/shapes/  .shapes', 'x.cbi', 'SHAPES_SHAPES'],
    ['Space Ships.shapes', 'x.cbi', 'SHAPES_SPACE_SHIPS'],
  ])('file %j exported as %j has the prefix %s', (fileName, includeName, prefix) => {
    expect(symbolPrefix(exportBaseName(fileName, includeName))).toBe(prefix);
  });

  it('summarises the first four symbols', () => {
    const symbols = shapeSymbols('SHAPES_ART', set('SHIP A', 'B', 'C', 'D', 'E').shapes);
    expect(exportSummary(symbols)).toBe('5 shape(s): SHIP_A, ART_B, ART_C, ART_D, …');
    expect(exportSummary(symbols.slice(0, 1))).toBe('1 shape(s): SHIP_A');
  });
});

describe('shapes include', () => {
  it('writes the header, the counts and one CONST array per shape', () => {
    const text = shapesIncludeText({ ...set('SHIP A', 'SHIP-A'), shapes: [{ name: 'SHIP A', glyph: ship }, { name: 'SHIP-A', glyph: glyphFromBytes([1]) }] }, 'art');
    expect(text).toBe(
      [
        "' @glimby-asset kind=shapes name=art target=portable",
        "' Generated by GlimbyStudio Portable Shapes editor from art.",
        "' 2 shapes, 8x8, one bit per pixel, most significant bit leftmost.",
        "' Plain CONST arrays with no machine code, so this include compiles on every target.",
        '',
        'CONST SHAPES_ART_COUNT = 2',
        'CONST SHAPES_ART_BYTES_PER_SHAPE = 8',
        '',
        "' SHIP A",
        'CONST SHAPES_ART_SHIP_A[7] AS U8 = %',
        '\t...XX...',
        '\t..XXXX..',
        '\t.XXXXXX.',
        '\tXXXXXXXX',
        '\tXXXXXXXX',
        '\t..X..X..',
        '\t.X....X.',
        '\tX......X',
        'END%',
        '',
        "' SHIP-A",
        'CONST SHAPES_ART_SHIP_A_2[7] AS U8 = %',
        '\t.......X',
        ...new Array(7).fill('\t........'),
        'END%',
        '',
      ].join('\n'),
    );
  });

  it('keeps names with line breaks on their comment line', () => {
    const text = shapesIncludeText(set('A\nPRINT 1'), 'my art\r\nPOKE 1,1');
    expect(text.split('\n').slice(0, 2)).toEqual([
      "' @glimby-asset kind=shapes name=\"my artPOKE 1,1\" target=portable",
      "' Generated by GlimbyStudio Portable Shapes editor from my artPOKE 1,1.",
    ]);
    expect(text).toContain("\n' APRINT 1\n");
    expect(text).toContain("' 1 shape, 8x8");
  });
});
