import { describe, expect, it } from 'vitest';
import { SPRITE_SUFFIX_ERROR } from '../c64-sprite/sprite-include';
import { BAD_NES_METADATA, BAD_NES_PALETTES, BAD_NES_PIXELS, INVALID_NES_SPRITE, blankNesFrame, nesTileBytes, newNesSprite, readNesSprite, type NesSpriteAsset } from './nes-sprite-format';
import { buildNesSpriteInclude, NO_NES_SPRITE_TICKED } from './nes-sprite-include';
import { BAD_ATARI_SPRITE, INVALID_ATARI_SPRITE, changeObject, newAtariSprite, previewClocks, readAtariSprite, scanlineBytes, serialiseAtariSprite } from './atari-sprite-format';
import { buildAtariSpriteInclude } from './atari-sprite-include';
import { GTIA_PREVIEW } from './gtia-colours';
import { MARIA_PREVIEW } from '../../common/maria-colours';
import { checkSpriteExport, spriteSymbolFor } from './sprite-symbols';

const source = <T,>(name: string, project: T) => ({ id: name, name, project });

describe('NES sprites', () => {
  it('sets both planes for a value 3: bytes 0 and 8 are $80', () => {
    const frame = blankNesFrame();
    frame[0][0] = 3;
    const bytes = nesTileBytes(frame);
    expect([bytes[0], bytes[8]]).toEqual([0x80, 0x80]);
    expect(bytes.filter(Boolean)).toHaveLength(2);
  });

  it('groups three sprites with two palette sets into two loaders and warns', () => {
    const changed: NesSpriteAsset = { ...newNesSprite(), palette: 2, palettes: [[1, 2, 3], ...newNesSprite().palettes.slice(1)] };
    const text = buildNesSpriteInclude('hero-sprites.cbi', [source('hero.nessprite.json', newNesSprite()), source('boss.nessprite.json', changed), source('coin.nessprite', newNesSprite())]);
    const lines = text.split('\n');
    expect(lines.slice(5, 8)).toEqual([
      "' WARNING: the selected sprites disagree about the shared sprite palettes.",
      "' Only one palette loader belongs in a program. Loaders: LOAD_NES_SPRITE_HERO_PALETTES, LOAD_NES_SPRITE_BOSS_PALETTES.",
      '',
    ]);
    expect(lines).toContain("' Sprite palettes: hero.nessprite.json (also used by coin.nessprite)");
    expect(lines).toContain('    SPRITE_PALETTE_SET 0, $01, $02, $03');
    expect(lines).toContain('CONST NES_SPRITE_BOSS_PALETTE_DATA(11) AS U8 =');
    expect(lines).toContain("' Uses sprite palette slot 2; palettes: LOAD_NES_SPRITE_BOSS_PALETTES");
    expect(lines).toContain("' Uses sprite palette slot 0; palettes: LOAD_NES_SPRITE_HERO_PALETTES");
    expect(lines.filter((line) => line.startsWith('PROC '))).toHaveLength(2);
    expect(text.endsWith('00, $00\n')).toBe(true);
  });

  it.each([
    ['{"format":"glimbystudio-nes-sprite","version":2,"frames":[]}', 'Invalid NES sprite project file.'],
    [JSON.stringify({ ...newNesSprite(), frames: [[[4, 0, 0, 0, 0, 0, 0, 0]]] }), BAD_NES_PIXELS],
    [JSON.stringify({ ...newNesSprite(), tileIndex: 256 }), BAD_NES_METADATA],
    [JSON.stringify({ ...newNesSprite(), palettes: [[64, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]] }), BAD_NES_PALETTES],
  ])('refuses %s', (text, error) => expect(readNesSprite(text)).toEqual({ ok: false, error }));

  it('refuses text that is not JSON with its own sentence', () => {
    expect(readNesSprite('{oops')).toEqual({ ok: false, error: INVALID_NES_SPRITE });
  });
});

