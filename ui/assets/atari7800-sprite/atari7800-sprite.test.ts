import { describe, expect, it } from 'vitest';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import { createdSprite, newApiSprite, readAtari7800Sprite, serialiseAtari7800Sprite, type Atari7800Sprite } from './atari7800-sprite-format';
import { buildAtari7800SpriteInclude, includeSymbol } from './atari7800-sprite-include';
import { resolveMode, spriteGeometry, type MariaModeName } from './maria-modes';
import { apiFrameBytes, kernelRowBytes, shownFrame } from './maria-packing';

const kernel = (mode: MariaModeName, depth: 1 | 2, palette = 0, cellCols = 1, cellRows = 1): Atari7800Sprite => ({
  ...createdSprite({ output: 'kernel', cellCols, cellRows, mode }),
  mode,
  depth,
  palette,
});

describe('MARIA geometry', () => {
  it.each([
    // mode, cols × rows, art, bytes a row, screen width, frame bytes, aspect
    ['160B', 2, 2, [16, 16], 4, 16, 64, 2],
    ['160A', 2, 2, [16, 16], 2, 16, 32, 2],
    ['320A', 2, 1, [16, 8], 2, 16, 16, 1],
    ['320B', 1, 2, [8, 16], 2, 8, 32, 1],
    ['320D', 8, 2, [64, 16], 8, 64, 128, 1],
  ] as const)('%s %i × %i cells', (mode, cols, rows, [w, h], bytes, screenWidth, frameBytes, aspect) => {
    expect(spriteGeometry(cols, rows, mode)).toEqual({ artWidth: w, artHeight: h, bytesPerRow: bytes, screenWidth, screenHeight: h, frameBytes, aspect });
  });

  it('turns a mode that cannot take the depth, or no mode, into 160A', () => {
    expect([resolveMode('320A', 2), resolveMode('320C', 2), resolveMode('320C', 1), resolveMode('320D', 2), resolveMode('7800', 1), resolveMode(undefined, 2)]).toEqual([
      '160A',
      '160A',
      '320C',
      '320D',
      '160A',
      '160A',
    ]);
  });

  it('creates api and kernel sprites from the New dialog options', () => {
    const api = createdSprite({ output: 'api', cellCols: 4, mode: '320B' });
    expect([api.output, api.cellCols, api.cellRows, api.depth, api.mode, api.frames.length, api.frames[0].length]).toEqual(['api', 1, 1, 1, '160A', 2, 8]);
    const k320a = createdSprite({ output: 'kernel', cellCols: 2, cellRows: 2, mode: '320A' });
    expect([k320a.mode, k320a.depth, k320a.frames[0][0].length]).toEqual(['160A', 2, 16]);
    // Taller grids than a 16-line zone are not created.
    const tall = createdSprite({ output: 'kernel', cellCols: 4, cellRows: 4, mode: '160B' });
    expect([tall.cellCols, tall.cellRows, tall.mode]).toEqual([4, 2, '160B']);
    expect(readAtari7800Sprite(serialiseAtari7800Sprite(tall)).ok).toBe(true);
  });
});

