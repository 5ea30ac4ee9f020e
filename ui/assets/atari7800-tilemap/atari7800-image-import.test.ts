import { describe, expect, it } from 'vitest';
import { MARIA_PREVIEW } from '../../common/maria-colours';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import { pictureOf } from '../image/test-pictures';
import { importImageToAtari7800Screen } from './atari7800-image-import';
import { newAtari7800TileMap } from './atari7800-tilemap-format';

const table = defaultPaletteTable();
const entry2 = (palette: number) => MARIA_PREVIEW[table[palette][2]];
const background = MARIA_PREVIEW[table[0][0]];

describe('Atari 7800 screen picture import', () => {
  it('makes one-bit tiles in the palette whose entry 2 shows each cell, reusing repeats', () => {
    const map = newAtari7800TileMap('hall.atari7800tilemap.json', table);
    // Cell 0: a diagonal in palette 3's entry 2; cell 1 background only; cell 2 the diagonal again.
    const image = pictureOf(24, 8, (x, y) => (x % 16 === y && x < 8 ? entry2(3) : x >= 16 && x - 16 === y ? entry2(3) : background));
    const { map: imported, report } = importImageToAtari7800Screen(map, 0, table, image);
    expect(report).toEqual({ problems: [], notes: [] });
    const id = map.tiles.length;
    expect(imported.tiles[id]).toMatchObject({ palette: 3, pixels: Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (x === y ? 1 : 0))) });
    expect(imported.tiles).toHaveLength(id + 1);
    expect(imported.screens[0]).toMatchObject({ width: 3, height: 1, cells: [id, null, id] });
    expect(imported.palettes).toEqual(map.palettes);
  });

  it('reports the one cell with two inks', () => {
    const image = pictureOf(16, 8, (x, y) => (x >= 8 ? (y % 2 === 0 ? entry2(1) : entry2(2)) : x === y ? entry2(1) : null));
    const { report } = importImageToAtari7800Screen(newAtari7800TileMap('hall.atari7800tilemap.json', table), 0, table, image);
    expect(report.problems.map((problem) => problem.message)).toEqual(['Cell 1, 0 uses 2 colours besides the background; a tile shows one.']);
  });
});
