// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const editor = vi.hoisted(() => ({ focused: false, commands: [] as string[] }));
vi.mock('../documents/editor-commands', () => ({
  codeEditorHasFocus: () => editor.focused,
  runEditorCommand: (command: string) => editor.commands.push(command),
}));
vi.mock('../documents/document-actions', () => ({
  closeActive: vi.fn(),
  newDocument: vi.fn(),
  openFileWithDialog: vi.fn(),
  saveActive: vi.fn(),
}));

import { startGlobalKeys } from './global-keys';
import { assetHost } from '../../assets/host/asset-host';
import { getPreferences, setEditorFontSize } from '../settings/preferences';

let stop: () => void;

beforeEach(() => {
  editor.focused = false;
  editor.commands = [];
  document.body.innerHTML = '<input id="field" type="text"><div data-zoom-surface="code"><span id="code">x</span></div>';
  setEditorFontSize(14);
  stop = startGlobalKeys();
});
afterEach(() => stop());

function press(key: string, init: KeyboardEventInit = {}, target: EventTarget = document.body): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, ctrlKey: true, bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

describe('capture-phase shortcuts', () => {
  it('send undo, redo and find to the code editor and take the browser default away', () => {
    editor.focused = true;
    expect(press('z').defaultPrevented).toBe(true);
    expect(press('Z', { shiftKey: true }).defaultPrevented).toBe(true);
    expect(press('f').defaultPrevented).toBe(true);
    expect(editor.commands).toEqual(['undo', 'redo', 'find']);
  });

  it('never send undo to the hidden code while a workshop without a history of its own is shown', () => {
    editor.focused = true;
    const before = assetHost.get();
    assetHost.update((state) => ({ ...state, open: 'sound' }));
    try {
      press('z');
      press('Z', { shiftKey: true });
      expect(editor.commands).toEqual([]);
    } finally {
      assetHost.update(() => before);
    }
  });

  it('leave undo, redo, find and select-all to another text field that has the focus', () => {
    const field = document.getElementById('field') as HTMLInputElement;
    field.focus();
    for (const [key, shift] of [['z', false], ['z', true], ['f', false], ['a', false]] as const) {
      expect(press(key, { shiftKey: shift }, field).defaultPrevented).toBe(false);
    }
    expect(editor.commands).toEqual([]);
    // The code-size shortcuts still work from the field.
    expect(press('=', {}, field).defaultPrevented).toBe(true);
    expect(getPreferences().editorFontSize).toBe(15);
  });

  it('take Ctrl+R away from the page even though Build is not wired here', () => {
    expect(press('r').defaultPrevented).toBe(true);
    expect(press('s', { altKey: true }).defaultPrevented).toBe(false);
  });
});

// File actions run on a later turn of the event loop.
const settle = () => new Promise((done) => setTimeout(done, 0));

describe('while a modal dialog is open', () => {
  it('does nothing for the workbench shortcuts, and Ctrl+, keeps the Settings preview', async () => {
    const actions = await import('../documents/document-actions');
    const { getLayout, openSettings, updateLayout } = await import('./layout-state');
    document.body.insertAdjacentHTML(
      'beforeend',
      '<div role="dialog" aria-modal="true"><input id="dialog-field" type="text"></div>',
    );
    openSettings('appearance');
    updateLayout({ previewScale: 1.25 });
    const field = document.getElementById('dialog-field') as HTMLInputElement;
    for (const target of [document.body, field]) {
      for (const key of ['w', 'o', 'n', 's', ',', '=', '-', '0']) press(key, {}, target);
    }
    await settle();
    expect(actions.closeActive).not.toHaveBeenCalled();
    expect(actions.openFileWithDialog).not.toHaveBeenCalled();
    expect(actions.newDocument).not.toHaveBeenCalled();
    expect(actions.saveActive).not.toHaveBeenCalled();
    expect(getPreferences().editorFontSize).toBe(14);
    expect(getLayout()).toMatchObject({ settingsOpen: true, previewScale: 1.25 });
    openSettings('toolchain'); // the menu's way in changes the section only
    expect(getLayout()).toMatchObject({ settingsSection: 'toolchain', previewScale: 1.25 });
    // The dialog's own text field keeps its undo.
    field.focus();
    expect(press('z', {}, field).defaultPrevented).toBe(false);
    document.querySelector('[role="dialog"]')!.remove();
    press('w');
    await settle();
    expect(actions.closeActive).toHaveBeenCalledTimes(1);
  });

  it('does nothing while a question is asked either, so Ctrl+S cannot start a second save', async () => {
    const actions = await import('../documents/document-actions');
    document.body.insertAdjacentHTML('beforeend', '<div role="alertdialog" aria-modal="true"><button>Cancel</button></div>');
    press('s');
    await settle();
    expect(actions.saveActive).not.toHaveBeenCalled();
    document.querySelector('[role="alertdialog"]')!.remove();
  });
});

describe('wheel zoom', () => {
  const wheel = (deltaY: number, init: WheelEventInit = {}) => {
    const event = new WheelEvent('wheel', { deltaY, ctrlKey: true, bubbles: true, cancelable: true, ...init });
    document.getElementById('code')!.dispatchEvent(event);
    return event;
  };

  it('zooms over the code editor with Ctrl held, one step per burst, and not elsewhere', () => {
    expect(wheel(-100).defaultPrevented).toBe(true);
    expect(wheel(-100).defaultPrevented).toBe(true);
    expect(getPreferences().editorFontSize).toBe(15);
    const elsewhere = new WheelEvent('wheel', { deltaY: -100, ctrlKey: true, bubbles: true, cancelable: true });
    document.getElementById('field')!.dispatchEvent(elsewhere);
    expect(elsewhere.defaultPrevented).toBe(false);
  });

  it('counts a Control key seen pressed and forgets it when the window loses focus', () => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Control' }));
    expect(wheel(100, { ctrlKey: false }).defaultPrevented).toBe(true);
    expect(getPreferences().editorFontSize).toBe(13);
    window.dispatchEvent(new Event('blur'));
    expect(wheel(100, { ctrlKey: false }).defaultPrevented).toBe(false);
  });
});
