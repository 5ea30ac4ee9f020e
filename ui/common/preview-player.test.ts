import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PreviewPlayer, clampPreviewFrame, nextPreviewFrame } from './preview-player';

describe('preview frames', () => {
  it.each([
    [0, 3, 1],
    [2, 3, 0],
    [5, 3, 0],
    [0, 1, 0],
    [0, 0, 0],
  ])('after frame %s of %s comes %s', (index, count, expected) => {
    expect(nextPreviewFrame(index, count)).toBe(expected);
  });

  it('keeps a frame index inside the list', () => {
    expect([clampPreviewFrame(4, 2), clampPreviewFrame(-1, 2), clampPreviewFrame(1, 0)]).toEqual([1, 0, 0]);
  });
});

describe('preview player', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('ticks every 280 ms while playing and never twice per interval', () => {
    const onTick = vi.fn();
    const player = new PreviewPlayer(onTick);
    player.play();
    player.play();
    vi.advanceTimersByTime(279);
    expect(onTick).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(onTick).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(560);
    expect(onTick).toHaveBeenCalledTimes(3);
    player.stop();
    expect(player.playing).toBe(false);
    vi.advanceTimersByTime(1000);
    expect(onTick).toHaveBeenCalledTimes(3);
  });

  it('takes its own interval', () => {
    const onTick = vi.fn();
    const player = new PreviewPlayer(onTick, 260);
    player.play();
    vi.advanceTimersByTime(520);
    expect(onTick).toHaveBeenCalledTimes(2);
    player.stop();
  });
});
