import { describe, expect, it } from 'vitest';
import { MARIA_PREVIEW } from '../../common/maria-colours';
import { pictureOf } from '../image/test-pictures';
import { createdSprite } from './atari7800-sprite-format';
import { atari7800PictureChoices, importImageToAtari7800Sprite } from './atari7800-sprite-image-import';
import { swatchColours } from './atari7800-sprite-editor-model';
import { tableFromThreeColourRows } from '../frame/atari7800-palettes';
import type { MariaModeName } from './maria-modes';

const sprite = (mode: MariaModeName, depth: 1 | 2, palette: number) => ({ ...createdSprite({ output: 'kernel', cellCols: 1, cellRows: 1, mode }), mode, depth, palette });

describe('Atari 7800 sprite picture import', () => {
  it.each([
    // Two bits: each colour of palette 3 is its entry; one bit: the ink is value 1 (entry 2).
    ['160A', 2, [1, 2, 3]],
    ['320A', 1, [1, 1, 1]],
  ] as const)('fits %s depth %i pixels to the palette the sprite uses', (mode, depth, expected) => {
    const base = sprite(mode, depth, 3);
    const row = base.palettes[3];
    // 16 × 8: two frames; frame 1 draws entries 1, 2, 3 along its top row.
    const image = pictureOf(16, 8, (x, y) => (y === 0 && x < 3 ? MARIA_PREVIEW[row[depth === 2 ? x : 1]] : null));
    const { asset, report } = importImageToAtari7800Sprite(base, image);
    expect(report).toEqual({ problems: [], notes: [] });
    expect(asset.frames).toHaveLength(2);
    expect(asset.frames[0][0].slice(0, 4)).toEqual([...expected, 0]);
    expect(asset.palettes).toEqual(base.palettes);
  });

  it('reports the frame with a colour its palette does not hold', () => {
    const base = sprite('160A', 2, 0);
    const missing = MARIA_PREVIEW.findIndex((colour) => !base.palettes[0].some((byte) => MARIA_PREVIEW[byte] === colour));
    const image = pictureOf(16, 8, (x, y) => (x === 12 && y === 3 ? MARIA_PREVIEW[missing] : x === 0 ? MARIA_PREVIEW[base.palettes[0][0]] : null));
    expect(importImageToAtari7800Sprite(base, image).report.problems).toEqual([{ x: 8, y: 0, width: 8, height: 8, message: 'Frame 2 uses colours palette 0 does not hold.' }]);
  });
});

describe('Atari 7800 sprite PNG export', () => {
  it('draws a 160A frame as MARIA shows it: a lone art pixel lights its whole two-pixel-wide MARIA pixel', () => {
    const base = sprite('160A', 2, 3);
    const frame = base.frames[0].map((row, y) => row.map((_, x) => (x === 0 && y === 0 ? 3 : 0)));
    const asset = { ...base, frames: [frame] };
    const colours = swatchColours(tableFromThreeColourRows(asset.palettes), '#000000', (byte) => MARIA_PREVIEW[byte]);
    const picture = atari7800PictureChoices(asset, 'ship', 0, colours)[0].picture();
    expect([picture.width, picture.height]).toEqual([8, 8]);
    const at = (x: number) => Array.from(picture.data as Uint8ClampedArray).slice(x * 4, x * 4 + 4);
    const [r, g, b] = [1, 3, 5].map((i) => Number.parseInt(MARIA_PREVIEW[asset.palettes[3][2]].slice(i, i + 2), 16));
    expect([at(0), at(1), at(2)]).toEqual([[r, g, b, 255], [r, g, b, 255], [0, 0, 0, 0]]);
  });
});