describe('MARIA packing', () => {
  it.each([
    // The pairs of a 160 pixel merge by the larger entry: cells 3, 1, 0, 2.
    ['160A', 2, 0, [3, 0, 1, 1, 0, 0, 2, 0], [0xd2]],
    ['160A', 1, 0, [1, 0, 0, 1, 0, 0, 0, 1], [0xa2]],
    // 160B: colour bits 7-6 and 5-4; the palette's low bits in 3-2 and 1-0 of drawn pixels.
    ['160B', 2, 0, [3, 0, 0, 0, 0, 2, 1, 0], [0xc0, 0x90]],
    ['160B', 2, 5, [3, 0, 0, 0, 0, 2, 1, 0], [0xc4, 0x95]],
    // 320B: pixel n's entry in bits 7-n (high) and 3-n (low).
    ['320B', 2, 0, [3, 1, 2, 0, 0, 0, 0, 1], [0xac, 0x01]],
    // 320C: four pixels in bits 7-4, the palette's low bits beside the pixels they colour.
    ['320C', 1, 2, [1, 0, 0, 1, 0, 0, 0, 0], [0x9a, 0x00]],
    ['320A', 1, 0, [1, 0, 0, 0, 0, 0, 1, 1], [0x83]],
    // 320D: one data bit a pixel, the entry's high bit.
    ['320D', 2, 0, [3, 1, 2, 0, 0, 0, 0, 2], [0xa1]],
  ] as const)('%s depth %i palette %i packs %j', (mode, depth, palette, row, bytes) => {
    expect(kernelRowBytes(row, kernel(mode, depth, palette))).toEqual(bytes);
  });

  it('packs api shapes one byte a row, bit 7 leftmost', () => {
    const frame = Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (x === y || x === 0 ? 1 : 0)));
    expect(apiFrameBytes(frame)).toEqual([0x80, 0xc0, 0xa0, 0x90, 0x88, 0x84, 0x82, 0x81]);
  });

  it('shows what MARIA reads back from the packed bytes', () => {
    const row = (values: number[], width: number) => [[...values, ...Array<number>(width - values.length).fill(0)]];
    const shown = (mode: MariaModeName, depth: 1 | 2, palette: number, values: number[]) => shownFrame(row(values, 8), kernel(mode, depth, palette))[0];
    // A 160A pixel covers two screen pixels; an unwritten word is transparent.
    expect(shown('160A', 2, 3, [1, 3]).slice(0, 4)).toEqual([{ palette: 3, entry: 3 }, { palette: 3, entry: 3 }, null, null]);
    // 160B reaches the selected palette: the header gives bit 2, the data bits 1-0.
    expect(shown('160B', 2, 6, [2, 0]).slice(0, 2)).toEqual([{ palette: 6, entry: 2 }, { palette: 6, entry: 2 }]);
    // 320B reads only palette bit 2, so palette 5 shows as palette 4.
    expect(shown('320B', 2, 5, [3, 1, 2, 0])).toEqual([
      { palette: 4, entry: 3 },
      { palette: 4, entry: 1 },
      { palette: 4, entry: 2 },
      { palette: 4, entry: 0 },
      null, null, null, null,
    ]);
    // 320B writes a pair only when a high bit is set: 1, 1 packs to $0C and MARIA draws
    // nothing, while 1 beside 2 draws both.
    expect(kernelRowBytes([1, 1, 0, 0, 0, 0, 0, 0], kernel('320B', 2, 0))).toEqual([0x0c, 0x00]);
    expect(shown('320B', 2, 0, [1, 1, 0, 0, 1, 2])).toEqual([null, null, null, null, { palette: 0, entry: 1 }, { palette: 0, entry: 2 }, null, null]);
    // 320D takes each entry's low bit from palette bits 1 and 0 in turn.
    expect(shown('320D', 1, 3, [1, 0]).slice(0, 2)).toEqual([{ palette: 0, entry: 3 }, { palette: 0, entry: 1 }]);
    expect(shown('320C', 1, 2, [0, 1])).toEqual([{ palette: 2, entry: 0 }, { palette: 2, entry: 2 }, null, null, null, null, null, null]);
  });
});

const valid = () => JSON.parse(serialiseAtari7800Sprite({ ...kernel('160A', 2, 1), frames: [kernel('160A', 2).frames[0]] }));
const text = (change: Record<string, unknown>) => JSON.stringify({ ...valid(), ...change });

