// The code editor's own commands for the menus and shortcuts (undo, redo, find, focus).
import type { monaco } from './monaco-setup';

let active: monaco.editor.IStandaloneCodeEditor | null = null;

export function setActiveEditor(editor: monaco.editor.IStandaloneCodeEditor | null): void {
  active = editor;
}

export function activeCodeEditor(): monaco.editor.IStandaloneCodeEditor | null {
  return active;
}

export type EditorCommand = 'undo' | 'redo' | 'find' | 'selectAll';

const ACTIONS: Record<EditorCommand, string> = {
  undo: 'undo',
  redo: 'redo',
  find: 'actions.find',
  selectAll: 'editor.action.selectAll',
};

// The workbench's own find bar takes Find when it is mounted with the editor.
let findOpener: (() => void) | null = null;

export function setFindOpener(opener: (() => void) | null): void {
  findOpener = opener;
}

export function runEditorCommand(command: EditorCommand): void {
  if (!active) return;
  if (command === 'find' && findOpener) return findOpener();
  active.focus();
  active.trigger('workbench', ACTIONS[command], null);
}

// True while the keyboard focus is inside the code editor.
export function codeEditorHasFocus(): boolean {
  return active?.hasTextFocus() ?? false;
}

// Opening a help page closes the code editor's find bar.
export function closeFindBar(): void {
  active?.trigger('workbench', 'closeFindWidget', null);
}
