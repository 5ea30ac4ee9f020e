import { describe, expect, it } from 'vitest';
import { sidTrackerFormat } from '../sid/sid-tracker-format';
import { songTrackerFormat } from '../song/song-tracker-format';
import {
  blockOf,
  clearBlock,
  copyBlock,
  enterNote,
  enterTypedText,
  interpolateEffects,
  movePlace,
  nextChannel,
  noteFromKey,
  pasteBlock,
  transposeBlock,
  typeEffectChar,
  typeInstrumentDigit,
  type TrackerCell,
} from './tracker-edit';

const sid = sidTrackerFormat({ clock: 'pal', instruments: [{ id: 1 }, { id: 2 }, { id: 3 }] as never });
const song = songTrackerFormat({ instruments: [{ id: 1 }, { id: 2 }] as never });

function grid(rows: number, channels = 3): TrackerCell[][] {
  return Array.from({ length: rows }, () => Array.from({ length: channels }, () => ({ note: null, instrument: 1, effect: '' })));
}

function notes(rows: readonly (readonly TrackerCell[])[], channel = 0): (string | null)[] {
  return rows.map((cells) => cells[channel].note);
}

describe('tracker notes', () => {
  it('enters piano keys at the octave, C-4 being MIDI 60', () => {
    expect(noteFromKey(4, 0)).toBe(60);
    const edit = enterNote(grid(4), { row: 1, channel: 2 }, noteFromKey(4, 9), 2, sid);
    expect(edit.rows[1][2]).toEqual({ note: 'A-4', instrument: 2, effect: '' });
    expect(edit.message).toBeUndefined();
  });

  it('refuses a note the SID register cannot reach, with the range, and keeps the cell', () => {
    const rows = grid(2);
    const edit = enterNote(rows, { row: 0, channel: 0 }, noteFromKey(7, 11), 1, sid);
    expect(edit.rows).toBe(rows);
    expect(edit.message).toBe('B-7 is out of range: the SID plays C-0 to A#7 at this clock.');
    expect(enterNote(rows, { row: 0, channel: 0 }, noteFromKey(7, 10), 1, sid).rows[0][0].note).toBe('A#7');
    expect(enterNote(rows, { row: 0, channel: 0 }, noteFromKey(8, 11), 1, song).rows[0][0].note).toBe('B-8');
  });

  it('a new note over a module cell drops its Paula period and volume', () => {
    const rows = [[{ note: 'C-2', instrument: 1, effect: 'A47', period: 856, volume: 40 }]];
    expect(enterNote(rows, { row: 0, channel: 0 }, 62, 2, song).rows[0][0]).toEqual({ note: 'D-4', instrument: 2, effect: 'A47' });
  });

  it('typed text is checked like a key: names, OFF, hex instruments, effects', () => {
    const place = { row: 0, channel: 0, column: 'note' as const };
    expect(enterTypedText(grid(1), place, 'c4', 2, sid).rows[0][0].note).toBe('C-4');
    expect(enterTypedText(grid(1), place, 'off', 2, sid).rows[0][0].note).toBe('OFF');
    const refused = enterTypedText(grid(1), place, 'H4', 2, sid);
    expect(refused.rows[0][0].note).toBeNull();
    expect(refused.message).toMatch(/"H4" is not a note/);
    expect(enterTypedText(grid(1), { ...place, column: 'instrument' }, '03', 1, sid).rows[0][0].instrument).toBe(3);
    expect(enterTypedText(grid(1), { ...place, column: 'instrument' }, '04', 1, sid).message).toBe('Type an instrument from 01 to 03 in hex.');
    expect(enterTypedText(grid(1), { ...place, column: 'effect' }, 'x1a47', 1, sid).rows[0][0].effect).toBe('1A4');
  });
});

describe('tracker digits and effects', () => {
  it('shifts instrument digits in and refuses numbers without an instrument', () => {
    const first = typeInstrumentDigit(grid(1), { row: 0, channel: 0 }, 2, false, sid);
    expect(first.rows[0][0].instrument).toBe(2);
    const wide = songTrackerFormat({ instruments: Array.from({ length: 20 }, (_, at) => ({ id: at + 1 })) as never });
    const second = typeInstrumentDigit(typeInstrumentDigit(grid(1), { row: 0, channel: 0 }, 1, false, wide).rows, { row: 0, channel: 0 }, 0, true, wide);
    expect(second.rows[0][0].instrument).toBe(16);
    const refused = typeInstrumentDigit(grid(1), { row: 0, channel: 0 }, 9, false, sid);
    expect(refused.rows[0][0].instrument).toBe(1);
    expect(refused.message).toBe('Instrument 09 is not in this tune: type 01 to 03.');
  });

  it('starts a fresh effect, then adds characters up to three, keeping the format letters', () => {
    let rows: readonly (readonly TrackerCell[])[] = grid(1);
    for (const [char, continuing] of [['a', false], ['4', true], ['7', true]] as const) rows = typeEffectChar(rows, { row: 0, channel: 0 }, char, continuing, sid).rows;
    expect(rows[0][0].effect).toBe('A47');
    expect(typeEffectChar(rows, { row: 0, channel: 0 }, 'v', false, sid).rows[0][0].effect).toBe('V');
    expect(typeEffectChar(rows, { row: 0, channel: 0 }, 't', false, sid).message).toMatch(/not an effect letter/);
    expect(typeEffectChar(rows, { row: 0, channel: 0 }, 't', false, song).rows[0][0].effect).toBe('T');
  });
});

