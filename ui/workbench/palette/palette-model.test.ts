import { describe, expect, it } from 'vitest';
import { menuGroups } from '../shell/menu-model';
import { fileItems, filterItems, lineTarget, menuCommands, paletteKey } from './palette-model';

const chord = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean; shiftKey: boolean }> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('the command palette', () => {
  it.each([
    [chord('F1'), 'commands'],
    [chord('P', { ctrlKey: true, shiftKey: true }), 'commands'],
    [chord('p', { metaKey: true, shiftKey: true }), 'commands'],
    [chord('p', { ctrlKey: true }), 'files'],
    [chord('g', { ctrlKey: true }), 'line'],
    [chord('p'), null],
    [chord('F1', { ctrlKey: true }), null],
    [chord('p', { ctrlKey: true, altKey: true }), null],
  ])('%j opens %s', (keys, mode) => {
    expect(paletteKey(keys)).toBe(mode);
  });

  it('lists the enabled menu entries with their key caps', () => {
    const items = menuCommands(menuGroups([{ name: 'Race', path: '/p/race.glimby' }], undefined, { save: 'Ctrl+S', build: 'Ctrl+B' }));
    const labels = items.map((item) => item.label);
    expect(labels).toContain('File: Save');
    expect(labels).toContain('Project: Open recent Race');
    expect(items.find((item) => item.label === 'Run: Build')?.shortcut).toBe('Ctrl+B');
    // Workshops this build lacks are disabled in the menu and left out here.
    expect(labels.some((label) => label.includes('Sprite Editor'))).toBe(false);
  });

  it('keeps the entries holding every typed word, best matches first', () => {
    const items = [{ label: 'Edit: Toggle Line Comment' }, { label: 'Format: UPPERCASE' }, { label: 'Edit: Delete Line' }, { label: 'Go: Go to Line' }];
    expect(filterItems(items, 'line').map((item) => item.label)).toEqual(['Edit: Toggle Line Comment', 'Edit: Delete Line', 'Go: Go to Line']);
    expect(filterItems(items, 'to').map((item) => item.label)).toEqual(['Edit: Toggle Line Comment', 'Go: Go to Line']);
    expect(filterItems([{ label: 'Edit: Outdent' }, { label: 'Go: Go to Definition' }], 'go')[0].label).toBe('Go: Go to Definition');
    expect(filterItems(items, 'del li').map((item) => item.label)).toEqual(['Edit: Delete Line']);
    expect(filterItems(items, 'upper')[0].label).toBe('Format: UPPERCASE');
    expect(filterItems(items, 'xyz')).toEqual([]);
    expect(filterItems(items, '')).toHaveLength(4);
  });

  it('shows files by name with their folder, sorted by path', () => {
    expect(fileItems(['src/main.cbs', 'README.md', 'src/lib/gfx.cbi'])).toEqual([
      { label: 'README.md', detail: undefined, path: 'README.md' },
      { label: 'gfx.cbi', detail: 'src/lib', path: 'src/lib/gfx.cbi' },
      { label: 'main.cbs', detail: 'src', path: 'src/main.cbs' },
    ]);
  });

  it.each([
    ['12', 40, { line: 12 }],
    [':7', 40, { line: 7 }],
    ['12:5', 40, { line: 12, column: 5 }],
    ['99', 40, { line: 40 }],
    ['0', 40, { line: 1 }],
    ['abc', 40, null],
    ['', 40, null],
  ])('go to line %j in %i lines: %j', (query, count, target) => {
    expect(lineTarget(query, count)).toEqual(target);
  });
});
