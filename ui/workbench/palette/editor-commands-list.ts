// The editor's own commands in the palette, with their keys. Each loads the editor's code
// when it runs, so the palette keeps it out of the window's first chunk.
import { APPLE_PLATFORM } from '../shell/shortcuts';
import { resetCodeSize, zoomCode } from '../shell/workbench-actions';
import { openPalette } from './palette-store';
import type { PaletteItem } from './palette-model';

const MOD = APPLE_PLATFORM ? '⌘' : 'Ctrl+';
const SHIFT_MOD = APPLE_PLATFORM ? '⇧⌘' : 'Ctrl+Shift+';

const actions = () => import('../language/editor-actions');
const navigation = async (references: boolean) => {
  const [{ activeCodeEditor }, { navigateFrom, findReferencesFrom }] = await Promise.all([import('../documents/editor-commands'), import('../language/navigation')]);
  const view = activeCodeEditor();
  if (!view) return;
  view.focus();
  const head = view.state.selection.main.head;
  const coords = view.coordsAtPos(head);
  const pointer = coords ? { left: coords.left, top: coords.bottom + 4 } : null;
  await (references ? findReferencesFrom(view.state, head, pointer) : navigateFrom(view.state, head, null));
};
const lineAction = (action: 'commentLine' | 'blockComment' | 'indent' | 'outdent' | 'duplicateLine' | 'deleteLine') => () =>
  actions().then((module) => module.runEditAction(action));

export const EDITOR_COMMANDS: Array<PaletteItem & { run: () => Promise<unknown> | void }> = [
  { label: 'Go: Quick Open File', shortcut: `${MOD}P`, run: () => openPalette('files') },
  { label: 'Go: Go to Line', shortcut: `${MOD}G`, run: () => openPalette('line') },
  { label: 'Go: Go to Definition', shortcut: 'F12', run: () => navigation(false) },
  { label: 'Go: Find References', shortcut: 'Shift+F12', run: () => navigation(true) },
  { label: 'Format: UPPERCASE', shortcut: `${SHIFT_MOD}U`, run: () => actions().then((module) => module.formatActive('uppercase')) },
  { label: 'Format: Proper Case', run: () => actions().then((module) => module.formatActive('initial')) },
  { label: 'Edit: Toggle Line Comment', run: lineAction('commentLine') },
  { label: 'Edit: Toggle Block Comment', run: lineAction('blockComment') },
  { label: 'Edit: Indent Selection', run: lineAction('indent') },
  { label: 'Edit: Outdent Selection', run: lineAction('outdent') },
  { label: 'Edit: Duplicate Line', run: lineAction('duplicateLine') },
  { label: 'Edit: Delete Line', run: lineAction('deleteLine') },
  { label: 'Edit: Add Cursor Below', shortcut: `${MOD}Alt+↓`, run: () => import('./editor-run').then((module) => module.addCursorBelow()) },
  { label: 'Edit: Select Next Occurrence', shortcut: `${MOD}D`, run: () => import('./editor-run').then((module) => module.selectNext()) },
  { label: 'Edit: Trigger Suggestions', shortcut: 'Ctrl+Space', run: () => import('./editor-run').then((module) => module.suggest()) },
  { label: 'View: Zoom In Code', shortcut: `${MOD}=`, run: () => zoomCode(1) },
  { label: 'View: Zoom Out Code', shortcut: `${MOD}-`, run: () => zoomCode(-1) },
  { label: 'View: Reset Code Size', shortcut: `${MOD}0`, run: () => resetCodeSize() },
  { label: 'View: Fold All', run: () => import('./editor-run').then((module) => module.foldEverything()) },
  { label: 'View: Unfold All', run: () => import('./editor-run').then((module) => module.unfoldEverything()) },
];
