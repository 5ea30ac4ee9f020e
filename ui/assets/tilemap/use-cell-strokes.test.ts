// @vitest-environment jsdom
// The map canvases' pointer strokes: a drag reports every crossed cell once, only the primary
// button paints, and a right press goes to its own handler without starting a stroke.
import { act, cleanup, renderHook } from '@testing-library/react';
import type { PointerEvent } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Cell } from '../../common/strokes';
import { useCellStrokes } from './use-cell-strokes';

// The fake event carries its cell in clientX/clientY; cellOf reads it back.
const press = (x: number, y: number, button = 0, buttons = 1) =>
  ({ clientX: x, clientY: y, button, buttons, pointerId: 1, currentTarget: { setPointerCapture: () => undefined } }) as unknown as PointerEvent<HTMLElement>;

function setup(withSecondary: boolean) {
  const strokes: string[] = [];
  const cleared: Cell[] = [];
  const hook = renderHook(() =>
    useCellStrokes({
      cellOf: (event) => (event.clientX >= 0 ? { x: event.clientX, y: event.clientY } : null),
      describe: ({ x, y }) => `cell ${x}, ${y}`,
      onStroke: (cell, phase) => strokes.push(cell ? `${phase} ${cell.x},${cell.y}` : phase),
      onSecondaryPress: withSecondary ? (cell) => cleared.push(cell) : undefined,
    }),
  );
  return { ...hook, strokes, cleared };
}

afterEach(cleanup);

describe('useCellStrokes', () => {
  it('fills the cells a fast drag jumps over, skips a repeated cell and ends once', () => {
    const { result, strokes } = setup(false);
    act(() => {
      result.current.handlers.onPointerDown(press(0, 0));
      result.current.handlers.onPointerMove(press(3, 0));
      result.current.handlers.onPointerMove(press(3, 0));
      result.current.handlers.onPointerUp();
      result.current.handlers.onPointerUp();
    });
    expect(strokes).toEqual(['start 0,0', 'move 1,0', 'move 2,0', 'move 3,0', 'end']);
    expect(result.current.hover).toBe('cell 3, 0');
  });

  it('hovering without the button down paints nothing', () => {
    const { result, strokes } = setup(false);
    act(() => result.current.handlers.onPointerMove(press(2, 1, 0, 0)));
    expect(strokes).toEqual([]);
    expect(result.current.hover).toBe('cell 2, 1');
  });

  it.each([
    [true, [{ x: 4, y: 2 }]],
    [false, []],
  ])('a right press with a clear handler %s clears %j and starts no stroke', (withSecondary, cleared) => {
    const hook = setup(withSecondary);
    act(() => {
      hook.result.current.handlers.onPointerDown(press(4, 2, 2, 2));
      hook.result.current.handlers.onPointerUp();
    });
    expect(hook.cleared).toEqual(cleared);
    expect(hook.strokes).toEqual([]);
  });
});
