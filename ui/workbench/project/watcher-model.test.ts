import { describe, expect, it } from 'vitest';
import type { Document } from '../documents/document-model';
import { assetListsFromPaths, changeLogLine, documentChanges, pollStep, type PollInput } from './watcher-model';

const state = (path: string, modified = 1, size = 10) => ({ path, modified, size });

function poll(overrides: Partial<PollInput>) {
  return pollStep({ previous: [], states: [], baseline: new Map(), rebaseline: false, openPaths: new Set(), ...overrides });
}

describe('a poll of the file states', () => {
  const before = new Map([
    ['src/a.cbs', '1:10'],
    ['notes.txt', '1:10'],
  ]);

  it.each([
    ['a new modified time', [state('src/a.cbs', 2), state('notes.txt')], {}, ['src/a.cbs']],
    ['a new size only', [state('src/a.cbs'), state('notes.txt', 1, 11)], {}, ['notes.txt']],
    ['nothing new', [state('src/a.cbs'), state('notes.txt')], {}, []],
    ['a re-baselining poll', [state('src/a.cbs', 2), state('notes.txt', 2)], { rebaseline: true }, []],
    ['a file open in a tab', [state('src/a.cbs', 2), state('notes.txt', 2)], { openPaths: new Set(['src/a.cbs']) }, ['notes.txt']],
    ['a file with no baseline yet', [state('src/a.cbs'), state('notes.txt'), state('src/new.cbs', 9)], {}, []],
  ])('%s', (_label, states, extra, changed) => {
    expect(poll({ previous: ['notes.txt', 'src/a.cbs'], states, baseline: before, ...extra }).changed).toEqual(changed);
  });

  it('leaves dot paths and binary files out of the baseline', () => {
    const result = poll({ states: [state('.env'), state('src/.hidden.cbs'), state('sprites/a.png'), state('src/main.cbs'), state('sprites/.gitkeep')] });
    expect([...result.baseline.keys()]).toEqual(['src/main.cbs']);
  });

  it('counts added and removed paths and notices a change of order', () => {
    const result = poll({ previous: ['a.txt', 'b.txt'], states: [state('b.txt'), state('c.txt')] });
    expect(result).toMatchObject({ listChanged: true, added: ['c.txt'], removed: ['a.txt'], files: ['b.txt', 'c.txt'] });
    expect(poll({ previous: ['b.txt', 'a.txt'], states: [state('a.txt'), state('b.txt')] })).toMatchObject({ listChanged: true, added: [], removed: [] });
    expect(poll({ previous: ['a.txt'], states: [state('a.txt')] }).listChanged).toBe(false);
  });
});

describe('asset lists from the folders', () => {
  it('sorts each file into its list by folder and suffix, keeping listing order', () => {
    const lists = assetListsFromPaths([
      'charsets/font.64c',
      'music/song.wav',
      'music/tune.json',
      'shapes/ship.shapes.json',
      'sound/zap.sfx',
      'sounds/old.c64sound',
      'sprites/deep/hero.C64Sprite.json',
      'sprites/hero.png',
      'src/main.cbs',
      'tiles/map.nestilemap.json',
      'tiles/set.atari8tiles',
      'charsets/x.atari8charset.json',
      'tiles/font.64c',
    ]);
    expect(lists).toEqual({
      sprites: ['sprites/deep/hero.C64Sprite.json'],
      charsets: ['charsets/font.64c', 'charsets/x.atari8charset.json', 'tiles/set.atari8tiles'],
      tilemaps: ['tiles/map.nestilemap.json'],
      shapes: ['shapes/ship.shapes.json'],
      sounds: ['sound/zap.sfx', 'sounds/old.c64sound'],
      music: ['music/song.wav', 'music/tune.json'],
    });
  });
});

describe('documents after a change of the file list', () => {
  const doc = (relativePath: string, dirty = false): Document => ({
    id: `file:/p/${relativePath}`,
    path: `/p/${relativePath}`,
    name: relativePath.slice(relativePath.lastIndexOf('/') + 1),
    relativePath,
    content: dirty ? 'edited' : 'x',
    savedContent: 'x',
  });

  it('opens only sources new to the listing, so a closed tab stays closed', () => {
    const change = documentChanges(['src/new.cbs', 'notes.txt', 'src/open.cbs'], ['src/closed.cbs', 'src/new.cbs', 'src/open.cbs', 'notes.txt'], [doc('src/open.cbs')]);
    expect(change.open).toEqual(['src/new.cbs']);
  });

  it('closes clean tabs of vanished sources and keeps dirty ones and files outside the project', () => {
    const outside: Document = { id: 'file:/tmp/x.cbs', path: '/tmp/x.cbs', name: 'x.cbs', content: '', savedContent: '' };
    const change = documentChanges([], ['src/kept.cbs'], [doc('src/gone.cbs'), doc('src/dirty.cbs', true), doc('src/kept.cbs'), outside]);
    expect(change.close).toEqual(['file:/p/src/gone.cbs']);
  });

  it.each([
    [1, 0, 'Project files changed on disk — detected 1 new file'],
    [2, 3, 'Project files changed on disk — detected 2 new files; 3 files removed'],
    [0, 1, 'Project files changed on disk — 1 file removed'],
    [0, 0, 'Project files changed on disk.'],
  ])('logs %i added and %i removed as %j', (added, removed, line) => {
    expect(changeLogLine(added, removed)).toBe(line);
  });
});
