import { describe, expect, it } from 'vitest';
import { declaredSymbols } from './include-symbols';
import { buildC64SpriteInclude } from '../c64-sprite/sprite-include';
import { newC64Sprite } from '../c64-sprite/sprite-format';
import { buildNesSpriteInclude } from '../sprites-nes-atari8/nes-sprite-include';
import { newNesSprite } from '../sprites-nes-atari8/nes-sprite-format';
import { buildAtariSpriteInclude } from '../sprites-nes-atari8/atari-sprite-include';
import { newAtariSprite } from '../sprites-nes-atari8/atari-sprite-format';
import { buildAtari7800SpriteInclude } from '../atari7800-sprite/atari7800-sprite-include';
import { newApiSprite } from '../atari7800-sprite/atari7800-sprite-format';
import { buildAtari7800TileMapInclude } from '../atari7800-tilemap/atari7800-tilemap-include';
import { emptyScreen, newAtari7800TileMap } from '../atari7800-tilemap/atari7800-tilemap-format';
import { newShapeSet, blankGlyph, shapesIncludeText } from '../shapes/shapes-model';
import { buildC64TileMapInclude } from '../tilemap/c64-tilemap-include';
import { newC64TileMap } from '../tilemap/c64-tilemap-format';
import { buildNesTileMapInclude } from '../tilemap/nes-tilemap-include';
import { newNesTileMap } from '../tilemap/nes-tilemap-format';
import { buildApple2Export } from '../apple2/apple2-export';
import { newApple2Asset } from '../apple2/apple2-format';

// Names that clean up alike, one that meets the "_2" of a repeat, and ones that meet the
// include's own constant names.
const NAMES = ['SHIP A', 'SHIP-A', 'ship a 2', 'count', 'COUNT', 'frames', 'bytes per shape', 'palette'];
const sources = <T>(extension: string, make: () => T) => NAMES.map((name, at) => ({ id: `/p/${at}`, name: `${name}${extension}`, project: make() }));

const generators: [string, () => string][] = [
  ['C64 sprites', () => buildC64SpriteInclude(sources('.c64sprite.json', () => newC64Sprite()))],
  ['NES sprites', () => buildNesSpriteInclude('all-sprites.cbi', sources('.nessprite.json', newNesSprite))],
  ['Atari 8-bit sprites', () => buildAtariSpriteInclude('all-sprites.cbi', sources('.atari8sprite.json', newAtariSprite))],
  ['Atari 7800 sprites', () => buildAtari7800SpriteInclude('all.cbi', sources('.atari7800sprite.json', () => ({ ...newApiSprite(), animations: NAMES.map((name) => ({ name, frames: [0], fps: 8 })) })))],
  ['Atari 7800 tile map', () => buildAtari7800TileMapInclude({ ...newAtari7800TileMap('hall.atari7800tilemap.json'), screens: NAMES.map((name) => emptyScreen(name)) }, 'hall.cbi')],
  ['portable shapes', () => shapesIncludeText({ ...newShapeSet('sprites'), shapes: NAMES.map((name) => ({ name, glyph: blankGlyph() })) }, 'art')],
  ['C64 tile map', () => buildC64TileMapInclude(newC64TileMap('ship a 2.c64tilemap.json'))],
  ['NES tile map', () => {
    const built = buildNesTileMapInclude(newNesTileMap('ship a 2.nestilemap.json'));
    if (!built.ok) throw new Error(built.error);
    return built.include.text;
  }],
  ['Apple II graphics', () => buildApple2Export(newApple2Asset())],
];

describe('generated include symbols', () => {
  it.each(generators)('%s declare every symbol once', (_kind, build) => {
    const symbols = declaredSymbols(build());
    expect(symbols.length).toBeGreaterThan(0);
    expect(symbols.filter((symbol, at) => symbols.indexOf(symbol) !== at)).toEqual([]);
  });
});
