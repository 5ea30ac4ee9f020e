// @vitest-environment jsdom
// The shared grid in a small workshop of its own: keys enter and move, every edit is one
// undo step of the workshop's history, and a note the cells cannot hold is said, not dropped.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { useUndoableState } from '../../common/use-undoable-state';
import { sidTrackerFormat } from '../sid/sid-tracker-format';
import { TrackerGrid } from './TrackerGrid';
import type { TrackerCell, TrackerRows } from './tracker-edit';

const format = sidTrackerFormat({ clock: 'pal', instruments: [{ id: 1 }, { id: 2 }] as never });
const empty = (): TrackerRows<TrackerCell> => Array.from({ length: 8 }, () => [0, 1, 2].map(() => ({ note: null, instrument: 1, effect: '' })));

let auditioned: number[] = [];
// jsdom lays nothing out, so it has no scrolling either.
Element.prototype.scrollIntoView = () => {};

function Workshop() {
  const { value: rows, change, edits } = useUndoableState(empty, undefined, true);
  const [message, setMessage] = useState('');
  const [follow, setFollow] = useState(false);
  return (
    <>
      <TrackerGrid
        label="rows"
        rows={rows}
        channelNames={['Voice 1', 'Voice 2', 'Voice 3']}
        format={format}
        clipboardKey="test"
        instrument={2}
        playingRow={null}
        fieldLabel={(row, channel, column) => `${row} ${channel} ${column}`}
        history={edits.history}
        onEdit={change}
        onMessage={setMessage}
        onAudition={(midi) => auditioned.push(midi)}
        follow={follow}
        onFollowChange={setFollow}
      />
      <output data-testid="message">{message}</output>
    </>
  );
}

const field = (row: number, channel: number, column: string) => screen.getByLabelText(`${row} ${channel} ${column}`) as HTMLInputElement;
const press = (code: string, key = '', mods: Record<string, boolean> = {}) => fireEvent.keyDown(document.activeElement ?? document.body, { code, key, ...mods });
const column = (channel = 0) => Array.from({ length: 8 }, (_, row) => field(row, channel, 'note').value);

afterEach(() => {
  cleanup();
  auditioned = [];
});

describe('the tracker grid', () => {
  it('types a melody from the piano keys, moving by the edit step, and sounds each note', () => {
    render(<Workshop />);
    fireEvent.mouseDown(field(0, 0, 'note'));
    field(0, 0, 'note').focus();
    for (const code of ['KeyZ', 'KeyC', 'KeyB', 'KeyQ']) press(code);
    expect(column()).toEqual(['C-4', 'E-4', 'G-4', 'C-5', '', '', '', '']);
    expect(field(0, 0, 'instrument').value).toBe('02');
    expect(auditioned).toEqual([60, 64, 67, 72]);
    fireEvent.change(screen.getByLabelText('Edit step'), { target: { value: '2' } });
    press('NumpadMultiply', '*');
    press('KeyZ');
    expect(field(4, 0, 'note').value).toBe('C-5');
    expect(document.activeElement).toBe(field(6, 0, 'note'));
  });

  it('undoes and redoes each entry, paste and transpose as one step', () => {
    render(<Workshop />);
    field(0, 0, 'note').focus();
    press('KeyZ');
    press('KeyC');
    press('ArrowUp', '', { shiftKey: true });
    press('ArrowUp', '', { shiftKey: true });
    press('KeyC', 'c', { ctrlKey: true });
    press('Tab');
    press('KeyV', 'v', { ctrlKey: true });
    expect(column(1).slice(0, 2)).toEqual(['C-4', 'E-4']);
    press('ArrowDown', '', { shiftKey: true });
    press('ArrowUp', '', { ctrlKey: true });
    expect(column(1).slice(0, 2)).toEqual(['C#4', 'F-4']);
    press('KeyZ', 'z', { ctrlKey: true });
    expect(column(1).slice(0, 2)).toEqual(['C-4', 'E-4']);
    press('KeyZ', 'z', { ctrlKey: true });
    expect(column(1).slice(0, 2)).toEqual(['', '']);
    press('KeyZ', 'z', { ctrlKey: true });
    expect(column().slice(0, 2)).toEqual(['C-4', '']);
    press('KeyY', 'y', { ctrlKey: true });
    press('KeyZ', 'Z', { ctrlKey: true, shiftKey: true });
    expect(column(1).slice(0, 2)).toEqual(['C-4', 'E-4']);
  });

  it('says why a note does not fit and leaves the cell empty of it', () => {
    render(<Workshop />);
    field(0, 0, 'note').focus();
    for (let step = 0; step < 4; step += 1) press('NumpadMultiply', '*');
    press('KeyM');
    expect(field(0, 0, 'note').value).toBe('');
    expect(screen.getByTestId('message').textContent).toBe('B-8 is out of range: the SID plays C-0 to A#7 at this clock.');
    expect(document.activeElement).toBe(field(0, 0, 'note'));
  });

  it('opens a field for a typed name on Enter and takes "c4" as C-4', () => {
    render(<Workshop />);
    field(2, 1, 'note').focus();
    fireEvent.mouseDown(field(2, 1, 'note'));
    press('Enter');
    const input = field(2, 1, 'note');
    expect(input.readOnly).toBe(false);
    fireEvent.change(input, { target: { value: 'c4' } });
    press('Enter', 'Enter');
    expect(field(2, 1, 'note').value).toBe('C-4');
    expect(field(2, 1, 'note').readOnly).toBe(true);
  });
});

describe('the grid on screen and the command list', () => {
  it('runs a listed command on the grid shown, and none once it is gone', async () => {
    const { visibleTrackerGrid, TRACKER_COMMANDS } = await import('./tracker-commands');
    const view = render(<Workshop />);
    field(0, 0, 'note').focus();
    press('KeyZ');
    const up = TRACKER_COMMANDS.find((command) => command.label === 'Transpose up an octave');
    fireEvent.mouseDown(field(0, 0, 'note'));
    visibleTrackerGrid()?.(up!.action);
    await screen.findByDisplayValue('C-5');
    view.unmount();
    expect(visibleTrackerGrid()).toBeNull();
  });
});
