import { describe, expect, it } from 'vitest';
import { charsetPictureChoices, framePicture, pictureSheet } from './picture-export';

const pixel = (image: { width: number; data: ArrayLike<number> }, x: number, y: number) => Array.from({ length: 4 }, (_, i) => image.data[(y * image.width + x) * 4 + i]);

describe('picture export', () => {
  it('draws values in their colours, 0 transparent, wide cells at their width', () => {
    const image = framePicture([[0, 1], [2, 0]], ['#000000', '#ff0000', '#00ff00'], 2);
    expect([image.width, image.height]).toEqual([4, 2]);
    expect([pixel(image, 0, 0), pixel(image, 2, 0), pixel(image, 3, 0), pixel(image, 1, 1)]).toEqual([[0, 0, 0, 0], [255, 0, 0, 255], [255, 0, 0, 255], [0, 255, 0, 255]]);
  });

  it('lays a character set out 16 glyphs to a row, each where its number says', () => {
    const glyphs = Array.from({ length: 256 }, (_, n) => Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (n === 0x31 && x === 0 && y === 0 ? 1 : 0))));
    const [glyph, sheet] = charsetPictureChoices(glyphs, 'font', 0x31, ['#000000', '#ffffff'], 1);
    expect(glyph.name).toBe('font-glyph-31.png');
    const drawn = sheet.picture();
    expect([drawn.width, drawn.height]).toEqual([128, 128]);
    // Glyph $31 is row 3, column 1 of the sheet.
    expect(pixel(drawn, 8, 24)).toEqual([255, 255, 255, 255]);
    expect(pixel(drawn, 8, 23)).toEqual([0, 0, 0, 0]);
    expect(pictureSheet([drawn, drawn], 1).height).toBe(256);
  });
});
