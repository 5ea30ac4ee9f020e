import { describe, expect, it } from 'vitest';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import { projectBudget, screenBudget } from './atari7800-budget';
import {
  ATARI7800_TILEMAP_RULES,
  INVALID_ATARI7800_TILEMAP,
  emptyScreen,
  newAtari7800TileMap,
  readAtari7800TileMap,
  serialiseAtari7800TileMap,
  type Atari7800TileMap,
} from './atari7800-tilemap-format';
import { buildAtari7800TileMapInclude, includeSymbol, screenSymbols } from './atari7800-tilemap-include';
import * as model from './atari7800-tilemap-editor-model';

const fresh = () => newAtari7800TileMap('level.atari7800tilemap.json');

/** A map with one screen of one row, its cells given. */
function rowMap(cells: (number | null)[], paletteOf: number[] = [0, 0, 0, 1, 2]): Atari7800TileMap {
  const map = fresh();
  map.tiles = map.tiles.map((tile, i) => ({ ...tile, palette: paletteOf[i] ?? 0 }));
  map.screens = [{ ...emptyScreen('row', cells.length, 1), cells }];
  return map;
}

describe('palette runs and the display-list budget', () => {
  it.each([
    ['40 cells alternating palettes 0 and 1', Array.from({ length: 40 }, (_, x) => (x % 2 === 0 ? 1 : 3)), 40, 200, true, 0],
    ['33 of one palette and 7 of another', [...Array<number>(33).fill(1), ...Array<number>(7).fill(3)], 2, 15, false, 2],
    ['an empty row: one run of 40 in tile 0 palette, two headers', Array<null>(40).fill(null), 1, 10, false, 4],
    ['empty cells beside tile 1 share palette 0', [null, 1, null, 2], 1, 5, false, 5],
    ['three palettes in a row', [1, 3, 4, 4], 3, 15, false, 2],
  ])('%s', (_, cells, runs, bytes, over, room) => {
    const budget = screenBudget(rowMap(cells).screens[0], rowMap(cells).tiles);
    expect(budget.rows[0].runs).toHaveLength(runs);
    expect(budget.rows[0]).toMatchObject({ bytes, over, spriteRoom: room });
  });

  it('counts runs of 33 as two run headers and sums a screen and the project', () => {
    const map = rowMap([...Array<number>(33).fill(1), ...Array<number>(7).fill(3)]);
    map.screens[0].markers = [{ x: 0, y: 0, kind: 'spawn' }];
    const budget = projectBudget(map);
    expect(budget.screens[0]).toMatchObject({ runCount: 2, mapBytes: 40, spanBytes: 8, markerBytes: 3, busiestBytes: 15, busiestRoom: 2 });
    // (5 - 1) × 8 tile bytes + 24 palette bytes + 5 collision bytes + 40 + 8 + 3.
    expect(budget).toMatchObject({ tileBytes: 32, collisionBytes: 5, romBytes: 32 + 24 + 5 + 51 });
  });

  it('follows a painted cell and a tile palette change after the figures were first taken', () => {
    let s = model.loadedState(fresh(), null, '');
    expect(projectBudget(s.map).screens[0].busiestBytes).toBe(10);
    s = model.applyMapTool(model.selectTile(s, 1), 0, 0);
    expect(projectBudget(s.map).screens[0].busiestBytes).toBe(10);
    s = model.setTileFields(s, { palette: 5 });
    expect(projectBudget(s.map).screens[0].busiestBytes).toBe(15);
  });

  it('gives the warnings in order: the tile limit, small screens, then over-budget rows', () => {
    const map = rowMap(Array.from({ length: 40 }, (_, x) => (x % 2 === 0 ? 1 : 3)));
    map.tiles = [...map.tiles, ...Array.from({ length: 251 }, (_, i) => ({ ...map.tiles[1], name: `T${i}` }))];
    map.screens.push(emptyScreen('full'));
    expect(projectBudget(map).warnings).toEqual([
      '256 tiles is the limit: a map value is one byte.',
      'row is 40 x 1: the rest of the 40 x 24 tile area is left as it was.',
      "row row 1 needs 200 display-list bytes for its palette runs, over the 26 a row has; merge palettes or split the row's tiles.",
    ]);
    expect(projectBudget(fresh()).warnings).toEqual([]);
  });
});

