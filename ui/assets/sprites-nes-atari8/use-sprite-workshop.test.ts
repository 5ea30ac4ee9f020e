// @vitest-environment jsdom
// The sprite workshops' shared plumbing: one undo step per pen stroke, a host load that
// replaces the state and the history, and an unreadable file that leaves the sprite alone.
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { WorkshopProps } from '../frame/workshop-contract';
import { useSpriteWorkshop, type SpriteEditingState, type SpriteRead } from './use-sprite-workshop';

interface Strip {
  frames: number[][];
}
type State = SpriteEditingState<Strip>;

const blank = (): Strip => ({ frames: [[0, 0, 0]] });
const loaded = (asset: Strip | null, status: string): State => ({ asset: asset ?? blank(), frame: 0, activity: asset ? 'Loaded' : 'Blank', status });
const lit = (asset: Strip, frame: number, x: number): Strip => ({ ...asset, frames: asset.frames.map((f, i) => (i === frame ? f.map((v, j) => (j === x ? 1 : v)) : f)) });
const read = (text: string): SpriteRead<Strip> => {
  const parsed = JSON.parse(text) as unknown;
  return Array.isArray((parsed as Strip).frames) ? { ok: true, asset: parsed as Strip } : { ok: false, error: 'no frames' };
};

function setup(extra: Partial<WorkshopProps<Strip>> = {}) {
  const props: WorkshopProps<Strip> = { isOpen: true, onClose: () => undefined, loadedProject: null, ...extra };
  return renderHook((p: WorkshopProps<Strip>) => useSpriteWorkshop<Strip, State>({ props: p, loaded, serialise: (a) => JSON.stringify(a), read, kind: 'strip', downloadName: 'strip.json' }), {
    initialProps: props,
  });
}

// jsdom's File has no text(); the hook reads nothing else.
const file = (name: string, text: string) => ({ name, text: async () => text }) as File;

afterEach(cleanup);

describe('useSpriteWorkshop', () => {
  it('records a whole stroke as one undo step, and undo clamps the selected frame', () => {
    const { result } = setup();
    act(() => result.current.frames.add([0, 0, 0]));
    expect(result.current.state.frame).toBe(1);
    act(() => {
      result.current.strokeStep('start', (s) => lit(s.asset, s.frame, 0));
      result.current.strokeStep('move', (s) => lit(s.asset, s.frame, 1));
      result.current.strokeStep('move', (s) => lit(s.asset, s.frame, 2));
      result.current.strokeStep('end', (s) => s.asset);
    });
    expect(result.current.state.asset.frames[1]).toEqual([1, 1, 1]);
    act(() => result.current.history.undo());
    expect(result.current.state.asset.frames).toEqual([[0, 0, 0], [0, 0, 0]]);
    act(() => result.current.history.undo());
    expect(result.current.state.asset.frames).toHaveLength(1);
    expect(result.current.state.frame).toBe(0);
    expect(result.current.canUndo).toBe(false);
  });

  it('a stroke that changes nothing leaves no undo step', () => {
    const { result } = setup();
    act(() => {
      result.current.strokeStep('start', (s) => s.asset);
      result.current.strokeStep('end', (s) => s.asset);
    });
    expect(result.current.canUndo).toBe(false);
  });

  it('a new asset from the host replaces the state, the history and the dirty mark', () => {
    const onStatusChange = vi.fn();
    const { result, rerender } = setup({ onStatusChange });
    act(() => result.current.edit(lit(result.current.state.asset, 0, 0)));
    expect(onStatusChange).toHaveBeenLastCalledWith(expect.objectContaining({ dirty: true }));
    const next = { frames: [[2, 2, 2]] };
    rerender({ isOpen: true, onClose: () => undefined, loadedProject: next, onStatusChange });
    expect(result.current.state.asset).toBe(next);
    expect(result.current.state.status).toBe('Loaded from project');
    expect(result.current.canUndo).toBe(false);
    expect(onStatusChange).toHaveBeenLastCalledWith(expect.objectContaining({ dirty: false }));
  });

  it.each([
    ['a refused file', '{"rows": []}', 'Could not load strip: no frames'],
    ['text that is not JSON', 'not json', /^Could not load strip: .*JSON/],
  ])('%s keeps the sprite and says why', async (_name, text, message) => {
    const { result } = setup();
    act(() => result.current.edit(lit(result.current.state.asset, 0, 1)));
    const before = result.current.state.asset;
    await act(() => result.current.openFile(file('strip.json', text)));
    expect(result.current.state.status).toMatch(message);
    expect(result.current.state.asset).toBe(before);
    expect(result.current.canUndo).toBe(true);
  });

  it('a good file loads, clears the history and names the file', async () => {
    const { result } = setup();
    act(() => result.current.edit(lit(result.current.state.asset, 0, 1)));
    await act(() => result.current.openFile(file('two.json', '{"frames":[[3,3,3],[0,3,0]]}')));
    expect(result.current.state.asset.frames).toEqual([[3, 3, 3], [0, 3, 0]]);
    expect(result.current.state.status).toBe('Loaded two.json');
    expect(result.current.canUndo).toBe(false);
  });
});
