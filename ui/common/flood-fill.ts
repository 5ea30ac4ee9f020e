// The fill tool of the pixel workshops: the region of cells 4-connected to a start cell
// that hold its value takes a new value. Diagonal neighbours do not join a region, as on
// the machines' own paint programs, so a one-pixel diagonal line stops a fill.

export type CellRows = readonly (readonly number[])[];

/**
 * The rows after filling from (x, y) with value, or the same rows object when nothing
 * changes (start outside the grid, or already holding the value).
 */
export function floodFill4(rows: CellRows, x: number, y: number, value: number): number[][] | CellRows {
  const height = rows.length;
  if (y < 0 || y >= height || x < 0 || x >= (rows[y]?.length ?? 0)) return rows;
  const target = rows[y][x];
  if (target === value) return rows;
  const next = rows.map((row) => row.slice());
  // An explicit stack: a recursive fill of a full 280 × 192 bitmap would overflow the call stack.
  const stack: number[] = [x, y];
  while (stack.length > 0) {
    const cy = stack.pop() as number;
    const cx = stack.pop() as number;
    const row = next[cy];
    if (row === undefined || cx < 0 || cx >= row.length || row[cx] !== target) continue;
    row[cx] = value;
    stack.push(cx + 1, cy, cx - 1, cy, cx, cy + 1, cx, cy - 1);
  }
  return next;
}
