import { describe, expect, it } from 'vitest';
import { pictureOf } from '../image/test-pictures';
import { LORES_COLOURS } from './apple2-colours';
import { apple2PictureChoices, importImageToApple2 } from './apple2-image-import';
import { newApple2Asset } from './apple2-format';

const picture = pictureOf;
const VIOLET = '#8d5bd1';
const GREEN = '#57d34f';
const ORANGE = '#e38b35';
const WHITE = '#f4f1d0';

describe('Apple II picture import', () => {
  it('takes lo-res cells as the nearest of the sixteen colours, two frames side by side', () => {
    const image = picture(10, 5, (x, y) => (x === y ? LORES_COLOURS[9].rgb : x === 9 ? '#f0e050' : null));
    const { asset, report } = importImageToApple2(newApple2Asset('lores-sprite'), image);
    expect(report).toEqual({ problems: [], notes: [] });
    expect(asset.frames).toHaveLength(2);
    expect(asset.frames[0].map((row) => row.join(''))).toEqual(['90000', '09000', '00900', '00090', '00009']);
    // #f0e050 is nearest to Yellow (13).
    expect(asset.frames[1].map((row) => row[4])).toEqual([13, 13, 13, 13, 13]);
  });

  it('sets hi-res bits for every non-background pixel and takes the palette bit the colours ask for', () => {
    const image = picture(14, 8, (x, y) => (y === 0 ? (x % 2 === 0 ? VIOLET : GREEN) : y === 1 ? WHITE : null));
    const { asset, report } = importImageToApple2(newApple2Asset('hgr-sprite'), image);
    expect(report.problems).toEqual([]);
    expect(asset.hgrPhase).toBe(0);
    expect(asset.frames[0].slice(0, 3).map((row) => row.join(''))).toEqual(['11111111111111', '11111111111111', '00000000000000']);
  });

  it('reports the one byte whose colours need the other palette bit', () => {
    const image = picture(14, 8, (x, y) => (y === 2 && x >= 7 ? ORANGE : y === 0 ? VIOLET : null));
    expect(importImageToApple2(newApple2Asset('hgr-sprite'), image).report.problems).toEqual([
      { x: 7, y: 2, width: 7, height: 1, message: 'Byte 1 of row 2 uses colours of palette bit 1; this asset draws with bit 0.' },
    ]);
  });
});

describe('Apple II PNG round trip', () => {
  it.each([
    ['lores-sprite', (x: number, y: number) => ((x + y) % 3 === 0 ? null : LORES_COLOURS[1 + ((x * 5 + y) % 15)].rgb)],
    ['hgr-sprite', (x: number, y: number) => ((x * 3 + y) % 4 === 0 ? WHITE : null)],
  ])('gives the same %s frames back when its sheet is imported again', (preset, colourAt) => {
    const first = importImageToApple2(newApple2Asset(preset), picture(28, 16, colourAt)).asset;
    const sheet = apple2PictureChoices(first, 'art', 0, false)[1].picture();
    const again = importImageToApple2(newApple2Asset(preset), sheet).asset;
    expect(again.frames).toEqual(first.frames);
  });
});
