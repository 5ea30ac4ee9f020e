import { describe, expect, it } from 'vitest';
import { chooserBox, chooserRows, isApplePlatform, matchLabel, popoverLeft, stepMatch } from './chooser-model';
import type { Reference } from './symbol-index';

const place = (path: string, line: number, containerName?: string): Reference => ({
  name: 'Draw',
  documentId: `file:${path}`,
  documentName: path.split('/').pop()!,
  documentPath: path,
  modelPath: '',
  lineNumber: line,
  startColumn: 1,
  endColumn: 5,
  containerName,
});

describe('chooser rows', () => {
  it('shows file names, and project-relative paths when names repeat', () => {
    const results = [place('/p/a/gfx.cbi', 3, 'Main'), place('/p/b/gfx.cbi', 9), place('/p/main.cbs', 12, 'Loop')];
    expect(chooserRows('usage', results, '/p')).toEqual([
      { title: 'a/gfx.cbi', detail: 'Main · line 3', tooltip: '/p/a/gfx.cbi' },
      { title: 'b/gfx.cbi', detail: 'top level · line 9', tooltip: '/p/b/gfx.cbi' },
      { title: 'main.cbs', detail: 'Loop · line 12', tooltip: '/p/main.cbs' },
    ]);
    expect(chooserRows('definition', results.slice(0, 2), null).map((row) => [row.title, row.detail])).toEqual([
      ['/p/a/gfx.cbi', 'line 3'],
      ['/p/b/gfx.cbi', 'line 9'],
    ]);
  });

  it('keeps the menu inside the window', () => {
    expect(chooserBox(2, null, { width: 1200, height: 800 })).toEqual({ height: 116, top: 100, left: 100 });
    expect(chooserBox(20, { left: 1100, top: 700 }, { width: 1200, height: 800 })).toEqual({ height: 360, top: 432, left: 932 });
  });
});

describe('find counting and popovers', () => {
  it.each([
    [0, 3, false, 1],
    [3, 3, false, 1],
    [1, 3, true, 3],
    [0, 3, true, 3],
    [2, 3, true, 1],
    [5, 3, true, 3],
    [1, 0, false, 0],
  ])('from %i of %i (backwards %s) to %i', (index, count, backwards, expected) => {
    expect(stepMatch(index, count, backwards)).toBe(expected);
  });

  it('labels the match number, capped at the count', () => {
    expect(matchLabel(5, 3)).toBe('3 of 3');
    expect(matchLabel(0, 0)).toBe('No results');
  });

  it('clamps the popover and recognises Apple platforms', () => {
    expect(popoverLeft(2, 1000)).toBe(8);
    expect(popoverLeft(900, 1000)).toBe(802);
    expect(isApplePlatform('MacIntel', '')).toBe(true);
    expect(isApplePlatform('Linux x86_64', 'Mozilla/5.0 (X11; Linux x86_64)')).toBe(false);
  });
});
