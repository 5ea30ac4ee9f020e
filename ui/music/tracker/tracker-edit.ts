// The tracker grid's edit model: the cursor, the block selection and every edit the keys
// make, as pure functions over a pattern's rows (rows × channels of cells). Each format (the
// SID tune, the four-lane song) describes what its cells can hold; an edit a cell cannot
// hold is refused with a message and leaves the rows as they were.
import { NOTE_OFF, noteMidi, noteName } from '../sid/sid-vocabulary';
import { TRACKER_COLUMNS, type TrackerColumn } from './tracker-keys';

export interface TrackerCell {
  note: string | null;
  instrument: number;
  effect: string;
}

export type TrackerRows<C extends TrackerCell> = readonly (readonly C[])[];

export interface TrackerFormat {
  /** Lowest and highest MIDI note a cell can hold. */
  lowestNote: number;
  highestNote: number;
  /** Why a note outside that range cannot be entered. */
  noteRangeText: string;
  highestInstrument: number;
  /** The effect text as the format keeps it (its letters, digits and length). */
  cleanEffect(text: string): string;
  /** The base in which effect values are written (10 for the SID's, 16 for the song's). */
  effectRadix: number;
  /** Typed text for a note: the stored form, null to empty, undefined when not a note. */
  typedNote(text: string): string | null | undefined;
}

export interface TrackerPlace {
  row: number;
  channel: number;
  column: TrackerColumn;
}

export interface CellPoint {
  row: number;
  channel: number;
}

/** A block selection: the cell it began on and the cell the cursor is on. */
export interface TrackerSelection {
  anchor: CellPoint;
  head: CellPoint;
}

