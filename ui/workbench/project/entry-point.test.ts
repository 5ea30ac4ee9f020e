import { describe, expect, it } from 'vitest';
import { afterDeleteMessage, deletesEntryPoint, entryPointRepairMessage, mainAfterDelete, resolveEntryPoint } from './entry-point';

describe('entry point', () => {
  it.each([
    ['declared by short name, src/ wins over tools/', 'main.cbs', ['tools/main.cbs', 'src/main.cbs'], 'src/main.cbs', true],
    ['declared in full', 'src/game.cbs', ['src/a.cbs', 'src/game.cbs'], 'src/game.cbs', true],
    ['declared, case ignored', 'SRC/Main.cbs', ['src/main.cbs'], 'src/main.cbs', true],
    ['declared, Windows separators in the list', 'src/main.cbs', ['src\\main.cbs'], 'src/main.cbs', true],
    ['same file name elsewhere', 'src/game.cbs', ['lib/deep/game.cbs', 'src/a.cbs'], 'lib/deep/game.cbs', false],
    ['missing: first source under src/', 'src/game.cbs', ['src/b.cbs', 'src/a.cbs', 'a.cbs'], 'src/a.cbs', false],
    ['missing: shallower before deeper under src/', '', ['src/x/a.cbs', 'src/z.cbs'], 'src/z.cbs', false],
    ['no src/: best source anywhere', '', ['notes.txt', 'lib/x.bas', 'y.cbi'], 'y.cbi', false],
    ['nothing to build', 'src/main.cbs', ['readme.txt'], null, false],
  ])('%s', (_label, main, files, chosen, declared) => {
    const entry = resolveEntryPoint(main, files, '/p/game/game.glimby');
    expect(entry.relativePath).toBe(chosen);
    expect(entry.declared).toBe(declared);
    expect(entry.needsRepair).toBe(chosen === null);
    expect(entry.path).toBe(chosen === null ? null : `/p/game/${chosen}`);
  });

  it('joins Windows project paths with backslashes', () => {
    expect(resolveEntryPoint('', ['src/a.cbs'], 'C:\\Games\\X\\x.glimby').path).toBe('C:\\Games\\X\\src\\a.cbs');
  });

  it('words the repair for a named and for a missing entry point', () => {
    expect(entryPointRepairMessage('src/game.cbs', 'src/a.cbs')).toBe(
      'The project named its entry point src/game.cbs, and src/a.cbs is the file that answers to it. The project now names src/a.cbs.',
    );
    expect(entryPointRepairMessage('', 'src/a.cbs')).toBe('The project had no entry point, so it now names src/a.cbs.');
  });
});

describe('after a delete', () => {
  it.each([
    ['src/main.cbs', ['src/main.cbs'], true],
    ['src/main.cbs', ['main.cbs'], true],
    ['main.cbs', ['src/main.cbs'], true],
    ['src/main.cbs', ['src/other.cbs'], false],
    ['', ['src/main.cbs'], false],
  ])('main %j with %j deleted: %s', (main, deleted, hit) => {
    expect(deletesEntryPoint(main, deleted)).toBe(hit);
  });

  it('hands over to the alphabetically first remaining src/ .cbs', () => {
    const files = ['src/main.cbs', 'src/zeta.cbs', 'src/alpha.cbs', 'src/inc.cbi', 'other/a.cbs'];
    expect(mainAfterDelete(files, ['src/main.cbs'])).toBe('src/alpha.cbs');
    expect(mainAfterDelete(['src/main.cbs', 'src/x.cbi'], ['src/main.cbs'])).toBe('');
    expect(afterDeleteMessage('src/alpha.cbs')).toBe('Startup file deleted. src/alpha.cbs is now the startup file.');
    expect(afterDeleteMessage('')).toBe('Startup file deleted. No .cbs files remain in the project.');
  });
});
