// @vitest-environment jsdom
// The tile map workshops' shared plumbing: a stroke is one undo step, a reopening reloads the
// host's map only where the workshop asks for it, and a refused file leaves the map alone.
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { WorkshopProps } from '../frame/workshop-contract';
import { useTileMapWorkshop, type MapEditingState, type MapRead } from './use-tilemap-workshop';

interface Row {
  cells: number[];
}
type State = MapEditingState<Row>;

const loaded = (map: Row | null, status: string): State => ({ map: map ?? { cells: [0, 0, 0] }, activity: '', status });
const placed = (state: State, x: number): State => ({ ...state, map: { cells: state.map.cells.map((v, i) => (i === x ? 1 : v)) } });
const read = (text: string): MapRead<Row> => (text.startsWith('[') ? { ok: true, map: { cells: JSON.parse(text) as number[] } } : { ok: false, error: 'not a row' });
// jsdom's File has no text(); the hook reads nothing else.
const file = (name: string, text: string) => ({ name, text: async () => text }) as File;

function setup(loadedProject: Row | null, reloadOnOpen: boolean) {
  return renderHook(
    (p: WorkshopProps<Row>) =>
      useTileMapWorkshop<Row, State>({ props: p, loaded, serialise: (m) => JSON.stringify(m), read, kind: 'row map', downloadName: 'row.json', restored: (now, map) => ({ ...now, map }), reloadOnOpen }),
    { initialProps: { isOpen: true, onClose: () => undefined, loadedProject } },
  );
}

afterEach(cleanup);

describe('useTileMapWorkshop', () => {
  it('records a whole stroke as one undo step', () => {
    const { result } = setup(null, false);
    act(() => {
      result.current.stroke('start', (s) => placed(s, 0));
      result.current.stroke('move', (s) => placed(s, 1));
      result.current.stroke('end', (s) => s);
    });
    expect(result.current.state.map.cells).toEqual([1, 1, 0]);
    act(() => result.current.history.undo());
    expect(result.current.state.map.cells).toEqual([0, 0, 0]);
    expect(result.current.canUndo).toBe(false);
  });

  it.each([
    [true, { cells: [5, 5, 5] }, [5, 5, 5]],
    [false, { cells: [5, 5, 5] }, [1, 5, 5]],
    // A new map's unsaved edit is kept: reloading would drop it without a question.
    [true, null, [1, 0, 0]],
  ])('with reload on opening %s and the host map %j, an edit closed and reopened shows %j', (reloadOnOpen, host, shown) => {
    const { result, rerender } = setup(host, reloadOnOpen);
    act(() => result.current.edit((s) => placed(s, 0)));
    rerender({ isOpen: false, onClose: () => undefined, loadedProject: host });
    rerender({ isOpen: true, onClose: () => undefined, loadedProject: host });
    expect(result.current.state.map.cells).toEqual(shown);
  });

  it('a refused file keeps the map and says why; a good one loads and clears the history', async () => {
    const { result } = setup(null, false);
    act(() => result.current.edit((s) => placed(s, 2)));
    await act(() => result.current.openFile(file('bad.json', '{}')));
    expect(result.current.state.status).toBe('Could not load row map: not a row');
    expect(result.current.state.map.cells).toEqual([0, 0, 1]);
    expect(result.current.canUndo).toBe(true);
    await act(() => result.current.openFile(file('good.json', '[7,7]')));
    expect(result.current.state.map.cells).toEqual([7, 7]);
    expect(result.current.state.status).toBe('Loaded good.json');
    expect(result.current.canUndo).toBe(false);
  });
});