describe('tracker blocks', () => {
  const melody = (): TrackerCell[][] => {
    const rows = grid(8);
    ['C-4', 'E-4', 'G-4'].forEach((note, row) => (rows[row][0] = { note, instrument: 2, effect: 'V12' }));
    return rows;
  };

  it('copies, pastes with a cut at the edge, and clears a block', () => {
    const clip = copyBlock(melody(), { top: 0, bottom: 2, left: 0, right: 1 });
    const pasted = pasteBlock(grid(8), { row: 6, channel: 2 }, clip);
    expect(notes(pasted.rows, 2)).toEqual([null, null, null, null, null, null, 'C-4', 'E-4']);
    expect(pasted.message).toBe("Pasted 2 of 6 cells: the rest fell past the pattern's edge.");
    const cleared = clearBlock(melody(), { top: 1, bottom: 2, left: 0, right: 0 });
    expect(notes(cleared.rows)).toEqual(['C-4', null, null, null, null, null, null, null]);
    expect(cleared.rows[1][0].effect).toBe('');
  });

  it('transposes notes by a semitone or an octave and keeps notes that would leave the range', () => {
    const rect = { top: 0, bottom: 7, left: 0, right: 0 };
    expect(notes(transposeBlock(melody(), rect, 1, sid).rows).slice(0, 3)).toEqual(['C#4', 'F-4', 'G#4']);
    expect(notes(transposeBlock(melody(), rect, -12, sid).rows).slice(0, 3)).toEqual(['C-3', 'E-3', 'G-3']);
    const high = melody();
    high[0][0] = { note: 'A-7', instrument: 1, effect: '' };
    const moved = transposeBlock(high, rect, 2, sid);
    expect(notes(moved.rows).slice(0, 3)).toEqual(['A-7', 'F#4', 'A-4']);
    expect(moved.message).toBe('1 note would leave the range (the SID plays C-0 to A#7 at this clock.) and stayed as they were.');
  });

  it('interpolates a column between its first and last effect of one letter, in the format base', () => {
    const rows = grid(5, 1);
    rows[0][0].effect = 'V10';
    rows[4][0].effect = 'V50';
    const edit = interpolateEffects(rows, { top: 0, bottom: 4, left: 0, right: 0 }, sid);
    expect(edit.rows.map((cells) => cells[0].effect)).toEqual(['V10', 'V20', 'V30', 'V40', 'V50']);
    const hex = grid(3, 1);
    hex[0][0].effect = 'V00';
    hex[2][0].effect = 'VFF';
    expect(interpolateEffects(hex, { top: 0, bottom: 2, left: 0, right: 0 }, song).rows[1][0].effect).toBe('V80');
    rows[4][0].effect = 'A50';
    expect(interpolateEffects(rows, { top: 0, bottom: 4, left: 0, right: 0 }, sid).message).toMatch(/share a letter/);
  });
});

describe('the tracker cursor', () => {
  it('moves by cell across voices, stops at the edges and tabs round', () => {
    const start = { row: 0, channel: 0, column: 'effect' as const };
    expect(movePlace(start, 0, 1, 32, 3)).toEqual({ row: 0, channel: 1, column: 'note' });
    expect(movePlace({ row: 0, channel: 0, column: 'note' }, -1, -1, 32, 3)).toEqual({ row: 0, channel: 0, column: 'note' });
    expect(movePlace(start, 40, 0, 32, 3)).toEqual({ row: 31, channel: 0, column: 'effect' });
    expect(nextChannel({ row: 3, channel: 2, column: 'effect' }, 1, 3)).toEqual({ row: 3, channel: 0, column: 'note' });
    expect(blockOf({ anchor: { row: 5, channel: 2 }, head: { row: 1, channel: 0 } }, start)).toEqual({ top: 1, bottom: 5, left: 0, right: 2 });
  });
});
