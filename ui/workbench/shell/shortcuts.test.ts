import { describe, expect, it } from 'vitest';
import { shortcutAction, type KeyChord } from './shortcuts';

const chord = (key: string, mods: Partial<KeyChord> = {}): KeyChord => ({
  key,
  ctrlKey: true,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('global shortcuts', () => {
  it.each([
    ['n', 'newFile'],
    ['O', 'openFile'],
    ['s', 'save'],
    ['b', 'build'],
    ['r', 'buildAndRun'],
    ['w', 'closeTab'],
    [',', 'settings'],
    ['=', 'zoomIn'],
    ['+', 'zoomIn'],
    ['-', 'zoomOut'],
    ['0', 'zoomReset'],
    ['f', 'find'],
    ['z', 'undo'],
  ])('Ctrl+%s is %s', (key, action) => {
    expect(shortcutAction(chord(key))).toBe(action);
  });

  it('redoes with Shift, searches the project with Shift+F, and works with ⌘ as with Ctrl', () => {
    expect(shortcutAction(chord('Z', { shiftKey: true }))).toBe('redo');
    expect(shortcutAction(chord('F', { shiftKey: true }))).toBe('findInProject');
    expect(shortcutAction(chord('F', { shiftKey: true }), 'textField')).toBe('findInProject');
    expect(shortcutAction(chord('s', { ctrlKey: false, metaKey: true }))).toBe('save');
  });

  it('stops the emulator with Shift+F5 and restarts it with Ctrl or ⌘ added; plain F5 is left alone', () => {
    expect(shortcutAction(chord('F5', { ctrlKey: false, shiftKey: true }))).toBe('stopEmulator');
    expect(shortcutAction(chord('F5', { shiftKey: true }))).toBe('restartEmulator');
    expect(shortcutAction(chord('F5', { ctrlKey: false, metaKey: true, shiftKey: true }))).toBe('restartEmulator');
    expect(shortcutAction(chord('F5', { ctrlKey: false }))).toBeNull();
    expect(shortcutAction(chord('F5', { ctrlKey: false, shiftKey: true, altKey: true }))).toBeNull();
  });

  it('ignores Alt, a missing modifier and keys outside the table', () => {
    expect(shortcutAction(chord('s', { altKey: true }))).toBeNull();
    expect(shortcutAction(chord('s', { ctrlKey: false }))).toBeNull();
    expect(shortcutAction(chord('q'))).toBeNull();
    expect(shortcutAction(chord('a'))).toBeNull();
  });

  it('leaves undo, redo and find to a text field other than the code editor', () => {
    expect(shortcutAction(chord('z'), 'textField')).toBeNull();
    expect(shortcutAction(chord('z', { shiftKey: true }), 'textField')).toBeNull();
    expect(shortcutAction(chord('f'), 'textField')).toBeNull();
    expect(shortcutAction(chord('z'), 'codeEditor')).toBe('undo');
    expect(shortcutAction(chord('f'), 'codeEditor')).toBe('find');
    // The rest of the table still works from a text field.
    expect(shortcutAction(chord('s'), 'textField')).toBe('save');
    expect(shortcutAction(chord('0'), 'textField')).toBe('zoomReset');
  });
});
