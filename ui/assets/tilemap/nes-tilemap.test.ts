import { describe, expect, it } from 'vitest';
import { INVALID_NES_TILEMAP, newNesTileMap, readNesTileMap, serialiseNesTileMap, type NesMetatile, type NesTileMap } from './nes-tilemap-format';
import { attributeBytes, chrBytes, chrPatternBytes, nametableBytes } from './nes-tilemap-bytes';
import { paletteCheck, tileLayout } from './nes-tile-layout';
import { TOO_MANY_METATILES, repairNesPalettes } from './nes-palette-repair';
import { buildNesTileMapInclude } from './nes-tilemap-include';
import { NO_BLANK_PATTERN, emptyCellExport } from './nes-empty-cells';
import { nesBinaryFiles } from './nes-binaries';

const hex = (bytes: number[]) => bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');

/** A map of the given size whose first layer holds these ids (row by row, '' for empty). */
function mapOf(width: number, height: number, ids: string[], metatiles?: NesMetatile[]): NesTileMap {
  const map = newNesTileMap('level.nestilemap.json');
  if (metatiles) map.metatiles = metatiles;
  const cells = Array<string | null>(width * height).fill(null);
  ids.forEach((id, at) => (cells[at] = id === '' ? null : id));
  return { ...map, layers: [{ name: 'background', width, height, cells }] };
}

const layoutOf = (map: NesTileMap) => {
  const found = tileLayout(map);
  if (!found.ok) throw new Error(found.error);
  return found.layout;
};

describe('NES CHR bytes', () => {
  const tiles = newNesTileMap().tiles;
  it.each([
    [1, 'FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 00'],
    [2, 'FF 80 FF 80 FF 80 FF 80 00 00 00 00 00 00 00 00'],
    [3, '00 00 00 00 00 00 00 00 FF 80 80 80 80 80 80 80'],
  ])('default tile %i', (index, bytes) => {
    expect(hex(chrPatternBytes(tiles[index]))).toBe(bytes);
  });

  it('exports chrCount patterns of 16 bytes', () => {
    expect(chrBytes(tiles, 64)).toHaveLength(1024);
  });
});

describe('NES attributes', () => {
  it('gives a 5 × 3 map 2 attribute bytes, the right block reading column 4 only', () => {
    const row = ['edge', 'edge', 'corner', 'corner', 'edge'];
    const map = mapOf(5, 3, [...row, ...row, ...row]);
    // Left block: quadrants 0 and 1 on rows 0-1, 2 and 3 on row 2. Right block: column 4 only.
    expect(attributeBytes(map, layoutOf(map))).toEqual([0b10_01_10_01, 0b00_01_00_01]);
  });

  it('computes attributes on the 8 × 8 tiles a map of 2 × 2 metatiles covers', () => {
    const metatiles: NesMetatile[] = [
      { id: 'a', name: 'A', width: 2, height: 2, cells: [1, 2, 3, 1], palette: 1 },
      { id: 'b', name: 'B', width: 2, height: 2, cells: [2, 2, 2, 2], palette: 3 },
    ];
    const map = mapOf(3, 1, ['a', 'b', ''], metatiles);
    const layout = layoutOf(map);
    expect(layout).toEqual({ unitWidth: 2, unitHeight: 2, width: 6, height: 2 });
    expect(nametableBytes(map, layout)).toEqual([1, 2, 2, 2, 0, 0, 3, 1, 2, 2, 0, 0]);
    expect(attributeBytes(map, layout)).toEqual([0b11_01, 0]);
    expect(paletteCheck(map)).toEqual({ ok: true, conflicts: 0 });
  });

  it('refuses a map that mixes placed metatile sizes', () => {
    const map = mapOf(2, 1, ['solid', 'new']);
    map.metatiles = [...map.metatiles, { id: 'new', name: 'New', width: 2, height: 2, cells: [0, 0, 0, 0], palette: 0 }];
    expect(paletteCheck(map)).toEqual({ ok: false, error: expect.stringContaining('mixes metatile sizes (1x1, 2x2)') });
    expect(buildNesTileMapInclude(map)).toEqual({ ok: false, error: expect.stringMatching(/^Could not prepare a NES-compatible export: This map mixes/) });
  });
});