describe('reading Atari 7800 sprites', () => {
  it.each([
    ['not JSON', '{', 'Invalid Atari 7800 sprite project file.'],
    ['a list', '[]', 'Atari 7800 sprite projects must be a JSON object.'],
    ['another format', text({ format: 'x', version: 9 }), 'This file is not a GlimbyStudio Atari 7800 sprite project.'],
    ['version 3', text({ version: 3, output: 'x' }), 'Atari 7800 sprite project version must be 1 or 2, not 3.'],
    ['output', text({ output: 'raw', depth: 3 }), 'Atari 7800 sprite output must be "api" or "kernel", not "raw".'],
    ['depth', text({ depth: '2', mode: 'x' }), 'Atari 7800 sprite depth must be 1 or 2, not "2".'],
    ['mode', text({ mode: '160C', cellCols: 9 }), 'Atari 7800 sprite mode must be one of 160A, 160B, 320A, 320B, 320C, 320D, not "160C".'],
    ['cellCols 9', text({ cellCols: 9 }), 'Atari 7800 sprite cellCols must be a whole number of cells from 1 to 8, not 9.'],
    ['kernel without cellRows', text({ cellRows: undefined }), 'Atari 7800 sprite cellRows must be a whole number of cells from 1 to 8, not missing.'],
    ['api grid', text({ output: 'api', cellCols: 2 }), 'Atari 7800 sprites with output "api" must be 8 x 8 at depth 1; this one is 16 x 8 at depth 2. Use output "kernel" for a cell grid at depth 2.'],
    ['depth 2 in 320A', text({ mode: '320A' }), 'Atari 7800 sprite mode 320A reads one bit per pixel, so it cannot carry depth-2 art. Store depth 1, or choose a two-bit mode (160A, 160B, 320B, 320D).'],
    ['32 lines', text({ cellRows: 4, palette: 9 }), 'Atari 7800 sprite is 32 scanlines tall; a zone may be 1 to 16 lines.'],
    ['palette 8', text({ palette: 8, palettes: [] }), 'Atari 7800 sprite palette must be an index from 0 to 7, not 8.'],
    ['nine palettes', text({ palettes: Array(9).fill([0, 0, 0]) }), 'Atari 7800 sprite palettes must be up to eight rows of three MARIA colour bytes.'],
    ['no frames', text({ frames: [] }), 'Atari 7800 sprite projects must have at least one frame.'],
    ['short frame', text({ frames: [[[0, 0, 0, 0, 0, 0, 0, 0]]] }), 'Atari 7800 sprite frame 1 must be 8 rows tall, not 1.'],
    ['wide row', text({ frames: [[...Array(7).fill(Array(8).fill(0)), Array(9).fill(0)]] }), 'Atari 7800 sprite frame 1 row 8 must be 8 pixels wide, not 9.'],
    ['pixel 4', text({ frames: [[[0, 0, 4, 0, 0, 0, 0, 0], ...Array(7).fill(Array(8).fill(0))]] }), 'Atari 7800 sprite frame 1 pixel (2, 0) is 4; depth 2 allows 0-3.'],
    ['animations object', text({ animations: {} }), 'Atari 7800 sprite animations must be a list of named frame sequences.'],
    ['animation fields', text({ animations: [{ name: 'walk', frames: [0] }] }), 'Atari 7800 sprite animation 1 must be an object with a name, frames and fps.'],
    ['blank animation name', text({ animations: [{ name: ' ', frames: [0], fps: 4 }] }), 'Atari 7800 sprite animation 1 must have a non-empty name.'],
    ['fps 0', text({ animations: [{ name: 'walk', frames: [9], fps: 0 }] }), 'Atari 7800 sprite animation "walk" must have an fps greater than 0, not 0.'],
    ['frame past the sheet', text({ animations: [{ name: 'walk', frames: [0, 1], fps: 8 }] }), 'Atari 7800 sprite animation "walk" refers to frame 1, but the sheet has 1 frame(s) (0-0).'],
  ])('refuses %s with the first broken rule', (_case, file, message) => {
    expect(readAtari7800Sprite(file)).toEqual({ ok: false, error: message });
  });

  it('reads version 1 files with fewer palettes and writes them back as version 2 with eight rows, animations unchanged', () => {
    const animations = [{ name: 'walk', frames: [0, 0], fps: 7.5, loop: true }];
    const read = readAtari7800Sprite(text({ version: 1, palettes: [[1, 2, 3]], animations }));
    if (!read.ok) throw new Error(read.error);
    const written = JSON.parse(serialiseAtari7800Sprite(read.asset));
    expect(Object.keys(written)).toEqual(['format', 'version', 'output', 'cellCols', 'cellRows', 'depth', 'mode', 'frames', 'palette', 'palettes', 'animations']);
    expect(written.version).toBe(2);
    expect(written.palettes).toEqual([[1, 2, 3], ...defaultPaletteTable().slice(1).map((row) => row.slice(1))]);
    expect(written.animations).toEqual(animations);
  });

  it('reads a file with only the required fields as an api sprite', () => {
    const read = readAtari7800Sprite(JSON.stringify({ format: 'glimbystudio-atari7800-sprite', version: 1, frames: [Array(8).fill(Array(8).fill(1))], palette: 3, palettes: [[1, 2, 3]] }));
    expect(read.ok && [read.asset.output, read.asset.cellCols, read.asset.depth, read.asset.mode]).toEqual(['api', 1, 1, '160A']);
  });
});

