// The workbench's global keyboard shortcuts: Ctrl or ⌘ (never with Alt) plus one key, and
// Shift+F5 (with Ctrl or ⌘: restart) for the running emulator.

export type ShortcutAction =
  | 'newFile'
  | 'openFile'
  | 'save'
  | 'build'
  | 'buildAndRun'
  | 'closeTab'
  | 'settings'
  | 'zoomIn'
  | 'zoomOut'
  | 'zoomReset'
  | 'find'
  | 'undo'
  | 'redo'
  | 'stopEmulator'
  | 'restartEmulator'
  | 'findInProject';

export interface KeyChord {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

// Where the keyboard focus is when the chord arrives.
export type FocusPlace = 'codeEditor' | 'textField' | 'elsewhere';

const TABLE: Record<string, ShortcutAction> = {
  n: 'newFile',
  o: 'openFile',
  s: 'save',
  b: 'build',
  r: 'buildAndRun',
  w: 'closeTab',
  ',': 'settings',
  '=': 'zoomIn',
  '+': 'zoomIn',
  '-': 'zoomOut',
  '0': 'zoomReset',
  f: 'find',
};

// A text field of its own (the Settings paths, a find box) does these itself.
const LEFT_TO_TEXT_FIELDS = new Set<ShortcutAction | 'selectAll'>(['undo', 'redo', 'find', 'selectAll']);

export function shortcutAction(chord: KeyChord, focus: FocusPlace = 'elsewhere'): ShortcutAction | null {
  if (chord.key === 'F5' && chord.shiftKey && !chord.altKey) return chord.ctrlKey || chord.metaKey ? 'restartEmulator' : 'stopEmulator';
  if (!(chord.ctrlKey || chord.metaKey) || chord.altKey) return null;
  const key = chord.key.toLowerCase();
  let action: ShortcutAction | 'selectAll' | undefined;
  if (key === 'z') action = chord.shiftKey ? 'redo' : 'undo';
  else if (key === 'f' && chord.shiftKey) action = 'findInProject';
  else if (key === 'a') action = 'selectAll';
  else action = TABLE[key];
  if (!action || action === 'selectAll') return null;
  if (focus === 'textField' && LEFT_TO_TEXT_FIELDS.has(action)) return null;
  return action;
}

// Apple platforms name the modifier "⌘"; everywhere else the key caps read "Ctrl+".
export function isApplePlatform(platform: string, userAgent: string): boolean {
  return /Mac|iPhone|iPad|iPod/.test(platform) || /Mac|iPhone|iPad|iPod/.test(userAgent);
}

export const APPLE_PLATFORM =
  typeof navigator !== 'undefined' && isApplePlatform(navigator.platform ?? '', navigator.userAgent ?? '');

const KEYS: Partial<Record<ShortcutAction, string>> = {
  newFile: 'N',
  openFile: 'O',
  save: 'S',
  closeTab: 'W',
  undo: 'Z',
  find: 'F',
  build: 'B',
  buildAndRun: 'R',
  settings: ',',
};

// The key caps the menus, tooltips and hints show.
export function shortcutLabels(apple: boolean): Partial<Record<ShortcutAction, string>> {
  const labels: Partial<Record<ShortcutAction, string>> = {};
  for (const [action, key] of Object.entries(KEYS) as [ShortcutAction, string][]) labels[action] = apple ? `⌘${key}` : `Ctrl+${key}`;
  labels.redo = apple ? '⇧⌘Z' : 'Ctrl+Shift+Z';
  labels.stopEmulator = apple ? '⇧F5' : 'Shift+F5';
  labels.findInProject = apple ? '⇧⌘F' : 'Ctrl+Shift+F';
  labels.restartEmulator = apple ? '⇧⌘F5' : 'Ctrl+Shift+F5';
  return labels;
}

export const SHORTCUT_LABELS = shortcutLabels(APPLE_PLATFORM);
