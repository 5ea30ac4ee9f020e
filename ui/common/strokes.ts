// Pen strokes on a pixel grid: the pointer maps to a cell by its proportion of the grid's
// box, and a stroke paints every cell on the straight line between two pointer samples,
// so a fast drag leaves no gaps where the pointer skipped cells between two moves.
import type { CellRows } from './flood-fill';

export interface Cell {
  x: number;
  y: number;
}

/** Where the grid is drawn on screen (a DOMRect fits). */
export interface GridBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The cell under a point, or null outside the grid. */
export function cellAtPoint(pointX: number, pointY: number, box: GridBox, columns: number, rows: number): Cell | null {
  if (box.width <= 0 || box.height <= 0) return null;
  const x = Math.floor(((pointX - box.left) / box.width) * columns);
  const y = Math.floor(((pointY - box.top) / box.height) * rows);
  if (x < 0 || y < 0 || x >= columns || y >= rows) return null;
  return { x, y };
}

/** Every cell on the line from one cell to another, both ends included, in order. */
export function cellsOnLine(from: Cell, to: Cell): Cell[] {
  const cells: Cell[] = [];
  const dx = Math.abs(to.x - from.x);
  const dy = -Math.abs(to.y - from.y);
  const sx = from.x < to.x ? 1 : -1;
  const sy = from.y < to.y ? 1 : -1;
  let error = dx + dy;
  let { x, y } = from;
  for (;;) {
    cells.push({ x, y });
    if (x === to.x && y === to.y) return cells;
    const doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
}

/** A stroke in progress: the last cell painted. */
export interface Stroke {
  last: Cell;
}

/** The cells to paint for a pointer sample, and the stroke after it. */
export function strokeTo(stroke: Stroke | null, cell: Cell): { stroke: Stroke; cells: Cell[] } {
  if (stroke === null) return { stroke: { last: cell }, cells: [cell] };
  if (stroke.last.x === cell.x && stroke.last.y === cell.y) return { stroke, cells: [] };
  return { stroke: { last: cell }, cells: cellsOnLine(stroke.last, cell).slice(1) };
}

/**
 * The rows with the cells set to value. Only the rows that change are copied; the same
 * rows object comes back when no cell changes, so callers can skip a repaint and an
 * auto-save.
 */
export function paintCells(rows: CellRows, cells: readonly Cell[], value: number): CellRows {
  let next: number[][] | null = null;
  for (const { x, y } of cells) {
    const row = (next ?? rows)[y];
    if (row === undefined || x < 0 || x >= row.length || row[x] === value) continue;
    if (next === null) next = rows.slice() as number[][];
    if (next[y] === rows[y]) next[y] = rows[y].slice();
    next[y][x] = value;
  }
  return next ?? rows;
}