describe('Atari 7800 sprite include', () => {
  const source = (name: string, project: Atari7800Sprite) => ({ id: name, name, project });

  it('writes one api sprite exactly', () => {
    const sprite = { ...newApiSprite(), palette: 2, frames: [Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (x === y ? 1 : 0)))] };
    expect(buildAtari7800SpriteInclude('hero-sprites.cbi', [source('hero.atari7800sprite.json', sprite)])).toBe(
      [
        "' @glimby-asset kind=sprites name=hero-sprites.cbi target=atari7800",
        "' Atari 7800 MARIA sprite data generated by GlimbyStudio Atari 7800 Sprite Workshop.",
        "' 1 selected 7800 sprite(s). Each frame is 8 bytes: 8 x 8, one bit per pixel, bit 7 leftmost.",
        "'",
        "' A sprite's own colour is not in this file. A shape selects one of the eight",
        "' shared palettes with SPRITE_PALETTE, and the palettes are set once for the screen.",
        "' SPRITE_COLORS_PER_SPRITE is 1, so an 8 x 8 shape reads one colour of the",
        "' palette it selects: entry 2, the middle one. The other two entries are",
        "' carried because they are real palette state - a 160 mode uses them.",
        "'",
        "' Call HERO_SPRITES_SET_PALETTES once before moving any sprite.",
        '',
        "' Sprite palettes: HERO_SPRITES (from hero.atari7800sprite.json)",
        "' Call this once before moving any sprite: the palettes are chip-wide.",
        'CONST HERO_SPRITES_PALETTE_COUNT = 8',
        'CONST HERO_SPRITES_PALETTE_DATA(23) AS U8 =',
        '    $00, $24, $0E, $00, $8E, $0E, $00, $1E, $0E, $00, $CE, $0E, $00, $4E, $0E, $00, $0E, $0E, $00, $34, $0E, $00, $0A, $0E',
        'PROC HERO_SPRITES_SET_PALETTES',
        '\tSPRITE_PALETTE_SET 0, $00, $24, $0E',
        '\tSPRITE_PALETTE_SET 1, $00, $8E, $0E',
        '\tSPRITE_PALETTE_SET 2, $00, $1E, $0E',
        '\tSPRITE_PALETTE_SET 3, $00, $CE, $0E',
        '\tSPRITE_PALETTE_SET 4, $00, $4E, $0E',
        '\tSPRITE_PALETTE_SET 5, $00, $0E, $0E',
        '\tSPRITE_PALETTE_SET 6, $00, $34, $0E',
        '\tSPRITE_PALETTE_SET 7, $00, $0A, $0E',
        'ENDPROC',
        '',
        "' hero.atari7800sprite.json",
        "' SPRITE_DATA_8X8 ID, ADDR {SYM}_DATA + FRAME * 8, then the palette the shape uses.",
        'CONST ATARI7800_SPRITE_HERO_PALETTE = 2',
        'CONST ATARI7800_SPRITE_HERO_FRAME_COUNT = 1',
        'CONST ATARI7800_SPRITE_HERO_DATA(7) AS U8 =',
        '    $80, $40, $20, $10, $08, $04, $02, $01',
        '',
        "' Palettes: HERO_SPRITES_SET_PALETTES",
        'PROC LOAD_ATARI7800_SPRITE_HERO(ID AS U8, FRAME AS U8)',
        '\tSPRITE_DATA_8X8 ID, ADDR ATARI7800_SPRITE_HERO_DATA + FRAME * 8',
        '\tSPRITE_PALETTE ID, ATARI7800_SPRITE_HERO_PALETTE',
        'ENDPROC',
        '',
      ].join('\n'),
    );
  });

  it('groups equal palettes, warns when they differ, and writes kernel rows and animations', () => {
    const a = { ...kernel('160A', 2, 1, 2, 1), frames: [kernel('160A', 2, 1, 2, 1).frames[0].map((row, y) => (y === 0 ? [3, 0, 1, 1, 0, 0, 2, 0, ...Array(8).fill(0)] : row))] };
    const b = { ...kernel('320B', 2, 0), animations: [{ name: 'walk', frames: [1, 0], fps: 8 }, { name: 'walk', frames: [0], fps: 2 }, { name: '!', frames: [1], fps: 1 }] };
    const same = buildAtari7800SpriteInclude('2nd-level-sprites.cbi', [source('a.atari7800sprite.json', a), source('3d.atari7800sprite', b)]);
    expect(same).not.toContain('WARNING');
    expect(same).toContain("' Sprite palettes: INCLUDE_2ND_LEVEL_SPRITES (used by a.atari7800sprite.json and 1 more)");
    expect(same.match(/^PROC \w+$/gm)).toEqual(['PROC INCLUDE_2ND_LEVEL_SPRITES_SET_PALETTES']);
    expect(same).toContain(['CONST ATARI7800_SPRITE_A_DATA(15) AS U8 =', '    $D2, $00,', '    $00, $00,'].join('\n'));
    expect(same).toContain(
      [
        'CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_COUNT = 3',
        'CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_WALK_COUNT = 2',
        'CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_WALK_FPS = 8',
        'CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_WALK(1) AS U8 = 1, 0',
        'CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_WALK_2_COUNT = 1',
      ].join('\n'),
    );
    expect(same).toContain('CONST ATARI7800_SPRITE_SPRITE_3D_ANIM_ANIM(0) AS U8 = 1');
    expect(same).toContain("' 2 selected 7800 sprite(s): 0 base-api 8 x 8 one-bit shape(s) and 2 custom MARIA kernel asset(s).");

    const differ = buildAtari7800SpriteInclude('x.cbi', [source('a', a), source('b', { ...b, palettes: b.palettes.map((row, p) => (p === 7 ? [1, 1, 1] : row)) })]);
    expect(differ).toContain("' WARNING: the selected sprites disagree about the shared palettes.\n' Only one palette loader belongs in a program. Loaders: X_SET_PALETTES, X_2_SET_PALETTES.");
    expect(differ).toContain("' Palettes: X_2_SET_PALETTES\nCONST ATARI7800_SPRITE_B_DATA(31) AS U8 =");
  });

  it.each([
    ['.cbi', 'ATARI7800_SPRITES'],
    ['2nd-level.cbi', 'INCLUDE_2ND_LEVEL'],
    ['my sprites!.CBI', 'MY_SPRITES'],
  ])('names the include %s as %s', (name, symbol) => {
    expect(includeSymbol(name)).toBe(symbol);
  });
});
