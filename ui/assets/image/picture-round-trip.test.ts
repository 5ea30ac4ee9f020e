// A PNG a workshop exports, imported again by the same workshop, gives the asset back byte
// for byte: every picture goes through the Export PNG dialog's scaling, the PNG encoder and
// the decoder, as a file written and read back does.
import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { C64_PALETTE } from '../../common/c64-palette';
import { MARIA_PREVIEW, mariaColour } from '../../common/maria-colours';
import { createdSprite } from '../atari7800-sprite/atari7800-sprite-format';
import { atari7800PictureChoices, importImageToAtari7800Sprite } from '../atari7800-sprite/atari7800-sprite-image-import';
import { swatchColours } from '../atari7800-sprite/atari7800-sprite-editor-model';
import { importImageToAtari7800Screen } from '../atari7800-tilemap/atari7800-image-import';
import { screenPicture, tileBlocks } from '../atari7800-tilemap/atari7800-map-render';
import { newAtari7800TileMap, serialiseAtari7800TileMap } from '../atari7800-tilemap/atari7800-tilemap-format';
import { C64_PAL_ASPECT, fitSpritePicture } from '../c64-sprite/sprite-image-import';
import { newC64Sprite, serialiseC64Sprite, type C64SpriteAsset } from '../c64-sprite/sprite-format';
import { gridColours } from '../c64-sprite/sprite-workshop-model';
import { SPRITE_ROWS, spriteColumns, type SpriteMode } from '../c64-sprite/sprite-pattern';
import { newCharsetAsset } from '../charset/charset-format';
import { defaultPaletteTable, tableFromThreeColourRows } from '../frame/atari7800-palettes';
import { c64MapPicture, c64MetatilePreviews } from '../tilemap/c64-map-picture';
import { importImageToC64Map } from '../tilemap/c64-map-image-import';
import { charsetGlyphColours } from '../tilemap/c64-tilemap-editor-model';
import { newC64TileMap, serialiseC64TileMap } from '../tilemap/c64-tilemap-format';
import type { RgbaImage } from './fit';
import { scalePicture, spritePictureChoices } from './picture-export';
import { decodePng, encodePng } from './png';
import { pictureOf } from './test-pictures';

/** What the Export PNG dialog writes and the import then reads. */
const exported = (picture: RgbaImage, scale = 1, aspect = 1) => decodePng(encodePng(scalePicture(picture, { scale, aspect })), (data) => new Uint8Array(inflateSync(data)));

/** Three frames of a sprite with every value the mode has, in a different pattern in each. */
function c64Sprite(mode: SpriteMode): C64SpriteAsset {
  const values = mode === 'standard' ? 2 : 4;
  const frames = [0, 1, 2].map((f) => Array.from({ length: SPRITE_ROWS }, (_, y) => Array.from({ length: spriteColumns(mode) }, (_, x) => (x * (f + 2) + y * (f + 1) + (x * y) % 5) % values)));
  return { ...newC64Sprite(mode, frames), spriteColor: 5, shared0: 9, shared1: 13 };
}

/** A C64 sprite's PNG (`which` 0 the frame shown, 1 the sheet) read back into its frames. */
function c64SpriteRoundTrip(mode: SpriteMode, which: 0 | 1, scale: number, aspect: number): [string, string] {
  const first = c64Sprite(mode);
  const current = 1;
  const choice = spritePictureChoices('hero', first.frames, current, gridColours(first), mode === 'multicolor' ? 2 : 1)[which];
  const fit = fitSpritePicture(exported(choice.picture(), scale, aspect), first);
  if (!fit) throw new Error('the exported size was not read as whole frames');
  expect(fit.report.problems).toEqual([]);
  const frames = which === 0 ? first.frames.map((frame, i) => (i === current ? fit.frames[0] : frame)) : fit.frames;
  return [serialiseC64Sprite(first), serialiseC64Sprite({ ...first, frames })];
}

