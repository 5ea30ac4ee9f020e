// The tracker grid both music workshops share: a row number and, per voice or lane, the
// note, instrument and effect fields. The keyboard does the editing (tracker-keys.ts says
// which key does what, tracker-edit.ts what each edit does); the fields stay read-only
// until Enter opens one for typing a name. Every change goes to the workshop through
// `onEdit`, one call per entry, paste or transpose, so each is one undo step.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type MouseEvent as ReactMouseEvent } from 'react';
import type { EditHistory } from '../../common/edit-history';
import { noteMidi } from '../sid/sid-vocabulary';
import {
  blockOf,
  cellCount,
  clampPlace,
  clearBlock,
  copyBlock,
  enterNote,
  enterNoteOff,
  enterTypedText,
  inRect,
  interpolateEffects,
  movePlace,
  nextChannel,
  noteFromKey,
  pasteBlock,
  transposeBlock,
  typeEffectChar,
  typeInstrumentDigit,
  type TrackerCell,
  type TrackerClip,
  type TrackerEdit,
  type TrackerFormat,
  type TrackerPlace,
  type TrackerRows,
  type TrackerSelection,
} from './tracker-edit';
import { showTrackerGrid } from './tracker-commands';
import { trackerKeyAction, type TrackerAction, type TrackerColumn } from './tracker-keys';
import './tracker-grid.css';

export interface TrackerGridProps<C extends TrackerCell> {
  label: string;
  rows: TrackerRows<C>;
  channelNames: readonly string[];
  channelMuted?: readonly boolean[];
  format: TrackerFormat;
  /** Which workshop's clipboard a copy goes to: blocks paste between assets of one workshop. */
  clipboardKey: string;
  /** The instrument a new note plays. */
  instrument: number;
  /** The row the preview plays in this pattern, or null. */
  playingRow: number | null;
  rowsPerBeat?: number;
  /** The accessible name of one field, as the workshop names it. */
  fieldLabel(row: number, channel: number, column: TrackerColumn): string;
  /** The instrument column of a cell without a note shows nothing when this is true. */
  hideIdleInstrument?: boolean;
  history: EditHistory;
  /** The grid is on screen: the workbench's command list acts on it. */
  isOpen?: boolean;
  onEdit(rows: TrackerRows<C>): void;
  onMessage(text: string): void;
  onCursor?(place: TrackerPlace, cell: C): void;
  onAudition?(midi: number, instrument: number): void;
  onPlayFrom?(row: number): void;
  /** Whether the grid keeps the playing row in view; the workshop also follows it across patterns. */
  follow: boolean;
  onFollowChange(follow: boolean): void;
}

const CLIPBOARDS = new Map<string, TrackerClip>();

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

function fieldKey(row: number, channel: number, column: TrackerColumn): string {
  return `${row}:${channel}:${column}`;
}

function fieldText(cell: TrackerCell, column: TrackerColumn, hideIdleInstrument: boolean): string {
  if (column === 'note') return cell.note ?? '';
  if (column === 'instrument') return hideIdleInstrument && cell.note === null ? '' : hex2(cell.instrument);
  return cell.effect;
}

function BarNumber({ label, value, max, onValue }: { label: string; value: number; max: number; onValue(value: number): void }) {
  return (
    <label>
      {label}
      <input
        className="text-input"
        type="number"
        aria-label={label}
        min={0}
        max={max}
        value={value}
        onChange={(event) => onValue(Math.min(max, Math.max(0, Math.round(Number(event.target.value) || 0))))}
      />
    </label>
  );
}

