import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AutoSaveTimer, flushPendingAutoSaves } from './auto-save-timer';

describe('auto-save timer', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function setup(answer: string | null = '/p/sprites/a.c64sprite.json') {
    const save = vi.fn(async (value: string) => {
      void value;
      return answer;
    });
    const onSaved = vi.fn();
    const timer = new AutoSaveTimer<string>({ delayMs: 350, save, onSaved });
    return { save, onSaved, timer };
  }

  it('saves the last change once, 350 ms after it, restarting on each change', async () => {
    const { save, onSaved, timer } = setup();
    timer.setBaseline('a');
    timer.change('b', 'b');
    await vi.advanceTimersByTimeAsync(300);
    timer.change('c', 'c');
    await vi.advanceTimersByTimeAsync(349);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledExactlyOnceWith('c');
    expect(onSaved).toHaveBeenCalledWith('/p/sprites/a.c64sprite.json');
    // The saved text is the new baseline: the same text again saves nothing.
    timer.change('c', 'c');
    await vi.advanceTimersByTimeAsync(1000);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it('cancels a pending save when the text returns to the baseline', async () => {
    const { save, timer } = setup();
    timer.setBaseline('a');
    timer.change('b', 'b');
    timer.change('a', 'a');
    await vi.advanceTimersByTimeAsync(1000);
    expect(save).not.toHaveBeenCalled();
    expect(timer.pending).toBe(false);
  });

  it('writes a pending change at once on flush', async () => {
    const { save, timer } = setup();
    timer.setBaseline(null);
    timer.change('first state', 'first state');
    expect(await timer.flush()).toBe(true);
    expect(save).toHaveBeenCalledExactlyOnceWith('first state');
    await vi.advanceTimersByTimeAsync(1000);
    expect(save).toHaveBeenCalledTimes(1);
    expect(await timer.flush()).toBe(true);
  });

  it('keeps the old baseline when the save fails, so the next change tries again', async () => {
    const { save, onSaved, timer } = setup(null);
    timer.setBaseline('a');
    timer.change('b', 'b');
    expect(await timer.flush()).toBe(false);
    expect(onSaved).not.toHaveBeenCalled();
    timer.change('b', 'b');
    expect(timer.pending).toBe(true);
    save.mockRejectedValueOnce(new Error('disk full'));
    expect(await timer.flush()).toBe(false);
  });

  it('keeps a rejected write unwritten until a later write or the own Save puts the text on disk', async () => {
    const { save } = setup();
    const failures: boolean[] = [];
    const watched = new AutoSaveTimer<string>({ delayMs: 350, save, onFailedChange: (failed) => failures.push(failed) });
    watched.setBaseline('a');
    watched.change('b', 'b');
    save.mockRejectedValueOnce(new Error('a.json is read-only'));
    expect(await watched.flush()).toBe(false);
    // Nothing waits, yet the edit is not on disk: a flush cannot claim it was written.
    expect([watched.pending, watched.unwritten, await watched.flush()]).toEqual([false, true, false]);
    watched.change('c', 'c');
    expect(await watched.flush()).toBe(true);
    expect(watched.unwritten).toBe(false);
    save.mockResolvedValueOnce(null);
    watched.change('d', 'd');
    await watched.flush();
    watched.markWritten('d');
    expect(watched.unwritten).toBe(false);
    // Back to the text on disk after a failure: nothing is lost.
    save.mockResolvedValueOnce(null);
    watched.change('e', 'e');
    await watched.flush();
    watched.change('d', 'd');
    expect(watched.unwritten).toBe(false);
    expect(failures).toEqual([true, false, true, false, true, false]);
  });

  it('counts a write in flight as unwritten, and a flush of every timer waits for it', async () => {
    let finish: (path: string | null) => void = () => {};
    const timer = new AutoSaveTimer<string>({ delayMs: 350, save: () => new Promise((done) => (finish = done)) });
    timer.setBaseline('a');
    timer.change('b', 'b');
    await vi.advanceTimersByTimeAsync(350);
    expect([timer.pending, timer.unwritten]).toEqual([false, true]);
    const flushing = flushPendingAutoSaves();
    finish(null);
    expect(await flushing).toBe(false);
    expect(timer.unwritten).toBe(true);
  });

  it('writes every pending change before a reset', async () => {
    const first = setup();
    const second = setup();
    const idle = setup();
    first.timer.setBaseline('a');
    second.timer.setBaseline('a');
    idle.timer.setBaseline('a');
    first.timer.change('b', 'b');
    second.timer.change('c', 'c');
    expect(await flushPendingAutoSaves()).toBe(true);
    expect(first.save).toHaveBeenCalledWith('b');
    expect(second.save).toHaveBeenCalledWith('c');
    expect(idle.save).not.toHaveBeenCalled();
    expect([first.timer.pending, second.timer.pending]).toEqual([false, false]);
  });

  it('keeps a newer load as the baseline when an older save finishes after it', async () => {
    const { save, timer } = setup();
    timer.setBaseline('a');
    timer.change('b', 'b');
    const flushing = timer.flush();
    timer.setBaseline('loaded');
    await flushing;
    expect(save).toHaveBeenCalledWith('b');
    timer.change('loaded', 'loaded');
    expect(timer.pending).toBe(false);
  });

  it('writes a return to the old text made while another text is being written, after it', async () => {
    // Undo, then redo while the undone state is being written: the file must end redone.
    const written: string[] = [];
    let finishFirst: (path: string) => void = () => {};
    const save = vi.fn((value: string) => {
      if (written.length === 0) {
        written.push(value);
        return new Promise<string>((done) => (finishFirst = done));
      }
      written.push(value);
      return Promise.resolve('/p/a.json');
    });
    const timer = new AutoSaveTimer<string>({ delayMs: 350, save });
    timer.setBaseline('redone');
    timer.change('undone', 'undone');
    await vi.advanceTimersByTimeAsync(350);
    expect(written).toEqual(['undone']);
    timer.change('redone', 'redone');
    expect(timer.pending).toBe(true);
    await vi.advanceTimersByTimeAsync(350);
    // The second write waits for the first, so they land in order.
    expect(written).toEqual(['undone']);
    finishFirst('/p/a.json');
    await vi.advanceTimersByTimeAsync(0);
    expect(written).toEqual(['undone', 'redone']);
  });

  it('lets the delay run on when the same text comes again', async () => {
    const { save, timer } = setup();
    timer.setBaseline('a');
    timer.change('b', 'b');
    await vi.advanceTimersByTimeAsync(300);
    timer.change('b again', 'b');
    await vi.advanceTimersByTimeAsync(50);
    expect(save).toHaveBeenCalledExactlyOnceWith('b again');
  });
});
