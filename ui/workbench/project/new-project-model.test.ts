import { describe, expect, it } from 'vitest';
import { computerOptionLabel, newProjectManifest, newProjectPaths, normaliseParent, starterSource, validateNewProject } from './new-project-model';
import { findTarget } from './targets';

describe('new project names', () => {
  it.each([
    ['   ', '/p', 'Enter a project name.'],
    ['a/b', '/p', 'Project name cannot contain path separators.'],
    ['a\\b', '/p', 'Project name cannot contain path separators.'],
    ['..', '/p', 'Project name cannot be "." or "..".'],
    [' . ', '/p', 'Project name cannot be "." or "..".'],
    ['Space: Race', '/p', 'Project name cannot contain < > : " | ? * or control characters.'],
    ['tab\there', '/p', 'Project name cannot contain < > : " | ? * or control characters.'],
    ['Race.', '/p', 'Project name cannot end with a dot.'],
    ['Space Race', '  ', 'Choose a parent folder.'],
    ['Space Race ', '/p', null],
    ['Ünïcode – 64', '/p', null],
  ])('%j in %j: %j', (name, parent, message) => {
    expect(validateNewProject({ name, parent }, true)).toBe(message);
  });

  it('needs no parent folder in the browser preview', () => {
    expect(validateNewProject({ name: 'x', parent: '' }, false)).toBeNull();
  });
});

describe('where a new project goes', () => {
  it.each([
    ['/home/u/Programming/', '/home/u/Programming'],
    ['  C:\\Games\\\\ ', 'C:\\Games'],
    ['D:', 'D:/'],
    ['D:\\', 'D:/'],
    ['///', '/'],
    ['\\\\', '\\'],
  ])('parent %j is remembered as %j', (raw, normal) => expect(normaliseParent(raw)).toBe(normal));

  it('puts the manifest and main source inside a folder named after the project', () => {
    expect(newProjectPaths('/p/', 'Race')).toEqual({ folder: '/p/Race', manifestPath: '/p/Race/Race.glimby', mainPath: '/p/Race/src/main.cbs' });
    expect(newProjectPaths('', 'Race').manifestPath).toBe('Race/Race.glimby');
  });

  it('records name, target, folder and main (empty for an empty project)', () => {
    expect(newProjectManifest('Race', 'nes', '/p/Race', false)).toMatchObject({ name: 'Race', target: 'nes', targets: ['nes'], folder: '/p/Race', main: 'src/main.cbs' });
    expect(newProjectManifest('Race', 'c64', '/p/Race', true).main).toBe('');
  });
});

describe('starter sources', () => {
  it.each([
    ['nes', '@OPTION TARGET nes\n@OPTION MAPPER nrom\n', 19],
    ['nes.mmc1', '@OPTION TARGET nes\n', 19],
    ['atari5200', '@OPTION TARGET atari5200\n\n', 17],
    ['atari800', '@OPTION TARGET atari800\n', 17],
    ['c64', '@OPTION TARGET c64\n\nPROC MAIN\nENDPROC\n', 4],
    ['zx81.tape', '@OPTION TARGET zx81.tape\n', 4],
  ])('%s starts %j with %i lines', (target, start, lineCount) => {
    const text = starterSource(target);
    expect(text.startsWith(start)).toBe(true);
    expect(text.endsWith('\n')).toBe(true);
    expect(text.split('\n')).toHaveLength(lineCount + 1);
  });

  it('indents the NES loop with four spaces per level', () => {
    expect(starterSource('nes')).toContain('\n    WHILE 1 = 1\n        frame = frame + 1\n        DELAY 1\n    ENDWHILE\nENDPROC\n');
  });
});

it('labels preview computers in the list', () => {
  expect(computerOptionLabel(findTarget('msx')!, [])).toBe('MSX — not yet supported');
  expect(computerOptionLabel(findTarget('msx')!, ['msx'])).toBe('MSX — newly working');
  expect(computerOptionLabel(findTarget('c64')!, [])).toBe('Commodore 64');
});