describe('reading a tile map file', () => {
  const base = () => JSON.parse(serialiseAtari7800TileMap(fresh()));
  it('reads back what it writes, and a new map has the defaults', () => {
    const map = fresh();
    expect(readAtari7800TileMap(serialiseAtari7800TileMap(map))).toEqual({ ok: true, map });
    expect(map.name).toBe('level');
    expect(newAtari7800TileMap(null).name).toBe('Tile Map');
    expect(Object.keys(map)).toEqual(['format', 'version', 'target', 'name', 'profile', 'palettes', 'tiles', 'stamps', 'screens']);
    expect(map.tiles.map((t) => [t.name, t.palette, t.collision])).toEqual([
      ['Blank', 0, 'empty'],
      ['Solid', 0, 'solid'],
      ['Surface', 0, 'solid'],
      ['Checker', 1, 'solid'],
      ['Brick', 2, 'solid'],
    ]);
  });

  it('gives the invalid-file message for text that is not JSON', () => {
    expect(readAtari7800TileMap('{ nope')).toEqual({ ok: false, error: INVALID_ATARI7800_TILEMAP });
  });

  it.each<[string, (file: any) => void]>([
    ['a screen over 40 columns', (f) => Object.assign(f.screens[0], { width: 41, cells: Array(41 * 24).fill(null) })],
    ['a screen over 24 rows', (f) => Object.assign(f.screens[0], { height: 25, cells: Array(40 * 25).fill(null) })],
    ['257 tiles', (f) => (f.tiles = [...f.tiles, ...Array.from({ length: 252 }, () => f.tiles[1])])],
    ['a cell past the tile count', (f) => (f.screens[0].cells[3] = 5)],
    ['a stamp cell past the tile count', (f) => (f.stamps[0].cells[0] = 5)],
    ['a lit pixel in tile 0', (f) => (f.tiles[0].pixels[7][7] = 1)],
    ['seven palette rows', (f) => f.palettes.pop()],
    ['a colour over 255', (f) => (f.palettes[2][1] = 256)],
    ['a tile palette 8', (f) => (f.tiles[1].palette = 8)],
    ['an unknown collision', (f) => (f.tiles[1].collision = 'lava')],
    ['a pixel value 2', (f) => (f.tiles[1].pixels[0][0] = 2)],
    ['a marker outside the screen', (f) => f.screens[0].markers.push({ x: 40, y: 0, kind: 'goal' })],
    ['an unknown marker kind', (f) => f.screens[0].markers.push({ x: 0, y: 0, kind: 'boss' })],
    ['duplicate stamp ids', (f) => (f.stamps[1].id = f.stamps[0].id)],
    ['no screen', (f) => (f.screens = [])],
    ['a blank name', (f) => (f.name = '  ')],
    ['another mode', (f) => (f.profile.mode = 'maria-160a')],
  ])('refuses %s with the rules message', (_, breakIt) => {
    const file = base();
    breakIt(file);
    expect(readAtari7800TileMap(JSON.stringify(file))).toEqual({ ok: false, error: ATARI7800_TILEMAP_RULES });
  });
});