describe('PNG export then import', () => {
  it.each([
    // C64 sprite: the frame shown comes back into its frame, a sheet as every frame, at 1× and 3×, square or at the PAL aspect.
    ['C64 standard sprite, frame at 1×', () => c64SpriteRoundTrip('standard', 0, 1, 1)],
    ['C64 standard sprite, sheet at 3× and the PAL aspect', () => c64SpriteRoundTrip('standard', 1, 3, C64_PAL_ASPECT.value)],
    ['C64 multicolour sprite, frame at 3×', () => c64SpriteRoundTrip('multicolor', 0, 3, 1)],
    ['C64 multicolour sprite, sheet at 1×', () => c64SpriteRoundTrip('multicolor', 1, 1, 1)],
    ['C64 multicolour sprite, sheet at 3× and the PAL aspect', () => c64SpriteRoundTrip('multicolor', 1, 3, C64_PAL_ASPECT.value)],
    // Atari 7800 sprite: a 160A two-bit sheet, each MARIA pixel two wide, back into the same frames in palette 3.
    ['Atari 7800 160A sprite sheet', () => {
      const base = { ...createdSprite({ output: 'kernel', cellCols: 1, cellRows: 1, mode: '160A' }), mode: '160A' as const, depth: 2 as const, palette: 3 };
      const row = base.palettes[3];
      const first = importImageToAtari7800Sprite(base, pictureOf(24, 8, (x, y) => ((x >> 1) * 3 + y) % 4 === 0 ? null : MARIA_PREVIEW[row[((x >> 1) + y) % 3]])).asset;
      const colours = swatchColours(tableFromThreeColourRows(first.palettes), '#000000', (byte) => MARIA_PREVIEW[byte]);
      const sheet = atari7800PictureChoices(first, 'ship', 0, colours)[1].picture();
      return [JSON.stringify(first), JSON.stringify(importImageToAtari7800Sprite(base, exported(sheet)).asset)];
    }],
    // Atari 7800 tile map: a screen of one-bit tiles in several palettes, back into the same tiles and cells.
    ['Atari 7800 tile map screen', () => {
      const table = defaultPaletteTable();
      const map = newAtari7800TileMap('hall.atari7800tilemap.json', table);
      const cell = (x: number, y: number) => ((x >> 3) + 2 * (y >> 3)) % 4;
      const first = importImageToAtari7800Screen(map, 0, table, pictureOf(32, 16, (x, y) => (cell(x, y) === 0 || (x * 3 + y) % 4 === 0 ? mariaColour(table[0][0]) : mariaColour(table[cell(x, y)][2])))).map;
      const picture = screenPicture(first.screens[0], tileBlocks(first.tiles, table));
      return [serialiseAtari7800TileMap(first), serialiseAtari7800TileMap(importImageToAtari7800Screen(map, 0, table, exported(picture)).map)];
    }],
    // C64 tile map: cells drawn with the charset's glyphs, back into the same metatiles and layer.
    ['C64 tile map', () => {
      const charset = newCharsetAsset('c64');
      for (const code of [1, 2, 3]) charset.glyphs[code] = Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => ((x + y * code) % (code + 1) === 0 ? 1 : 0)));
      const glyphs = charsetGlyphColours(charset);
      expect(glyphs).not.toBeNull();
      // The charset's default screen colours: white ink on blue.
      const white = C64_PALETTE[1].rgb;
      const ground = C64_PALETTE[6].rgb;
      const start = importImageToC64Map(newC64TileMap('level.c64tilemap.json'), charset, pictureOf(32, 16, (x, y) => {
        const code = ((x >> 3) + (y >> 3)) % 4;
        return code > 0 && charset.glyphs[code][y % 8][x % 8] ? white : ground;
      }));
      if (!start.ok) throw new Error(start.error);
      const again = importImageToC64Map(newC64TileMap('level.c64tilemap.json'), charset, exported(c64MapPicture(start.map, c64MetatilePreviews(start.map.metatiles, glyphs))));
      if (!again.ok) throw new Error(again.error);
      return [serialiseC64TileMap(start.map), serialiseC64TileMap(again.map)];
    }],
  ])('gives the same %s back', (_row, roundTrip) => {
    const [first, again] = roundTrip();
    expect(again).toBe(first);
  });
});
