import { describe, expect, it } from 'vitest';
import { C64_PALETTE } from '../../common/c64-palette';
import { newCharsetAsset } from '../charset/charset-format';
import { pictureOf } from '../image/test-pictures';
import { NO_CHARSET_SOURCE, importImageToC64Map } from './c64-map-image-import';
import { newC64TileMap } from './c64-tilemap-format';

const BLUE = C64_PALETTE[6].rgb;
const WHITE = C64_PALETTE[1].rgb;

describe('C64 tile map picture import', () => {
  // Glyph $41 is a diagonal; every other glyph is blank.
  const charset = newCharsetAsset('c64');
  charset.glyphs[0x41] = Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (x === y ? 1 : 0)));

  it('names the charset glyph each cell draws, as 1 × 1 metatiles, and reports a cell the charset cannot draw', () => {
    // Cell 0: the diagonal; cell 1: background; cell 2: the diagonal with one pixel more.
    const image = pictureOf(24, 8, (x, y) => ((x < 8 && x === y) || (x >= 16 && (x - 16 === y || (x === 23 && y === 0))) ? WHITE : BLUE));
    const result = importImageToC64Map(newC64TileMap('level.c64tilemap.json'), charset, image);
    if (!result.ok) throw new Error(result.error);
    const layer = result.map.layers[0];
    expect([layer.width, layer.height]).toEqual([3, 1]);
    const glyphOf = (id: string | null) => result.map.metatiles.find((m) => m.id === id)?.cells;
    expect(layer.cells.map(glyphOf)).toEqual([[0x41], undefined, [0x41]]);
    expect(result.report.problems.map((problem) => problem.message)).toEqual(['Cell 2, 0 has no glyph of its own in the charset; glyph $41 is nearest, 1 pixel off.']);
  });

  it('refuses without a charset source and leaves the map alone', () => {
    expect(importImageToC64Map(newC64TileMap(), undefined, pictureOf(8, 8, () => BLUE))).toEqual({ ok: false, error: NO_CHARSET_SOURCE });
  });
});
