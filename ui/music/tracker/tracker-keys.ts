// The tracker grid's key map: which key does what in a pattern grid. Pure, so the table of
// keys can be tested without a page. The piano keys go by the key's place on the keyboard
// (KeyboardEvent.code), so a German or French layout plays the same two rows; digits and
// effect letters go by the character the key types.

export type TrackerColumn = 'note' | 'instrument' | 'effect';
export const TRACKER_COLUMNS: readonly TrackerColumn[] = ['note', 'instrument', 'effect'];

export interface TrackerKey {
  code: string;
  key: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export type TrackerAction =
  | { kind: 'move'; rows: number; columns: number; select: boolean }
  | { kind: 'jump'; to: 'start' | 'end'; select: boolean }
  | { kind: 'channel'; delta: 1 | -1 }
  | { kind: 'note'; semitone: number }
  | { kind: 'note-off' }
  | { kind: 'clear' }
  | { kind: 'hex-digit'; value: number }
  | { kind: 'effect-char'; char: string }
  | { kind: 'octave'; delta: 1 | -1 }
  | { kind: 'copy' }
  | { kind: 'cut' }
  | { kind: 'paste' }
  | { kind: 'select-all' }
  | { kind: 'transpose'; semitones: number }
  | { kind: 'interpolate' }
  | { kind: 'undo' }
  | { kind: 'redo' }
  | { kind: 'play-from-cursor' }
  | { kind: 'toggle-follow' }
  | { kind: 'type-text' };

/** Rows that Page Up and Page Down move. */
export const PAGE_ROWS = 16;

// The lower piano row: Z is C of the current octave, the row above it holds the sharps; the
// keys past M run on into the next octave, as in every tracker since the Amiga.
const LOWER_PIANO: Readonly<Record<string, number>> = {
  KeyZ: 0, KeyS: 1, KeyX: 2, KeyD: 3, KeyC: 4, KeyV: 5, KeyG: 6, KeyB: 7, KeyH: 8, KeyN: 9, KeyJ: 10, KeyM: 11,
  Comma: 12, KeyL: 13, Period: 14, Semicolon: 15, Slash: 16,
};
// The upper piano row: Q is C one octave up, the digit row holds its sharps.
const UPPER_PIANO: Readonly<Record<string, number>> = {
  KeyQ: 12, Digit2: 13, KeyW: 14, Digit3: 15, KeyE: 16, KeyR: 17, Digit5: 18, KeyT: 19, Digit6: 20, KeyY: 21, Digit7: 22, KeyU: 23,
  KeyI: 24, Digit9: 25, KeyO: 26, Digit0: 27, KeyP: 28,
};
const NOTE_OFF_CODES = new Set(['Digit1', 'Minus', 'NumpadSubtract']);

/** The semitone above the current octave's C that a piano key plays, or null for other keys. */
export function pianoSemitone(code: string): number | null {
  return LOWER_PIANO[code] ?? UPPER_PIANO[code] ?? null;
}

function hexDigit(key: string): number | null {
  return /^[0-9a-fA-F]$/.test(key) ? Number.parseInt(key, 16) : null;
}

function navigation(key: TrackerKey): TrackerAction | null {
  const select = key.shiftKey;
  switch (key.code) {
    case 'ArrowUp':
      return { kind: 'move', rows: -1, columns: 0, select };
    case 'ArrowDown':
      return { kind: 'move', rows: 1, columns: 0, select };
    case 'ArrowLeft':
      return { kind: 'move', rows: 0, columns: -1, select };
    case 'ArrowRight':
      return { kind: 'move', rows: 0, columns: 1, select };
    case 'PageUp':
      return { kind: 'move', rows: -PAGE_ROWS, columns: 0, select };
    case 'PageDown':
      return { kind: 'move', rows: PAGE_ROWS, columns: 0, select };
    case 'Home':
      return { kind: 'jump', to: 'start', select };
    case 'End':
      return { kind: 'jump', to: 'end', select };
    case 'Tab':
      return { kind: 'channel', delta: key.shiftKey ? -1 : 1 };
    default:
      return null;
  }
}

function withControl(key: TrackerKey): TrackerAction | null {
  const letter = key.key.length === 1 ? key.key.toLowerCase() : '';
  if (key.code === 'PageUp') return { kind: 'octave', delta: 1 };
  if (key.code === 'PageDown') return { kind: 'octave', delta: -1 };
  if (key.code === 'ArrowUp') return { kind: 'transpose', semitones: key.shiftKey ? 12 : 1 };
  if (key.code === 'ArrowDown') return { kind: 'transpose', semitones: key.shiftKey ? -12 : -1 };
  if (key.shiftKey) return letter === 'z' ? { kind: 'redo' } : null;
  switch (letter) {
    case 'c':
      return { kind: 'copy' };
    case 'x':
      return { kind: 'cut' };
    case 'v':
      return { kind: 'paste' };
    case 'a':
      return { kind: 'select-all' };
    case 'z':
      return { kind: 'undo' };
    case 'y':
      return { kind: 'redo' };
    case 'i':
      return { kind: 'interpolate' };
    default:
      return null;
  }
}

/** What a key pressed in the grid does, with the cursor in the given column; null leaves the key alone. */
export function trackerKeyAction(key: TrackerKey, column: TrackerColumn): TrackerAction | null {
  if (key.metaKey || key.altKey) return null;
  if (key.ctrlKey) return withControl(key);
  const moved = navigation(key);
  if (moved) return moved;
  if (key.code === 'NumpadDivide') return { kind: 'octave', delta: -1 };
  if (key.code === 'NumpadMultiply') return { kind: 'octave', delta: 1 };
  if (key.code === 'Delete') return { kind: 'clear' };
  if (key.code === 'Enter' || key.code === 'NumpadEnter') return { kind: 'type-text' };
  if (key.code === 'F7') return { kind: 'play-from-cursor' };
  if (key.code === 'ScrollLock') return { kind: 'toggle-follow' };
  if (key.shiftKey && column === 'note') return null;
  if (column === 'note') {
    if (NOTE_OFF_CODES.has(key.code)) return { kind: 'note-off' };
    const semitone = pianoSemitone(key.code);
    return semitone === null ? null : { kind: 'note', semitone };
  }
  if (column === 'instrument') {
    const value = hexDigit(key.key);
    return value === null ? null : { kind: 'hex-digit', value };
  }
  return key.key.length === 1 && key.key !== ' ' ? { kind: 'effect-char', char: key.key } : null;
}

/** The keys of the grid, for the workshop's help and the command list. */
export const TRACKER_SHORTCUTS: readonly (readonly [string, string])[] = [
  ['Z S X D C V G B H N J M , L . ; /', 'Enter notes from C of the current octave'],
  ['Q 2 W 3 E R 5 T 6 Y 7 U I 9 O 0 P', 'Enter notes one octave up'],
  ['1 or -', 'Note off'],
  ['Numpad / and *, Ctrl+Page Down and Ctrl+Page Up', 'Octave down and up'],
  ['Arrow keys', 'Move the cursor by cell'],
  ['Tab, Shift+Tab', 'Next and previous voice or lane'],
  ['Page Up, Page Down', 'Move 16 rows'],
  ['Home, End', "The pattern's first and last row"],
  ['Shift+arrows, drag', 'Select a block'],
  ['Ctrl+C, Ctrl+X, Ctrl+V', 'Copy, cut and paste the block'],
  ['Ctrl+A', 'Select the whole pattern'],
  ['Delete', 'Clear the cell or the block'],
  ['Ctrl+Up, Ctrl+Down', 'Transpose by a semitone'],
  ['Ctrl+Shift+Up, Ctrl+Shift+Down', 'Transpose by an octave'],
  ['Ctrl+I', 'Interpolate the effect values of a column'],
  ['0-9, A-F', 'Instrument and effect digits'],
  ['Enter', 'Type a note name, instrument or effect'],
  ['Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z', 'Undo and redo'],
  ['F7', 'Play from the cursor'],
  ['Scroll Lock', 'Follow the playing row on or off'],
];
