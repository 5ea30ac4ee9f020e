import { describe, expect, it } from 'vitest';
import { blankFrame, indexAfterDelete, withFrameCopied, withoutFrame } from './frame-list';

describe('frame list', () => {
  it.each([
    // selected, deleted, count after, expected
    [3, 1, 3, 2],
    [1, 1, 3, 1],
    [2, 2, 2, 1],
    [0, 0, 1, 0],
    [0, 2, 2, 0],
  ])('selection %s after deleting %s of a list now %s long is %s', (selected, deleted, count, expected) => {
    expect(indexAfterDelete(selected, deleted, count)).toBe(expected);
  });

  it('never deletes the last frame', () => {
    expect(withoutFrame([[1]], 0)).toEqual([[1]]);
    expect(withoutFrame(['a', 'b', 'c'], 1)).toEqual(['a', 'c']);
  });

  it('copies a frame as its own rows', () => {
    const frames = [blankFrame(2, 1), [[1, 1]]];
    const copied = withFrameCopied(frames, 1, 0);
    expect(copied).toEqual([[[1, 1]], [[1, 1]]]);
    copied[0][0][0] = 0;
    expect(frames[1][0][0]).toBe(1);
  });
});
