import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { spritePictureChoices } from '../image/picture-export';
import { decodePng, encodePng } from '../image/png';
import { NES_COLOURS } from '../../common/nes-colours';
import { pictureOf } from '../image/test-pictures';
import { GTIA_PREVIEW } from './gtia-colours';
import { importImageToAtariSprite, importImageToNesSprite } from './sprite-image-import';
import { newAtariSprite, scanlineBytes } from './atari-sprite-format';
import { nesTileBytes, newNesSprite } from './nes-sprite-format';

const picture = pictureOf;
const inflate = (data: Uint8Array) => new Uint8Array(inflateSync(data));
const nes = (index: number) => NES_COLOURS[index].rgb;
const hex = (bytes: number[]) => bytes.map((byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');

describe('sprite picture import', () => {
  it('cuts a NES picture into 8 × 8 frames in the three colours it sets on the sprite palette', () => {
    // Frame 1: a red top row over a white left column; frame 2: a blue dot; transparent elsewhere.
    const image = picture(16, 8, (x, y) => (x < 8 ? (y === 0 ? nes(0x16) : x === 0 ? nes(0x30) : null) : x === 12 && y === 4 ? nes(0x12) : null));
    const { asset, report } = importImageToNesSprite({ ...newNesSprite(), palette: 2 }, image);
    expect(report).toEqual({ problems: [], notes: [] });
    expect(asset.palettes[2]).toEqual([0x16, 0x30, 0x12]);
    expect(asset.palettes[0]).toEqual(newNesSprite().palettes[0]);
    expect(hex(nesTileBytes(asset.frames[0]))).toBe('FF 00 00 00 00 00 00 00 00 80 80 80 80 80 80 80');
    expect(hex(nesTileBytes(asset.frames[1]))).toBe('00 00 00 00 08 00 00 00 00 00 00 00 08 00 00 00');
  });

  it('takes a picture without transparency as drawn on its top-left colour', () => {
    const { asset } = importImageToAtariSprite(newAtariSprite(), picture(8, 16, (x, y) => (x === 7 - y ? GTIA_PREVIEW[0x46] : GTIA_PREVIEW[0x00])));
    expect(asset.colour).toBe(0x46);
    expect(asset.frames).toHaveLength(1);
    expect(scanlineBytes(asset.frames[0], asset.spriteId)).toEqual([0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0, 0, 0, 0, 0, 0, 0, 0]);
  });

  it.each([
    ['NES', () => importImageToNesSprite(newNesSprite(), picture(16, 8, (x, y) => (x >= 8 ? [nes(0x16), nes(0x30), nes(0x12), nes(0x2a)][(x + y) % 4] : x === y ? nes(0x16) : null))).report, 'Frame 2 uses more than the 3 colours a sprite shows.'],
    ['Atari', () => importImageToAtariSprite(newAtariSprite(), picture(8, 32, (x, y) => (y >= 16 && x === 3 ? GTIA_PREVIEW[0x94] : x === y % 8 ? GTIA_PREVIEW[0x46] : null))).report, 'Frame 2 uses more than the one colour a sprite shows.'],
  ])('reports the one %s frame over its colours', (_machine, report, message) => {
    expect(report().problems.map((problem) => problem.message)).toEqual([message]);
  });
});

describe('sprite PNG export', () => {
  it.each([
    ['NES', () => {
      const first = importImageToNesSprite(newNesSprite(), picture(24, 8, (x, y) => ((x * 3 + y) % 5 === 0 ? null : [nes(0x16), nes(0x30), nes(0x12)][(x + 2 * y) % 3]))).asset;
      const colours = ['#000000', ...first.palettes[first.palette].map(nes)];
      const sheet = spritePictureChoices('hero', first.frames, 0, colours)[1].picture();
      return [first, importImageToNesSprite(newNesSprite(), decodePng(encodePng(sheet), inflate)).asset];
    }],
    ['Atari', () => {
      const first = importImageToAtariSprite(newAtariSprite(), picture(16, 16, (x, y) => ((x + y) % 3 === 0 ? GTIA_PREVIEW[0x46] : null))).asset;
      const sheet = spritePictureChoices('hero', first.frames, 0, ['#000000', GTIA_PREVIEW[first.colour]])[1].picture();
      return [first, importImageToAtariSprite(newAtariSprite(), decodePng(encodePng(sheet), inflate)).asset];
    }],
  ])('gives the same %s sprite back when its sheet is imported again', (_machine, roundTrip) => {
    const [first, again] = roundTrip();
    expect(again).toEqual(first);
  });
});
