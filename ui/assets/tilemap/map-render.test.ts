import { describe, expect, it } from 'vitest';
import { emptyCellBlock, emptyCellMarks, layerPicture, rgbaWord } from './map-render';
import { cropPicture } from '../image/picture-export';

describe('map canvas marks', () => {
  it('puts "·" over exactly the empty cells, row by row', () => {
    const layer = { name: 'main', width: 3, height: 2, cells: ['solid', null, 'ladder', null, null, 'solid'] };
    expect(emptyCellMarks(layer)).toEqual([' · ', '·· ']);
  });
});

describe('layer picture', () => {
  it('paints each cell 8 pixels wide as the canvas does, and crops to a screen', () => {
    const red = rgbaWord('#ff0000');
    const previews = new Map([['a', new Uint32Array(64).fill(red)]]);
    const picture = layerPicture({ name: 'l', width: 2, height: 1, cells: ['a', null] }, previews, emptyCellBlock(rgbaWord('#000000')));
    expect([picture.width, picture.height]).toEqual([16, 8]);
    expect(Array.from(picture.data.slice(0, 4))).toEqual([255, 0, 0, 255]);
    expect(Array.from(picture.data.slice(8 * 4, 8 * 4 + 4))).toEqual([0, 0, 0, 255]);
    const cropped = cropPicture(picture, 8, 4);
    expect([cropped.width, cropped.height, cropped.data.length]).toEqual([8, 4, 8 * 4 * 4]);
  });
});
