// The code editor's own commands for the menus and shortcuts (undo, redo, find, focus).
// The window's first chunk holds this module, so it carries no editor code: the editor
// hands over its view and its commands when it mounts.
import type { EditorView } from '@codemirror/view';

let active: EditorView | null = null;
let commands: Record<'undo' | 'redo' | 'selectAll', (view: EditorView) => boolean> | null = null;

export function setActiveEditor(editor: EditorView | null, editorCommands: typeof commands = null): void {
  active = editor;
  commands = editorCommands;
}

export function activeCodeEditor(): EditorView | null {
  return active;
}

export type EditorCommand = 'undo' | 'redo' | 'find' | 'selectAll';

// The workbench's own find bar takes Find when it is mounted with the editor.
let findOpener: (() => void) | null = null;
let findCloser: (() => void) | null = null;

export function setFindOpener(opener: (() => void) | null, closer: (() => void) | null = null): void {
  findOpener = opener;
  findCloser = closer;
}

export function runEditorCommand(command: EditorCommand): void {
  if (!active) return;
  if (command === 'find') {
    findOpener?.();
    return;
  }
  active.focus();
  commands?.[command](active);
}

// True while the keyboard focus is inside the code editor.
export function codeEditorHasFocus(): boolean {
  return active?.hasFocus ?? false;
}

// Opening a help page closes the code editor's find bar.
export function closeFindBar(): void {
  findCloser?.();
}
