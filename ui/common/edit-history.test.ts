import { describe, expect, it, vi } from 'vitest';
import { EditHistory, showEditHistory, visibleEditHistory } from './edit-history';

function bound(initial: string, limit?: number) {
  const history = new EditHistory(limit);
  const state = { value: initial };
  const restore = vi.fn((snapshot: string) => {
    state.value = snapshot;
  });
  history.bind({ capture: () => state.value, restore });
  const edit = (next: string) => {
    history.record(state.value);
    state.value = next;
  };
  return { history, state, edit, restore };
}

describe('edit history', () => {
  it('undoes and redoes in order through the binding', () => {
    const { history, state, edit } = bound('a');
    edit('b');
    edit('c');
    expect(history.undo()).toBe(true);
    expect(state.value).toBe('b');
    expect(history.undo()).toBe(true);
    expect(state.value).toBe('a');
    expect(history.undo()).toBe(false);
    expect(history.redo()).toBe(true);
    expect(history.redo()).toBe(true);
    expect(state.value).toBe('c');
    expect(history.redo()).toBe(false);
  });

  it('drops the redo steps on a new change and forgets everything on clear', () => {
    const { history, state, edit } = bound('a');
    edit('b');
    history.undo();
    edit('x');
    expect(history.canRedo).toBe(false);
    history.undo();
    expect(state.value).toBe('a');
    history.clear();
    expect([history.canUndo, history.canRedo]).toEqual([false, false]);
  });

  it('keeps only the newest steps past its limit', () => {
    const { history, state, edit } = bound('0', 2);
    edit('1');
    edit('2');
    edit('3');
    history.undo();
    history.undo();
    expect(history.undo()).toBe(false);
    expect(state.value).toBe('1');
  });

  it('does nothing without a bound workshop, and tells listeners of each change', () => {
    const history = new EditHistory();
    const listener = vi.fn();
    const unsubscribe = history.subscribe(listener);
    history.record('a');
    expect(history.undo()).toBe(false);
    expect(history.canUndo).toBe(true);
    history.clear();
    unsubscribe();
    history.record('b');
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('routes the window keys to the visible history only while it is shown', () => {
    const first = new EditHistory();
    const second = new EditHistory();
    const hideFirst = showEditHistory(first);
    const hideSecond = showEditHistory(second);
    hideFirst();
    expect(visibleEditHistory()).toBe(second);
    hideSecond();
    expect(visibleEditHistory()).toBeNull();
  });
});
