// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useUndoableState } from './use-undoable-state';

describe('a workshop document with its history', () => {
  it('makes one step an edit, one step a run of typing in a field, and none a load', () => {
    const { result } = renderHook(() => useUndoableState(() => ({ name: '', bpm: 125 }), undefined, true));
    act(() => result.current.change({ ...result.current.value, bpm: 140 }));
    for (const name of ['Z', 'Za', 'Zap']) act(() => result.current.change({ ...result.current.value, name }, 'name'));
    expect(result.current.value).toEqual({ name: 'Zap', bpm: 140 });
    act(() => void result.current.edits.history.undo());
    expect(result.current.value).toEqual({ name: '', bpm: 140 });
    act(() => void result.current.edits.history.undo());
    expect(result.current.value).toEqual({ name: '', bpm: 125 });
    act(() => result.current.replace({ name: 'Loaded', bpm: 90 }));
    expect(result.current.edits.history.canUndo).toBe(false);
    expect(result.current.edits.history.canRedo).toBe(false);
  });
});