describe('include', () => {
  it.each([
    ['2nd-level.cbi', 'INCLUDE_2ND_LEVEL'],
    ['level-map.cbi', 'LEVEL_MAP'],
    ['castle.atari7800tilemap.json.cbi', 'CASTLE'],
    ['castle.atari7800tilemap.cbi', 'CASTLE'],
    ['---.cbi', 'ATARI7800_TILEMAP'],
  ])('%s defines %s', (name, symbol) => {
    expect(includeSymbol(name)).toBe(symbol);
  });

  it('makes screen symbols unique when names clean up alike', () => {
    expect(screenSymbols('INCLUDE_2ND_LEVEL', ['screen-1', 'screen_1', 'screen 1', '', '3rd'])).toEqual([
      'INCLUDE_2ND_LEVEL_SCREEN_1',
      'INCLUDE_2ND_LEVEL_SCREEN_1_2',
      'INCLUDE_2ND_LEVEL_SCREEN_1_3',
      'INCLUDE_2ND_LEVEL_SCREEN',
      'INCLUDE_2ND_LEVEL_SCREEN_3RD',
    ]);
  });

  it('writes a small map byte for byte', () => {
    const map = fresh();
    map.tiles = map.tiles.slice(0, 2);
    map.stamps = [];
    map.screens = [{ name: 'hall', width: 3, height: 2, cells: [1, 1, null, null, null, 1], markers: [{ x: 2, y: 1, kind: 'goal' }] }];
    expect(buildAtari7800TileMapInclude(map, 'hall.cbi')).toBe(
      [
        "' @glimby-asset kind=tilemap name=hall.cbi target=atari7800",
        "' Atari 7800 tile map generated by GlimbyStudio Atari 7800 Tilemap Editor.",
        "' 1 screen, 2 tiles, 40 x 24 in MARIA_320A.",
        "' Tile IDs are 0 based and tile 0 is blank, which is what an empty cell means.",
        "'",
        "' Set @OPTION TILE_ACTIVE_COUNT 2 in the program, then TILE_BEGIN 1, 1.",
        "' Call HALL_INSTALL once: the palettes are chip-wide. Draw a screen with",
        "' HALL_{SCREEN}_SHOW. A 320A tile shows entry 2 of its palette - the middle",
        "' colour - so a tile's colour is the second byte of the palette it selects.",
        '',
        'CONST HALL_TILE_COUNT = 2',
        'CONST HALL_COLUMNS = 40',
        'CONST HALL_ROWS = 24',
        'CONST HALL_SCREEN_COUNT = 1',
        '',
        "' Marker kinds. A screen's marker table is x, y, kind triples in tile coordinates.",
        'CONST HALL_MARKER_SPAWN = 7',
        'CONST HALL_MARKER_GOAL = 8',
        'CONST HALL_MARKER_ENEMY = 9',
        'CONST HALL_MARKER_PICKUP = 5',
        'CONST HALL_MARKER_CHECKPOINT = 6',
        '',
        "' Tile pictures. Tile 0 is deliberately not defined: an undefined bank slot",
        "' reads as background, which is what makes the blank tile blank.",
        'CONST HALL_TILE_1(7) AS U8 = %',
        ...Array<string>(8).fill('XXXXXXXX'),
        'END%',
        '',
        "' Collision: 0 = empty, 1 = solid, 2 = one-way, 3 = ladder, 4 = hazard.",
        'CONST HALL_COLLISION(1) AS U8 = 0, 1',
        '',
        "' Shared palettes, three MARIA colour bytes each: entry 2 is the colour a tile shows.",
        'CONST HALL_PALETTE_COUNT = 8',
        'CONST HALL_PALETTE_DATA(23) AS U8 =',
        '    $00, $24, $0E, $00, $8E, $0E, $00, $1E, $0E, $00, $CE, $0E, $00, $4E, $0E, $00, $0E, $0E, $00, $34, $0E, $00, $0A, $0E',
        '',
        "' hall",
        'CONST HALL_HALL_WIDTH = 3',
        'CONST HALL_HALL_HEIGHT = 2',
        'CONST HALL_HALL_SPAN_COUNT = 2',
        'CONST HALL_HALL_SPAN_DATA(7) AS U8 =',
        '    0, 0, 3, 0, 1, 0, 3, 0',
        'CONST HALL_HALL_MARKER_COUNT = 1',
        'CONST HALL_HALL_MARKERS(2) AS U8 = 2, 1, 8',
        'CONST HALL_HALL_MAP(5) AS U8 =',
        '    1, 1, 0, 0, 0, 1',
        '',
        'PROC HALL_INSTALL',
        '\tI AS U8',
        '',
        '\tTILE_DEFINE 1, ADDR HALL_TILE_1',
        '',
        '\tI = 0',
        '\tWHILE I < HALL_PALETTE_COUNT',
        '\t\tSET_PALETTE I, HALL_PALETTE_DATA[I * 3], HALL_PALETTE_DATA[I * 3 + 1], HALL_PALETTE_DATA[I * 3 + 2]',
        '\t\tI = I + 1',
        '\tENDWHILE',
        'ENDPROC',
        '',
        'PROC HALL_HALL_SHOW',
        '\tI AS U8',
        '',
        '\tI = 0',
        '\tWHILE I < HALL_HALL_SPAN_COUNT',
        '\t\tTILE_SPAN_PALETTE HALL_HALL_SPAN_DATA[I], HALL_HALL_SPAN_DATA[I + 1], HALL_HALL_SPAN_DATA[I + 2], HALL_HALL_SPAN_DATA[I + 3]',
        '\t\tI = I + 4',
        '\tENDWHILE',
        '',
        '\tTILE_BLIT ADDR HALL_HALL_MAP, 0, 0, HALL_HALL_WIDTH, HALL_HALL_HEIGHT',
        'ENDPROC',
        '',
      ].join('\n'),
    );
  });

  it('writes a full screen in map lines of 40, markers as " 0" when none, and no double empty line', () => {
    const map = fresh();
    map.screens = [emptyScreen('screen-1'), emptyScreen('screen_1')];
    map.screens[0].cells[0] = 4;
    const text = buildAtari7800TileMapInclude(map, '2nd-level.cbi');
    const lines = text.split('\n');
    const at = lines.indexOf('CONST INCLUDE_2ND_LEVEL_SCREEN_1_MAP(959) AS U8 =');
    expect(lines.slice(at + 1, at + 25).every((line, i) => line.startsWith('    ') && line.split(', ').length === 40 && line.endsWith(',') === i < 23)).toBe(true);
    expect(lines[at + 1]).toBe(`    4, ${Array(39).fill(0).join(', ')},`);
    expect(lines).toContain('CONST INCLUDE_2ND_LEVEL_SCREEN_1_MARKERS(0) AS U8 = 0');
    expect(lines).toContain('PROC INCLUDE_2ND_LEVEL_SCREEN_1_2_SHOW');
    expect(lines).toContain("' 2 screens, 5 tiles, 40 x 24 in MARIA_320A.");
    expect(text).not.toMatch(/\n\n\n/);
    expect(text.endsWith('ENDPROC\n')).toBe(true);
  });
});