export function TrackerGrid<C extends TrackerCell>(props: TrackerGridProps<C>) {
  const { rows, format, channelNames, history, follow } = props;
  const channels = channelNames.length;
  const [cursor, setCursor] = useState<TrackerPlace>({ row: 0, channel: 0, column: 'note' });
  const [selection, setSelection] = useState<TrackerSelection | null>(null);
  const [octave, setOctave] = useState(4);
  const [editStep, setEditStep] = useState(1);
  const [typing, setTyping] = useState<{ key: string; place: TrackerPlace; text: string } | null>(null);
  // The field the last digit or effect letter went into: the next one continues it.
  const lastTyped = useRef<string | null>(null);
  const dragging = useRef(false);
  const fields = useRef(new Map<string, HTMLInputElement>());
  const gridRef = useRef<HTMLDivElement>(null);
  const wantFocus = useRef(false);

  const place = clampPlace(cursor, rows.length, channels);
  const block = selection ? blockOf(selection, place) : null;

  // A pattern with fewer rows (another pattern selected) keeps the cursor inside it.
  useEffect(() => {
    if (place.row !== cursor.row || place.channel !== cursor.channel) setCursor(place);
  }, [place, cursor]);

  // The cursor's field takes the focus after a key moved it, and is scrolled into view.
  useLayoutEffect(() => {
    if (!wantFocus.current) return;
    wantFocus.current = false;
    const field = fields.current.get(fieldKey(place.row, place.channel, place.column));
    field?.focus({ preventScroll: true });
    field?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  });

  useEffect(() => {
    if (!follow || props.playingRow === null) return;
    const field = fields.current.get(fieldKey(props.playingRow, 0, 'note'));
    field?.closest('[role="row"]')?.scrollIntoView({ block: 'nearest' });
  }, [follow, props.playingRow]);

  const moveTo = (next: TrackerPlace, select: boolean) => {
    setSelection(select ? { anchor: selection?.anchor ?? { row: place.row, channel: place.channel }, head: { row: next.row, channel: next.channel } } : null);
    lastTyped.current = null;
    wantFocus.current = true;
    setCursor(next);
    const cell = rows[next.row]?.[next.channel];
    if (cell) props.onCursor?.(next, cell);
  };

  const advance = () => {
    if (editStep > 0) moveTo(clampPlace({ ...place, row: place.row + editStep }, rows.length, channels), false);
  };

  const apply = (edit: TrackerEdit<C>, done?: string): boolean => {
    if (edit.rows !== rows) props.onEdit(edit.rows);
    const said = edit.message ?? done;
    if (said) props.onMessage(said);
    return edit.rows !== rows;
  };

  const perform = (action: TrackerAction) => {
    const here = { row: place.row, channel: place.channel };
    const target = block ?? blockOf(null, place);
    const typedHere = fieldKey(place.row, place.channel, place.column);
    switch (action.kind) {
      case 'move':
        return moveTo(movePlace(place, action.rows, action.columns, rows.length, channels), action.select);
      case 'jump':
        return moveTo({ ...place, row: action.to === 'start' ? 0 : rows.length - 1 }, action.select);
      case 'channel':
        return moveTo(nextChannel(place, action.delta, channels), false);
      case 'note': {
        const midi = noteFromKey(octave, action.semitone);
        if (apply(enterNote(rows, here, midi, props.instrument, format))) {
          props.onAudition?.(midi, props.instrument);
          advance();
        }
        return;
      }
      case 'note-off':
        apply(enterNoteOff(rows, here));
        return advance();
      case 'clear':
        apply(clearBlock(rows, target));
        if (!block) advance();
        return;
      case 'hex-digit':
        apply(typeInstrumentDigit(rows, here, action.value, lastTyped.current === typedHere, format));
        lastTyped.current = typedHere;
        return;
      case 'effect-char':
        apply(typeEffectChar(rows, here, action.char, lastTyped.current === typedHere, format));
        lastTyped.current = typedHere;
        return;
      case 'octave': {
        const next = Math.min(8, Math.max(0, octave + action.delta));
        setOctave(next);
        return props.onMessage(`Octave ${next}`);
      }
      case 'copy':
      case 'cut': {
        CLIPBOARDS.set(props.clipboardKey, copyBlock(rows, target));
        const count = cellCount(target);
        if (action.kind === 'cut') return void apply(clearBlock(rows, target), `Cut ${count} cell${count === 1 ? '' : 's'}`);
        return props.onMessage(`Copied ${count} cell${count === 1 ? '' : 's'}`);
      }
      case 'paste': {
        const clip = CLIPBOARDS.get(props.clipboardKey) ?? [];
        const at = block ? { row: block.top, channel: block.left } : here;
        return void apply(pasteBlock(rows, at, clip), clip.length > 0 ? `Pasted ${clip.length * clip[0].length} cell${clip.length * clip[0].length === 1 ? '' : 's'}` : undefined);
      }
      case 'select-all':
        setSelection({ anchor: { row: 0, channel: 0 }, head: { row: rows.length - 1, channel: channels - 1 } });
        return;
      case 'transpose': {
        const by = Math.abs(action.semitones) === 12 ? 'an octave' : 'a semitone';
        return void apply(transposeBlock(rows, target, action.semitones, format), `Transposed ${action.semitones > 0 ? 'up' : 'down'} ${by}`);
      }
      case 'interpolate':
        return void apply(interpolateEffects(rows, target, format));
      case 'undo':
        if (!history.undo()) props.onMessage('Nothing to undo');
        return;
      case 'redo':
        if (!history.redo()) props.onMessage('Nothing to redo');
        return;
      case 'play-from-cursor':
        return props.onPlayFrom?.(place.row);
      case 'toggle-follow':
        props.onFollowChange(!follow);
        return props.onMessage(follow ? 'Not following playback' : 'Following playback');
      case 'type-text': {
        const cell = rows[place.row]?.[place.channel];
        if (cell) setTyping({ key: typedHere, place, text: fieldText(cell, place.column, false) });
        return;
      }
    }
  };

  // The command list runs the newest perform(), which sees this render's cursor and rows.
  const performLatest = useRef(perform);
  performLatest.current = perform;
  useEffect(() => (props.isOpen === false ? undefined : showTrackerGrid((action) => performLatest.current(action))), [props.isOpen]);

  const finishTyping = (commit: boolean) => {
    if (!typing) return;
    setTyping(null);
    wantFocus.current = true;
    if (commit) apply(enterTypedText(rows, typing.place, typing.text, props.instrument, format));
  };

  const onKeyDown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    if (typing) {
      if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        finishTyping(true);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        finishTyping(false);
      }
      event.stopPropagation();
      return;
    }
    const action = trackerKeyAction(event, place.column);
    if (!action) return;
    event.preventDefault();
    event.stopPropagation();
    perform(action);
  };

  const pointAt = (row: number, channel: number, column: TrackerColumn, event: ReactMouseEvent) => {
    if (event.button !== 0) return;
    dragging.current = true;
    const next = { row, channel, column };
    if (event.shiftKey) moveTo(next, true);
    else {
      setSelection(null);
      lastTyped.current = null;
      setCursor(next);
      const cell = rows[row]?.[channel];
      if (cell) props.onCursor?.(next, cell);
    }
  };

  const dragOver = (row: number, channel: number) => {
    if (!dragging.current) return;
    setSelection((current) => ({ anchor: current?.anchor ?? { row: place.row, channel: place.channel }, head: { row, channel } }));
  };

  useEffect(() => {
    const stop = () => {
      dragging.current = false;
    };
    window.addEventListener('mouseup', stop);
    return () => window.removeEventListener('mouseup', stop);
  }, []);

  const beat = props.rowsPerBeat ?? 4;

  return (
    <div className="tracker">
      <div className="tracker-bar" aria-label="Keyboard entry">
        <BarNumber label="Octave" value={octave} max={8} onValue={setOctave} />
        <BarNumber label="Edit step" value={editStep} max={16} onValue={setEditStep} />
        <label>
          <input type="checkbox" checked={follow} onChange={(event) => props.onFollowChange(event.target.checked)} /> Follow playback
        </label>
        {props.onPlayFrom && (
          <button type="button" className="button" onClick={() => props.onPlayFrom?.(place.row)}>
            ▶ From cursor
          </button>
        )}
      </div>
      <div ref={gridRef} className="tracker-grid" role="grid" aria-label={props.label} style={{ ['--tracker-channels' as string]: channels }} onKeyDown={onKeyDown}>
        <div className="tracker-row tracker-head" role="row">
          <span>Row</span>
          {channelNames.map((name, channel) => (
            <span key={channel} className={props.channelMuted?.[channel] ? 'is-muted' : ''}>
              {name}
            </span>
          ))}
        </div>
        {rows.map((cells, row) => (
          <div key={row} role="row" className={`tracker-row${row === props.playingRow ? ' is-playing' : ''}${row % beat === 0 ? ' is-beat' : ''}`}>
            <span className="tracker-row-number">{hex2(row)}</span>
            {cells.map((cell, channel) => (
              <span key={channel} className={`tracker-cell${block && inRect(block, row, channel) ? ' is-in-block' : ''}`}>
                {(['note', 'instrument', 'effect'] as const).map((column) => {
                  const key = fieldKey(row, channel, column);
                  const isCursor = place.row === row && place.channel === channel && place.column === column;
                  const editing = typing?.key === key;
                  return (
                    <input
                      key={column}
                      ref={(element) => {
                        if (element) fields.current.set(key, element);
                        else fields.current.delete(key);
                      }}
                      className={`tracker-${column}${isCursor ? ' is-cursor' : ''}${column === 'note' && noteMidi(cell.note) !== null ? ' has-note' : ''}`}
                      aria-label={props.fieldLabel(row, channel, column)}
                      readOnly={!editing}
                      tabIndex={isCursor ? 0 : -1}
                      value={editing ? typing.text : fieldText(cell, column, props.hideIdleInstrument ?? false)}
                      placeholder={column === 'note' ? '---' : column === 'effect' ? '...' : ''}
                      spellCheck={false}
                      autoComplete="off"
                      onChange={(event) => editing && setTyping({ ...typing, text: event.target.value })}
                      onBlur={() => editing && finishTyping(true)}
                      onMouseDown={(event) => pointAt(row, channel, column, event)}
                      onMouseEnter={() => dragOver(row, channel)}
                      onDoubleClick={() => setTyping({ key, place: { row, channel, column }, text: fieldText(cell, column, false) })}
                    />
                  );
                })}
              </span>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
