// The pointer side of the map canvases: a press of the primary button starts a stroke, a drag
// reports every cell it crosses once (so a fast drag leaves no gaps), the release ends it, and
// the cell under the pointer is named in the tooltip. A secondary press goes to its own handler.
import { useRef, useState, type PointerEvent } from 'react';
import { cellsOnLine, type Cell } from '../../common/strokes';

export interface CellStrokeInput {
  /** The cell under the pointer, or null outside the cells that take strokes. */
  cellOf(event: PointerEvent<HTMLElement>): Cell | null;
  describe(cell: Cell): string;
  onStroke(cell: Cell | null, phase: 'start' | 'move' | 'end'): void;
  /** A right-button press on a cell. */
  onSecondaryPress?(cell: Cell): void;
}

export function useCellStrokes({ cellOf, describe, onStroke, onSecondaryPress }: CellStrokeInput) {
  const last = useRef<Cell | null>(null);
  const [hover, setHover] = useState('');
  const handlers = {
    onPointerDown(event: PointerEvent<HTMLElement>) {
      const at = cellOf(event);
      if (event.button === 2 && onSecondaryPress) {
        if (at) onSecondaryPress(at);
        return;
      }
      if (event.button !== 0) return;
      try {
        event.currentTarget.setPointerCapture?.(event.pointerId);
      } catch {
        // A pointer the browser no longer tracks cannot be captured; the stroke still works.
      }
      last.current = at;
      if (at) onStroke(at, 'start');
    },
    onPointerMove(event: PointerEvent<HTMLElement>) {
      const at = cellOf(event);
      setHover(at ? describe(at) : '');
      if ((event.buttons & 1) === 0 || last.current === null || !at) return;
      if (at.x === last.current.x && at.y === last.current.y) return;
      for (const crossed of cellsOnLine(last.current, at).slice(1)) onStroke(crossed, 'move');
      last.current = at;
    },
    onPointerUp() {
      if (last.current === null) return;
      last.current = null;
      onStroke(null, 'end');
    },
  };
  return { hover, handlers };
}

/** The grid drawn over a map canvas: one line a cell each way, or nothing with the grid off. */
export function gridLinesStyle(grid: boolean, cellPixels: number) {
  return grid
    ? {
        backgroundImage: 'linear-gradient(to right, rgba(128,128,128,.45) 1px, transparent 1px), linear-gradient(to bottom, rgba(128,128,128,.45) 1px, transparent 1px)',
        backgroundSize: `${cellPixels}px ${cellPixels}px`,
      }
    : undefined;
}