describe('NES palette repair', () => {
  it('keeps palette 1 for two palette-1 cells, one palette-2 cell and an empty one', () => {
    const map = mapOf(2, 2, ['edge', 'edge', 'corner', '']);
    expect(paletteCheck(map)).toEqual({ ok: true, conflicts: 1 });
    const result = repairNesPalettes(map);
    if (!result.ok) throw new Error(result.error);
    const { repair } = result;
    expect(repair.map.layers[0].cells).toEqual(['edge', 'edge', 'corner-palette-1', null]);
    expect(repair.map.metatiles.at(-1)).toEqual({ id: 'corner-palette-1', name: 'Corner (P1)', width: 1, height: 1, cells: [3], palette: 1 });
    expect([repair.groupsFixed, repair.variantsAdded]).toEqual([1, 1]);
    expect(paletteCheck(repair.map)).toEqual({ ok: true, conflicts: 0 });
    expect(map.layers[0].cells[2]).toBe('corner');
  });

  it('breaks ties to the palette met first and reuses variants within one repair', () => {
    const map = mapOf(4, 2, ['corner', 'edge', 'corner', 'edge', '', '', '', '']);
    map.metatiles.push({ id: 'edge-palette-2', name: 'Taken', width: 1, height: 1, cells: [0], palette: 0 });
    const result = repairNesPalettes(map);
    if (!result.ok) throw new Error(result.error);
    expect(result.repair.map.layers[0].cells.slice(0, 4)).toEqual(['corner', 'edge-palette-2-2', 'corner', 'edge-palette-2-2']);
    expect(result.repair.variantsAdded).toBe(1);
  });

  it('fails past 256 metatiles and leaves the map as it was', () => {
    const metatiles: NesMetatile[] = Array.from({ length: 256 }, (_, i) => ({ id: `m${i}`, name: `M${i}`, width: 1, height: 1, cells: [0], palette: i % 2 }));
    const map = mapOf(4, 2, ['m0', 'm1', 'm2', 'm3', 'm0', 'm0', 'm2', 'm2'], metatiles);
    const before = serialiseNesTileMap(map);
    expect(repairNesPalettes(map)).toEqual({ ok: false, error: TOO_MANY_METATILES });
    expect(serialiseNesTileMap(map)).toBe(before);
  });
});

describe('NES tile map file', () => {
  it('writes chrStart 0 whatever the file said, keeping chrCount', () => {
    const text = serialiseNesTileMap(newNesTileMap()).replace('"chrStart": 0', '"chrStart": 16').replace('"chrCount": 64', '"chrCount": 32');
    const read = readNesTileMap(text);
    if (!read.ok) throw new Error(read.error);
    expect(serialiseNesTileMap(read.map)).toContain('"chrStart": 0,\n    "chrCount": 32');
  });

  const good = () => JSON.parse(serialiseNesTileMap(newNesTileMap()));
  it.each([
    ['a CHR value 4', (file: any) => (file.tiles[5][0][0] = 4)],
    ['a duplicate metatile id', (file: any) => (file.metatiles[1].id = 'blank')],
    ['an unknown metatile id in a layer', (file: any) => (file.layers[0].cells[0] = 'nope')],
    ['a cell list of the wrong length', (file: any) => file.layers[0].cells.pop()],
    ['a metatile of the wrong cell count', (file: any) => (file.metatiles[0].width = 2)],
    ['a palette colour past 63', (file: any) => (file.palettes[1][2] = 64)],
    ['chrStart + chrCount past 256', (file: any) => (file.profile.chrStart = 200)],
    ['255 patterns', (file: any) => file.tiles.pop()],
  ])('refuses %s', (_case, spoil) => {
    const file = good();
    spoil(file);
    expect(readNesTileMap(JSON.stringify(file))).toEqual({ ok: false, error: INVALID_NES_TILEMAP });
  });

  it('reads a file without palettes with the defaults', () => {
    const file = good();
    delete file.palettes;
    const read = readNesTileMap(JSON.stringify(file));
    expect(read.ok && read.map.palettes[1]).toEqual([15, 6, 22, 48]);
  });
});

