import { describe, expect, it } from 'vitest';
import { C64_PALETTE } from '../../common/c64-palette';
import { pictureOf } from '../image/test-pictures';
import { newC64Sprite } from './sprite-format';
import { fitSpritePicture, spriteSheetLayout } from './sprite-image-import';
import { SPRITE_ROWS, blankSpriteFrame } from './sprite-pattern';

const rgb = (index: number) => C64_PALETTE[index].rgb;
// Sprite colour green, Shared 0 brown, Shared 1 light green.
const sprite = (mode: 'standard' | 'multicolor') => ({ ...newC64Sprite(mode), spriteColor: 5, shared0: 9, shared1: 13 });

describe('reading a picture of whole sprite frames', () => {
  it.each([
    [24, 21, { frames: 1, scale: 1, aspect: 1 }],
    [72, 63, { frames: 1, scale: 3, aspect: 1 }],
    [48, 21, { frames: 2, scale: 1, aspect: 1 }],
    [Math.round(72 * 3 * 0.936), 63, { frames: 3, scale: 3, aspect: 0.936 }],
    [30, 30, null],
    [25, 21, null],
    [24, 0, null],
  ])('reads %i × %i as %j', (width, height, layout) => {
    expect(spriteSheetLayout(width, height)).toEqual(layout);
  });

  it('takes each pixel in the sprite colour it is drawn in, on black', () => {
    // 24 × 21 on black, multicolour pixels two wide: Shared 0, Sprite colour, Shared 1 along row 2.
    const inks = [9, 5, 13];
    const image = pictureOf(24, 21, (x, y) => (y === 2 && x >= 2 && x < 8 ? rgb(inks[(x >> 1) - 1]) : rgb(0)));
    const fit = fitSpritePicture(image, sprite('multicolor'));
    expect(fit?.report.problems).toEqual([]);
    const expected = blankSpriteFrame('multicolor');
    expected[2].splice(1, 3, 1, 2, 3);
    expect(fit?.frames).toEqual([expected]);
    // Standard: the sprite colour is 1 wherever it is drawn, transparency 0.
    const standard = fitSpritePicture(pictureOf(24, 21, (x, y) => (x === y ? rgb(5) : null)), sprite('standard'));
    expect(standard?.frames[0].map((row) => row.indexOf(1))).toEqual(Array.from({ length: SPRITE_ROWS }, (_, y) => y));
  });

  it('reports a pixel in none of the sprite colours and a multicolour pixel of two colours, taking the nearest and the most used', () => {
    // At 2×: pixel 0, 0 is white (nearest Shared 1); pixel 5, 1 has a transparent half and a green half.
    const image = pictureOf(48, 42, (x, y) => (x < 4 && y < 2 ? rgb(1) : x >= 20 && x < 22 && y >= 2 && y < 4 ? rgb(5) : null));
    const fit = fitSpritePicture(image, sprite('multicolor'));
    expect(fit?.frames[0][0][0]).toBe(3);
    expect(fit?.frames[0][1][5]).toBe(0);
    expect(fit?.report.problems).toEqual([
      { x: 0, y: 0, width: 4, height: 2, message: "Frame 1, pixel 0, 0 is none of the sprite's colours; it became Shared 1, the nearest." },
      { x: 20, y: 2, width: 4, height: 2, message: 'Frame 1, pixel 5, 1 is more than one colour; it became transparent, the most used.' },
    ]);
  });

  it('leaves pictures of other sizes to the crop-and-classify conversion', () => {
    expect(fitSpritePicture(pictureOf(30, 30, () => rgb(1)), sprite('standard'))).toBeNull();
  });
});