describe('editing', () => {
  const state = () => model.loadedState(fresh(), null, '');
  const paint = (s: model.EditorState, x: number, y: number, tile: number) => model.applyMapTool({ ...model.selectTile(s, tile) }, x, y);

  it('deletes a tile in use in two presses, blanking its cells and shifting higher tiles, in stamps too', () => {
    let s = paint(paint(paint(state(), 0, 0, 2), 1, 0, 4), 2, 0, 3);
    s = { ...s, map: { ...s.map, stamps: [...s.map.stamps, { id: 'mix', name: 'Mix', width: 2, height: 1, cells: [2, 4] }] } };
    s = model.selectTile(s, 2);
    const armed = model.deleteTile(s);
    expect(armed.map).toBe(s.map);
    expect(armed.alert).toBe('Tile 2 is used 1 time(s) in screen-1 and 2 time(s) in stamps. Press Delete again: those cells become blank, and every higher tile shifts down one.');
    const done = model.deleteTile(armed);
    expect(done.map.tiles.map((t) => t.name)).toEqual(['Blank', 'Solid', 'Checker', 'Brick']);
    expect(done.map.screens[0].cells.slice(0, 3)).toEqual([null, 3, 2]);
    expect(done.map.stamps.find((st) => st.id === 'tile-2')!.cells).toEqual([0]);
    expect(done.map.stamps.find((st) => st.id === 'mix')!.cells).toEqual([0, 3]);
    expect(done.alert).toBeNull();
  });

  it('deletes an unused tile at once, keeps the selection inside the bank, and never deletes tile 0', () => {
    const s = model.selectTile(model.addTile(state()), 5);
    const done = model.deleteTile(s);
    expect(done.map.tiles).toHaveLength(5);
    expect(done.tile).toBe(4);
    const zero = model.selectTile(state(), 0);
    expect(model.deleteTile(zero)).toBe(zero);
  });

  it('writes only the first column of a stamp placed at column 39', () => {
    const s = { ...state(), stamp: 'solid-2x2' };
    const cells = model.applyMapTool(s, 39, 0).map.screens[0].cells;
    expect(cells.filter((c) => c !== null)).toHaveLength(2);
    expect([cells[39], cells[79]]).toEqual([1, 1]);
  });

  it('toggles markers: the same kind twice removes it, another kind replaces it, tiles untouched', () => {
    let s: model.EditorState = { ...paint(state(), 3, 3, 1), mapTool: 'marker' };
    s = model.applyMapTool(s, 3, 3);
    expect(s.map.screens[0].markers).toEqual([{ x: 3, y: 3, kind: 'spawn' }]);
    expect(model.applyMapTool(s, 3, 3).map.screens[0].markers).toEqual([]);
    expect(model.applyMapTool({ ...s, markerKind: 'goal' }, 3, 3).map.screens[0].markers).toEqual([{ x: 3, y: 3, kind: 'goal' }]);
    expect(s.map.screens[0].cells[3 * 40 + 3]).toBe(1);
  });

  it('clears a screen in two presses, keeping markers; the alert leaves out undo', () => {
    let s = paint(paint(state(), 0, 0, 1), 1, 0, 1);
    s = model.toggleMarker(s, 5, 5);
    const armed = model.clearScreen(s);
    expect(armed.map).toBe(s.map);
    expect(armed.alert).toBe('Clear screen will empty all 2 placed tile(s) on screen-1, leaving every row blank. The 1 marker(s) on this screen will be kept. Press Clear screen again to go ahead.');
    const done = model.clearScreen(armed);
    expect(done.map.screens[0].cells.every((c) => c === null)).toBe(true);
    expect(done.map.screens[0].markers).toHaveLength(1);
    expect(done.activity).toBe('Cleared 2 tile(s) from screen-1; 1 marker(s) kept');
    expect(model.clearScreen(model.selectScreen(armed, 0)).map).toBe(s.map);
  });

  it('resizes a screen, dropping markers outside it, and names new screens uniquely', () => {
    let s = model.toggleMarker(paint(state(), 2, 2, 1), 30, 20);
    s = model.resizeScreen(s, 99, 3);
    expect(s.map.screens[0]).toMatchObject({ width: 40, height: 3, markers: [] });
    expect(s.map.screens[0].cells[2 * 40 + 2]).toBe(1);
    s = model.duplicateScreen(model.addScreen(s));
    expect(s.map.screens.map((sc) => sc.name)).toEqual(['screen-1', 'screen', 'screen-2']);
  });

  it('fills a tile region from an unlit pixel and refuses art in tile 0', () => {
    const s = { ...model.selectTile(state(), 2), tileTool: 'fill' as const };
    expect(model.editTilePixel(s, 0, 0).map.tiles[2].pixels.flat().every((v) => v === 1)).toBe(true);
    expect(model.editTilePixel({ ...s, tile: 0, tileTool: 'draw' }, 0, 0).map.tiles[0]).toBe(s.map.tiles[0]);
  });

  it('palette edits change the table and the map rows; the shared table wins on load', () => {
    const shared = defaultPaletteTable().map((row, p) => (p === 1 ? [0, 1, 2, 3] : row));
    const loaded = model.loadedState(fresh(), shared, '');
    expect(loaded.map.palettes[1]).toEqual([1, 2, 3]);
    const s = model.setBackground(model.setPaletteColour(loaded, 1, 2, 0x44), 0x10);
    expect(s.palettes[1]).toEqual([0x10, 1, 0x44, 3]);
    expect(s.map.palettes[1]).toEqual([1, 0x44, 3]);
    expect(s.activity).toBe('Set the shared background to $10');
  });
});
