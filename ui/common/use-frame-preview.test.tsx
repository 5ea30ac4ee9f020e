// @vitest-environment jsdom
// Play steps through the frames and wraps, the shown frame stays inside a shrunk list, Stop
// holds the frame, reset goes back to the first.
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFramePreview } from './use-frame-preview';

describe('frame preview', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('steps on its interval, wraps, follows the frame count, and stops and resets', () => {
    let count = 3;
    const { result, rerender } = renderHook(() => useFramePreview(() => count, 100));
    act(() => result.current.play());
    expect(result.current.playing).toBe(true);
    act(() => vi.advanceTimersByTime(200));
    expect(result.current.frame).toBe(2);
    act(() => vi.advanceTimersByTime(100));
    expect(result.current.frame).toBe(0);
    act(() => vi.advanceTimersByTime(200));
    count = 1;
    act(() => result.current.stop());
    expect(result.current).toMatchObject({ frame: 0, playing: false });
    // Stopped, it holds its frame: with three frames again, frame 2 shows.
    count = 3;
    act(() => vi.advanceTimersByTime(500));
    rerender();
    expect(result.current.frame).toBe(2);
    act(() => result.current.reset());
    expect(result.current).toMatchObject({ frame: 0, playing: false });
  });
});