describe('NES include', () => {
  it('keeps the one-tile layout for 1 × 1 metatiles, repairing the exported copy only', () => {
    const map = mapOf(2, 1, ['solid', 'edge']);
    const built = buildNesTileMapInclude(map);
    if (!built.ok) throw new Error(built.error);
    const lines = built.include.text.split('\n');
    expect(lines[0]).toBe("' @glimby-asset kind=tilemap name=level target=nes");
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_PALETTE_DATA(15) AS U8 = $0F, $11, $21, $30, $0F, $06, $16, $30, $0F, $1A, $2A, $30, $0F, $19, $29, $30');
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_METATILE_CHR_DATA(4) AS U8 = 0, 1, 2, 3, 2');
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_MAP(1) AS U8 = 1, 4');
    expect(lines).toContain("' 4: edge-palette-0 (1x1) palette 0");
    expect(map.metatiles).toHaveLength(4);
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_ATTR(0) AS U8 = 0');
    expect(built.include.repairedGroups).toBe(1);
    expect(lines.at(-2)).toBe("' MAP values address metatiles; METATILE_CHR_DATA resolves each metatile to its CHR tile.");
  });

  it('exports every cell of 2 × 2 metatiles and warns of patterns past chrCount', () => {
    const metatiles: NesMetatile[] = [{ id: 'big', name: 'Big', width: 2, height: 2, cells: [1, 2, 3, 70], palette: 2 }];
    const built = buildNesTileMapInclude(mapOf(1, 1, ['big'], metatiles));
    if (!built.ok) throw new Error(built.error);
    const lines = built.include.text.split('\n');
    expect(lines).toEqual(
      expect.arrayContaining([
        'CONST NES_TILEMAP_LEVEL_METATILE_WIDTH = 2',
        'CONST NES_TILEMAP_LEVEL_METATILE_OFFSETS(0) AS U16 = 0',
        'CONST NES_TILEMAP_LEVEL_METATILE_CELLS(3) AS U8 = 1, 2, 3, 70',
        'CONST NES_TILEMAP_LEVEL_TILE_WIDTH = 2',
        'CONST NES_TILEMAP_LEVEL_ATTR(0) AS U8 = 2',
      ]),
    );
    expect(built.include.text).not.toContain('METATILE_CHR_DATA');
    expect(built.include.warnings).toEqual(['Big uses CHR tile 46, past the 64 exported patterns.']);
  });
});

describe('NES export of empty cells', () => {
  // "Blank" deleted: metatile 0 is now the all-ones Solid tile.
  const withoutBlank = () => newNesTileMap().metatiles.filter((metatile) => metatile.id !== 'blank');

  it('gives empty cells a blank metatile and the all-zero pattern, not metatile 0', () => {
    const map = mapOf(3, 1, ['solid', '', 'edge'], withoutBlank());
    const built = buildNesTileMapInclude(map);
    if (!built.ok) throw new Error(built.error);
    const lines = built.include.text.split('\n');
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_MAP(2) AS U8 = 0, 3, 1');
    expect(lines).toContain('CONST NES_TILEMAP_LEVEL_METATILE_CHR_DATA(3) AS U8 = 1, 2, 3, 0');
    expect(lines).toContain("' 3: empty-cell (1x1) palette 0");
    const files = nesBinaryFiles(serialiseNesTileMap(map));
    expect([...files['map.bin']]).toEqual([0, 3, 1]);
    expect([...files['nametable.bin']]).toEqual([1, 0, 2]);
  });

  it.each([
    ['a blank metatile the map has', (map: NesTileMap) => map, 0, 0, 64],
    ['a blank pattern past chrCount', (map: NesTileMap) => ({ ...map, chrCount: 2, tiles: map.tiles.map((t, i) => (i === 0 ? t.map((r) => r.map(() => 3)) : t)) }), 4, 4, 5],
  ])('uses %s', (_case, change, value, pattern, chrCount) => {
    const map = change(mapOf(2, 1, ['solid', '']));
    const found = emptyCellExport(map, layoutOf(map));
    if (!found.ok) throw new Error(found.error);
    expect([found.result.value, found.result.pattern, found.result.map.chrCount]).toEqual([value, pattern, chrCount]);
  });

  it('refuses a map with empty cells and no blank pattern', () => {
    const map = mapOf(2, 1, ['solid', '']);
    map.tiles = map.tiles.map((t) => t.map((r) => r.map(() => 1)));
    expect(buildNesTileMapInclude(map)).toEqual({ ok: false, error: `Could not prepare a NES-compatible export: ${NO_BLANK_PATTERN}` });
  });
});

describe('NES palette repair on a full map', () => {
  it('repairs a 256 × 120 map whose every group clashes in linear time', () => {
    const ids = Array.from({ length: 256 * 120 }, (_, at) => ((at % 256) + Math.floor(at / 256)) % 2 === 0 ? 'edge' : 'corner');
    const map = mapOf(256, 120, ids);
    const started = performance.now();
    const result = repairNesPalettes(map);
    const took = performance.now() - started;
    if (!result.ok) throw new Error(result.error);
    expect(result.repair.groupsFixed).toBe(128 * 60);
    expect(paletteCheck(result.repair.map)).toEqual({ ok: true, conflicts: 0 });
    // The former repair took minutes on this map; a linear one takes milliseconds.
    expect(took).toBeLessThan(1500);
  });
});
