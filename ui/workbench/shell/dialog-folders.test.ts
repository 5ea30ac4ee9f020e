import { describe, expect, it } from 'vitest';
import { folderToRemember, normaliseFolder, openDialogStart, parentFolder, saveDialogStart } from './dialog-folders';

describe('folder normalisation', () => {
  it.each([
    ['  /home/ada/games/  ', '/home/ada/games'],
    ['C:\\Games\\\\', 'C:\\Games'],
    ['C:', 'C:/'],
    ['D:\\', 'D:/'],
    ['///', '/'],
    ['\\\\', '\\'],
    ['/\\', '/'],
    ['   ', ''],
  ])('%j becomes %j', (input, expected) => {
    expect(normaliseFolder(input)).toBe(expected);
  });

  it.each([
    ['/home/ada/main.cbs', '/home/ada'],
    ['/main.cbs', '/'],
    ['C:\\main.cbs', 'C:\\'],
    ['C:\\Games\\x\\main.cbs', 'C:\\Games\\x'],
    ['main.cbs', ''],
  ])('the parent of %j is %j', (input, expected) => {
    expect(parentFolder(input)).toBe(expected);
  });

  it('remembers the chosen folder itself, or the chosen file’s folder', () => {
    expect(folderToRemember('folder', '/home/ada/emus/')).toBe('/home/ada/emus');
    expect(folderToRemember('open', '/home/ada/src/main.cbs')).toBe('/home/ada/src');
    expect(folderToRemember('save', 'C:\\game.glimby')).toBe('C:/');
  });
});

describe('where a dialog starts', () => {
  it('opens at the remembered folder, else at the caller’s default', () => {
    expect(openDialogStart('/home/ada/src', '/home/ada')).toBe('/home/ada/src');
    expect(openDialogStart(null, '/home/ada')).toBe('/home/ada');
    expect(openDialogStart('   ', undefined)).toBeUndefined();
  });

  it.each([
    ['inside the default folder', '/p/game/src/sprites', '/p/game/src/hero.json', '/p/game/src/sprites/hero.json'],
    ['the default folder itself, other case and separators', 'C:/P/Game', 'c:\\p\\game\\x.glimby', 'C:/P/Game/x.glimby'],
    ['outside the project', '/elsewhere', '/p/game/x.glimby', '/p/game/x.glimby'],
    ['a sibling whose name starts like the folder', '/p/game2', '/p/game/x.glimby', '/p/game/x.glimby'],
    ['nothing remembered', null, '/p/game/x.glimby', '/p/game/x.glimby'],
  ])('save with a remembered folder %s', (_label, remembered, defaultPath, expected) => {
    expect(saveDialogStart(remembered, defaultPath)).toBe(expected);
  });
});
