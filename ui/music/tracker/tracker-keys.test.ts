import { describe, expect, it } from 'vitest';
import { trackerKeyAction, type TrackerColumn, type TrackerKey } from './tracker-keys';

function key(code: string, keyText = '', mods: Partial<TrackerKey> = {}): TrackerKey {
  return { code, key: keyText, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...mods };
}

describe('the tracker key map', () => {
  it.each<[string, TrackerKey, TrackerColumn, unknown]>([
    ['Z is C of the octave', key('KeyZ', 'z'), 'note', { kind: 'note', semitone: 0 }],
    ['M is B', key('KeyM', 'm'), 'note', { kind: 'note', semitone: 11 }],
    ['comma runs on into the next C', key('Comma', ','), 'note', { kind: 'note', semitone: 12 }],
    ['Q is C an octave up', key('KeyQ', 'q'), 'note', { kind: 'note', semitone: 12 }],
    ['2 is C# an octave up', key('Digit2', '2'), 'note', { kind: 'note', semitone: 13 }],
    ['a German Y key (code KeyZ) still plays C', key('KeyZ', 'y'), 'note', { kind: 'note', semitone: 0 }],
    ['1 is note off', key('Digit1', '1'), 'note', { kind: 'note-off' }],
    ['minus is note off', key('Minus', '-'), 'note', { kind: 'note-off' }],
    ['A is not a piano key', key('KeyA', 'a'), 'note', null],
    ['a hex letter in the instrument column', key('KeyB', 'b'), 'instrument', { kind: 'hex-digit', value: 11 }],
    ['a digit in the instrument column', key('Digit7', '7'), 'instrument', { kind: 'hex-digit', value: 7 }],
    ['G is no hex digit', key('KeyG', 'g'), 'instrument', null],
    ['a letter in the effect column', key('KeyV', 'v'), 'effect', { kind: 'effect-char', char: 'v' }],
    ['Delete clears', key('Delete'), 'effect', { kind: 'clear' }],
    ['Down moves a row', key('ArrowDown'), 'note', { kind: 'move', rows: 1, columns: 0, select: false }],
    ['Shift+Right selects', key('ArrowRight', '', { shiftKey: true }), 'note', { kind: 'move', rows: 0, columns: 1, select: true }],
    ['Page Down moves 16 rows', key('PageDown'), 'note', { kind: 'move', rows: 16, columns: 0, select: false }],
    ['End goes to the last row', key('End'), 'instrument', { kind: 'jump', to: 'end', select: false }],
    ['Shift+Tab is the previous voice', key('Tab', '', { shiftKey: true }), 'note', { kind: 'channel', delta: -1 }],
    ['numpad * is octave up', key('NumpadMultiply', '*'), 'note', { kind: 'octave', delta: 1 }],
    ['Ctrl+Page Down is octave down', key('PageDown', '', { ctrlKey: true }), 'note', { kind: 'octave', delta: -1 }],
    ['Ctrl+Z undoes', key('KeyZ', 'z', { ctrlKey: true }), 'note', { kind: 'undo' }],
    ['Ctrl+Shift+Z redoes', key('KeyZ', 'Z', { ctrlKey: true, shiftKey: true }), 'note', { kind: 'redo' }],
    ['Ctrl+Y redoes', key('KeyY', 'y', { ctrlKey: true }), 'note', { kind: 'redo' }],
    ['Ctrl+Shift+Up transposes an octave', key('ArrowUp', '', { ctrlKey: true, shiftKey: true }), 'note', { kind: 'transpose', semitones: 12 }],
    ['Ctrl+B is left to the workbench', key('KeyB', 'b', { ctrlKey: true }), 'note', null],
    ['F7 plays from the cursor', key('F7'), 'note', { kind: 'play-from-cursor' }],
    ['Alt keys are left alone', key('KeyZ', 'z', { altKey: true }), 'note', null],
  ])('%s', (_name, pressed, column, action) => {
    expect(trackerKeyAction(pressed, column)).toEqual(action);
  });
});