export interface BlockRect {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

export interface TrackerEdit<C extends TrackerCell> {
  rows: TrackerRows<C>;
  /** Said in the workshop's status line: a refusal, or what was done. */
  message?: string;
}

/** A copied block: its cells, rows × channels. */
export type TrackerClip = readonly (readonly TrackerCell[])[];

export function clampPlace(place: TrackerPlace, rowCount: number, channels: number): TrackerPlace {
  return {
    row: Math.min(Math.max(place.row, 0), Math.max(rowCount - 1, 0)),
    channel: Math.min(Math.max(place.channel, 0), channels - 1),
    column: place.column,
  };
}

/** The cursor moved by rows and by columns; columns run on across channels and stop at the edges. */
export function movePlace(place: TrackerPlace, rows: number, columns: number, rowCount: number, channels: number): TrackerPlace {
  const width = TRACKER_COLUMNS.length;
  const flat = Math.min(Math.max(place.channel * width + TRACKER_COLUMNS.indexOf(place.column) + columns, 0), channels * width - 1);
  return clampPlace({ row: place.row + rows, channel: Math.floor(flat / width), column: TRACKER_COLUMNS[flat % width] }, rowCount, channels);
}

/** Tab and Shift+Tab: the note column of the next or previous channel, wrapping round. */
export function nextChannel(place: TrackerPlace, delta: 1 | -1, channels: number): TrackerPlace {
  return { row: place.row, channel: (place.channel + delta + channels) % channels, column: 'note' };
}

export function selectionRect(selection: TrackerSelection): BlockRect {
  return {
    top: Math.min(selection.anchor.row, selection.head.row),
    bottom: Math.max(selection.anchor.row, selection.head.row),
    left: Math.min(selection.anchor.channel, selection.head.channel),
    right: Math.max(selection.anchor.channel, selection.head.channel),
  };
}

/** The block an edit acts on: the selection, or the cursor's cell alone. */
export function blockOf(selection: TrackerSelection | null, place: TrackerPlace): BlockRect {
  return selection ? selectionRect(selection) : { top: place.row, bottom: place.row, left: place.channel, right: place.channel };
}

export function inRect(rect: BlockRect, row: number, channel: number): boolean {
  return row >= rect.top && row <= rect.bottom && channel >= rect.left && channel <= rect.right;
}

function mapCells<C extends TrackerCell>(rows: TrackerRows<C>, rect: BlockRect, change: (cell: C, row: number, channel: number) => C): TrackerRows<C> {
  return rows.map((cells, row) =>
    row < rect.top || row > rect.bottom ? cells : cells.map((cell, channel) => (channel < rect.left || channel > rect.right ? cell : change(cell, row, channel))),
  );
}

function pointRect(place: CellPoint): BlockRect {
  return { top: place.row, bottom: place.row, left: place.channel, right: place.channel };
}

function setOne<C extends TrackerCell>(rows: TrackerRows<C>, place: CellPoint, change: Partial<TrackerCell>): TrackerRows<C> {
  return mapCells(rows, pointRect(place), (cell) => ({ ...cell, ...change }));
}

function outOfRange(format: TrackerFormat, midi: number): string | null {
  if (midi >= format.lowestNote && midi <= format.highestNote) return null;
  return `${midi < 12 ? 'That note' : noteName(midi)} is out of range: ${format.noteRangeText}`;
}

/** A piano key's note: octave and semitone give the MIDI note (C-4 is 60), played with the instrument. */
export function noteFromKey(octave: number, semitone: number): number {
  return (octave + 1) * 12 + semitone;
}

export function enterNote<C extends TrackerCell>(rows: TrackerRows<C>, place: CellPoint, midi: number, instrument: number, format: TrackerFormat): TrackerEdit<C> {
  const refusal = outOfRange(format, midi);
  if (refusal) return { rows, message: refusal };
  return { rows: mapCells(rows, pointRect(place), (cell) => ({ ...emptied(cell), effect: cell.effect, note: noteName(midi), instrument })) };
}

export function enterNoteOff<C extends TrackerCell>(rows: TrackerRows<C>, place: CellPoint): TrackerEdit<C> {
  return { rows: mapCells(rows, pointRect(place), (cell) => ({ ...emptied(cell), effect: cell.effect, note: NOTE_OFF })) };
}

/** Empties every cell of the block: no note, no effect; the instrument number stays as the cell's default. */
export function clearBlock<C extends TrackerCell>(rows: TrackerRows<C>, rect: BlockRect): TrackerEdit<C> {
  return { rows: mapCells(rows, rect, (cell) => emptied(cell)) };
}

// Cells may carry fields beside a note (a module's volume and Paula period): an emptied cell
// drops them, a new note drops them, and a moved note drops the period it no longer has.
function emptied<C extends TrackerCell>(cell: C): C {
  return { note: null, instrument: cell.instrument, effect: '' } as C;
}

function withNote<C extends TrackerCell>(cell: C, note: string): C {
  const { period: _period, ...rest } = cell as C & { period?: number };
  return { ...rest, note } as C;
}

/**
 * A hex digit typed in the instrument column. The digit shifts into the cell's number as
 * the low digit (so "1" then "0" gives $10); a number the tune has no instrument for is
 * refused with the range, and a first digit that makes no instrument alone starts afresh.
 */
export function typeInstrumentDigit<C extends TrackerCell>(rows: TrackerRows<C>, place: CellPoint, digit: number, continuing: boolean, format: TrackerFormat): TrackerEdit<C> {
  const cell = rows[place.row]?.[place.channel];
  if (!cell) return { rows };
  const shifted = continuing ? ((cell.instrument & 0x0f) << 4) | digit : digit;
  const value = shifted >= 1 && shifted <= format.highestInstrument ? shifted : digit;
  if (value < 1 || value > format.highestInstrument) {
    return { rows, message: `Instrument ${hex2(value)} is not in this tune: type 01 to ${hex2(format.highestInstrument)}.` };
  }
  return { rows: setOne(rows, place, { instrument: value }) };
}

/** A character typed in the effect column: a fresh cell starts a new effect, later characters add to it. */
export function typeEffectChar<C extends TrackerCell>(rows: TrackerRows<C>, place: CellPoint, char: string, continuing: boolean, format: TrackerFormat): TrackerEdit<C> {
  const cell = rows[place.row]?.[place.channel];
  if (!cell) return { rows };
  const added = format.cleanEffect(char);
  if (added === '') return { rows, message: `"${char.slice(0, 1)}" is not an effect letter or digit here.` };
  const text = continuing && cell.effect.length < 3 ? cell.effect + added : added;
  return { rows: setOne(rows, place, { effect: format.cleanEffect(text) }) };
}

export function copyBlock(rows: TrackerRows<TrackerCell>, rect: BlockRect): TrackerClip {
  return rows.slice(rect.top, rect.bottom + 1).map((cells) => cells.slice(rect.left, rect.right + 1).map((cell) => ({ ...cell })));
}

/** The clip laid over the rows from the cursor's cell; what falls past the pattern's last row or channel is cut. */
export function pasteBlock<C extends TrackerCell>(rows: TrackerRows<C>, at: CellPoint, clip: TrackerClip): TrackerEdit<C> {
  if (clip.length === 0) return { rows, message: 'Nothing to paste: copy a block first.' };
  const channels = rows[0]?.length ?? 0;
  const fits = Math.min(clip.length, rows.length - at.row) * Math.min(clip[0].length, channels - at.channel);
  const next = rows.map((cells, row) =>
    row < at.row || row >= at.row + clip.length
      ? cells
      : cells.map((cell, channel) => {
          const source = clip[row - at.row][channel - at.channel];
          return channel < at.channel || !source ? cell : ({ ...source } as C);
        }),
  );
  const total = clip.length * clip[0].length;
  return { rows: next, message: fits < total ? `Pasted ${fits} of ${total} cells: the rest fell past the pattern's edge.` : undefined };
}

/** Every note of the block moved by semitones; a note that would leave the format's range stays and is counted. */
export function transposeBlock<C extends TrackerCell>(rows: TrackerRows<C>, rect: BlockRect, semitones: number, format: TrackerFormat): TrackerEdit<C> {
  let kept = 0;
  const next = mapCells(rows, rect, (cell) => {
    const midi = noteMidi(cell.note);
    if (midi === null) return cell;
    const moved = midi + semitones;
    if (outOfRange(format, moved)) {
      kept += 1;
      return cell;
    }
    return withNote(cell, noteName(moved));
  });
  return { rows: next, message: kept > 0 ? `${kept} note${kept === 1 ? '' : 's'} would leave the range (${format.noteRangeText}) and stayed as they were.` : undefined };
}

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

/**
 * Interpolate, per channel of the block, between the first and last effect of the column
 * when both are the same letter with a value: the rows between get that letter with the
 * values on the straight line between, written in the format's base.
 */
export function interpolateEffects<C extends TrackerCell>(rows: TrackerRows<C>, rect: BlockRect, format: TrackerFormat): TrackerEdit<C> {
  let next = rows;
  let filled = 0;
  const pattern = format.effectRadix === 16 ? /^([A-Z])([0-9A-F]{1,2})$/ : /^([A-Z])([0-9]{1,2})$/;
  for (let channel = rect.left; channel <= rect.right; channel += 1) {
    const marked: { row: number; letter: string; value: number; width: number }[] = [];
    for (let row = rect.top; row <= rect.bottom; row += 1) {
      const match = pattern.exec(rows[row]?.[channel]?.effect ?? '');
      if (match) marked.push({ row, letter: match[1], value: Number.parseInt(match[2], format.effectRadix), width: match[2].length });
    }
    if (marked.length < 2) continue;
    const first = marked[0];
    const last = marked[marked.length - 1];
    if (first.letter !== last.letter || last.row - first.row < 2) continue;
    const width = Math.max(first.width, last.width);
    for (let row = first.row + 1; row < last.row; row += 1) {
      const value = Math.round(first.value + ((last.value - first.value) * (row - first.row)) / (last.row - first.row));
      next = setOne(next, { row, channel }, { effect: format.cleanEffect(first.letter + value.toString(format.effectRadix).toUpperCase().padStart(width, '0')) });
      filled += 1;
    }
  }
  return filled === 0
    ? { rows, message: 'Select a column whose first and last effects share a letter and have values, with rows between them.' }
    : { rows: next, message: `Interpolated ${filled} effect${filled === 1 ? '' : 's'}.` };
}

/** The cell edited as text (Enter on a field): a note name, a hex instrument or an effect, checked like a key. */
export function enterTypedText<C extends TrackerCell>(rows: TrackerRows<C>, place: TrackerPlace, text: string, instrument: number, format: TrackerFormat): TrackerEdit<C> {
  const cell = rows[place.row]?.[place.channel];
  if (!cell) return { rows };
  if (place.column === 'note') {
    const note = format.typedNote(text);
    if (note === undefined) return { rows, message: `"${text.trim().slice(0, 12)}" is not a note: type a name such as C-4, C#4 or c4, or OFF.` };
    if (note === null) return { rows: setOne(rows, place, { note: null }) };
    if (note === NOTE_OFF) return enterNoteOff(rows, place);
    const midi = noteMidi(note);
    return midi === null ? { rows } : enterNote(rows, place, midi, cell.note === null ? instrument : cell.instrument, format);
  }
  if (place.column === 'instrument') {
    const trimmed = text.trim();
    const value = /^[0-9a-fA-F]{1,2}$/.test(trimmed) ? Number.parseInt(trimmed, 16) : Number.NaN;
    if (!(value >= 1 && value <= format.highestInstrument)) return { rows, message: `Type an instrument from 01 to ${hex2(format.highestInstrument)} in hex.` };
    return { rows: setOne(rows, place, { instrument: value }) };
  }
  return { rows: setOne(rows, place, { effect: format.cleanEffect(text) }) };
}

/** Rows that a block of the given size has, cut to the pattern: for the status line. */
export function cellCount(rect: BlockRect): number {
  return (rect.bottom - rect.top + 1) * (rect.right - rect.left + 1);
}
