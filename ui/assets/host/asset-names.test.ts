import { describe, expect, it } from 'vitest';
import { createFileName, freeFileName, routeSpriteFile, sourceTargetFamily } from './asset-names';

describe('sprite routing', () => {
  it.each([
    // The file's own format wins over the active document's machine.
    ['hero.c64sprite.json', 'atari7800', 'sprites'],
    ['hero.c64sprite', 'nes', 'sprites'],
    ['hero.nessprite.json', 'atari7800', 'nesSprites'],
    ['hero.atari8sprite', 'nes', 'atariSprites'],
    ['hero.atari7800sprite.json', 'c64', 'atari7800Sprites'],
    ['title.apple2lores.json', 'atari800', 'appleII'],
    ['title.apple2graphics.json', 'nes', 'appleII'],
    ['my-nessprite-old.json', 'c64', 'nesSprites'],
    // A name that names no machine follows the active document's target.
    ['hero.sprite.json', 'atari7800', 'atari7800Sprites'],
    ['hero.sprite', 'atari5200', 'atariSprites'],
    ['hero.sprite', 'nes', 'nesSprites'],
    ['hero.sprite', 'apple2', 'appleII'],
    ['hero.sprite', 'c64', 'sprites'],
    ['HERO.NESSPRITE', '', 'nesSprites'],
  ])('%s with target %j opens in %s', (name, family, workshop) => {
    expect(routeSpriteFile(name, family)).toBe(workshop);
  });

  it.each([
    ['@OPTION TARGET atari7800\nPRINT 1', 'atari7800'],
    ['  @option system = "NES.pal"', 'nes'],
    ['PRINT 1', 'c64'],
    [null, 'c64'],
  ])('reads the target family of %j', (text, family) => {
    expect(sourceTargetFamily(text)).toBe(family);
  });
});

describe('create file names', () => {
  it.each([
    ['shapes', 'art', 'c64', 'art.shapes.json'],
    ['shapes', 'art.json', 'c64', 'art.shapes.json'],
    ['shapes', 'art.SHAPES.JSON', 'c64', 'art.SHAPES.JSON'],
    ['sprites', 'hero', 'c64', 'hero.c64sprite.json'],
    ['sprites', 'hero.C64SPRITE.JSON', 'c64', 'hero.C64SPRITE.JSON'],
    ['charset', 'font.c64charset.json', 'c64', 'font.c64charset.json'],
    ['charset', 'font.charset', 'atari800', 'font.atari8tiles.json'],
    ['charset', '.tiles.json', 'atari5200', 'tiles.atari8tiles.json'],
    ['charset', '', 'c64', 'charset.c64charset.json'],
    ['appleII', '.apple2graphics.json', 'apple2', 'graphics.apple2graphics.json'],
  ] as const)('%s named %j on %s writes %s', (key, typed, target, name) => {
    const extension = key === 'sprites' ? '.c64sprite.json' : key === 'shapes' ? '.shapes.json' : '';
    expect(createFileName(key, typed, extension, { buildTarget: target })).toBe(name);
  });

  it('numbers a taken name before its whole extension', () => {
    const taken = new Set(['art.shapes.json', 'art-2.shapes.json']);
    expect(freeFileName('art.shapes.json', (name) => taken.has(name))).toBe('art-3.shapes.json');
    expect(freeFileName('new.shapes.json', (name) => taken.has(name))).toBe('new.shapes.json');
  });
});