describe('Atari sprites', () => {
  const withRow = (spriteId: number, row: number[]) => ({ ...newAtariSprite(), spriteId, frames: [Array.from({ length: 16 }, (_, y) => (y === 0 ? row : row.map(() => 0)))] });

  it.each([
    ['pixel 4', [0, 0, 0, 0, 1, 0, 0, 0]],
    ['pixel 0', [1, 0, 0, 0, 0, 0, 0, 0]],
  ])('turns a player row with %s into a missile row of 1, and back into pixel 4', (_case, row) => {
    const missile = changeObject(withRow(0, row), 4);
    expect(missile.frames[0][0]).toEqual([1]);
    expect(changeObject(missile, 1).frames[0][0]).toEqual([0, 0, 0, 0, 1, 0, 0, 0]);
  });

  it('exports a missile as $03 or $00 per row, 16 a frame', () => {
    const bytes = scanlineBytes(withRow(5, [1]).frames[0], 5);
    expect(bytes).toEqual([0x03, ...Array(15).fill(0)]);
    expect(scanlineBytes(withRow(0, [1, 0, 0, 0, 0, 0, 0, 1]).frames[0], 0)[0]).toBe(0x81);
  });

  it('saves a player with the fifth-player flag as false', () => {
    expect(JSON.parse(serialiseAtariSprite({ ...newAtariSprite(), fifthPlayer: true })).fifthPlayer).toBe(false);
    expect(JSON.parse(serialiseAtariSprite({ ...withRow(6, [0]), fifthPlayer: true })).fifthPlayer).toBe(true);
  });

  it.each([
    ['not JSON', 'nope', INVALID_ATARI_SPRITE],
    ['15 rows', JSON.stringify({ ...newAtariSprite(), frames: [Array.from({ length: 15 }, () => Array(8).fill(0))] }), BAD_ATARI_SPRITE],
    ['a player row in a missile', JSON.stringify({ ...newAtariSprite(), spriteId: 4 }), BAD_ATARI_SPRITE],
    ['object 8', JSON.stringify({ ...newAtariSprite(), spriteId: 8 }), BAD_ATARI_SPRITE],
    ['a pixel 2', JSON.stringify(withRow(0, [2, 0, 0, 0, 0, 0, 0, 0])), BAD_ATARI_SPRITE],
  ])('refuses %s', (_case, text, error) => expect(readAtariSprite(text)).toEqual({ ok: false, error }));

  it.each([
    [0, 'normal', 8, 1],
    [0, 'quad', 32, 4],
    [4, 'normal', 2, 2],
    [7, 'double', 4, 4],
  ] as const)('previews object %i at %s size %i clocks wide', (spriteId, size, width, pixelClocks) => {
    expect(previewClocks({ spriteId, size })).toEqual({ width, pixelClocks });
  });

  it('writes the missile loader and the fifth-player note', () => {
    const missile = { ...withRow(4, [1]), fifthPlayer: true, colour: 0x94, size: 'double' as const };
    const lines = buildAtariSpriteInclude('pm-sprites.cbi', [source('shot.atari8sprite.json', missile), source('9lives.atari8sprite', newAtariSprite())]).split('\n');
    expect(lines[0]).toBe("' @glimby-asset kind=sprites name=pm-sprites.cbi target=atari8");
    expect(lines).toContain("' One or more of these sprites expects fifth-player mode: call PMFIFTH_PLAYER 1");
    expect(lines).toContain('CONST ATARI_SPRITE_SHOT_SPRITE_ID = PMG_MISSILE0');
    expect(lines).toContain('CONST ATARI_SPRITE_SHOT_COLOR = $94');
    expect(lines).toContain('CONST ATARI_SPRITE_SHOT_SIZE = PMG_SIZE_DOUBLE');
    expect(lines).toContain('PROC LOAD_ATARI_SPRITE_SHOT(Y AS U8, FRAME AS U8)');
    expect(lines).toContain('PROC LOAD_ATARI_SPRITE_SPRITE_9LIVES(FRAME AS U8)');
    expect(lines).toContain('CONST ATARI_SPRITE_SPRITE_9LIVES_DATA(31) AS U8 =');
  });

  it('previews eight shades a hue, as GTIA drops luminance bit 0, and the reference entries', () => {
    expect([0, 1, 2, 3, 14, 15].map((byte) => GTIA_PREVIEW[byte])).toEqual(['#000000', '#000000', '#242424', '#242424', '#FFFFFF', '#FFFFFF']);
    expect(GTIA_PREVIEW.every((colour, byte) => colour === GTIA_PREVIEW[byte & 0xfe])).toBe(true);
    expect(new Set(GTIA_PREVIEW).size).toBe(128);
    // MARIA reads all four bits: its preview keeps sixteen shades.
    expect([0, 1, 15].map((byte) => MARIA_PREVIEW[byte])).toEqual(['#000000', '#111111', '#FFFFFF']);
    expect([GTIA_PREVIEW[0x10], GTIA_PREVIEW[0x2a], GTIA_PREVIEW[0x94]]).toEqual(['#1A0700', '#DB9F4F', '#11519B']);
    expect(GTIA_PREVIEW.every((colour) => /^#[0-9A-F]{6}$/.test(colour))).toBe(true);
  });
});

describe('sprite export checks', () => {
  it.each([
    ['../x', 1, 'Enter a valid include name without folder traversal.'],
    ['hero', 0, NO_NES_SPRITE_TICKED],
    ['hero', 1, SPRITE_SUFFIX_ERROR],
  ])('checks %s with %i ticked in order', (typed, ticked, error) => {
    expect(checkSpriteExport(typed, ticked, NO_NES_SPRITE_TICKED)).toEqual({ ok: false, error });
  });

  it('names symbols uniquely and by position when nothing is left', () => {
    const used = new Set<string>();
    expect(['hero.nessprite.json', 'hero.nessprite', '__.nessprite'].map((name, i) => spriteSymbolFor(name, '.nessprite', 'NES_SPRITE_', i + 1, used))).toEqual([
      'NES_SPRITE_HERO',
      'NES_SPRITE_HERO_2',
      'NES_SPRITE_SPRITE_3',
    ]);
  });
});
