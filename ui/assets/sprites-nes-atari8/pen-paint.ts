// One pen action on a frame of pixel values, shared by the NES and Atari 8-bit sprites: Draw
// writes the pen, Erase writes 0, Fill floods the pen's value over the touching area.
import { floodFill4 } from '../../common/flood-fill';

export type PenTool = 'draw' | 'erase' | 'fill';

/** The asset after the tool at pixel (x, y) of a frame; the same asset when nothing changes. */
export function paintFramePixel<A extends { frames: number[][][] }>(asset: A, frame: number, tool: PenTool, pen: number, x: number, y: number): A {
  const rows = asset.frames[frame];
  if (rows?.[y]?.[x] === undefined) return asset;
  const value = tool === 'erase' ? 0 : pen;
  let next: number[][];
  if (tool === 'fill') {
    const filled = floodFill4(rows, x, y, value);
    if (filled === rows) return asset;
    next = filled as number[][];
  } else {
    if (rows[y][x] === value) return asset;
    next = rows.map((row, ry) => (ry === y ? row.map((v, rx) => (rx === x ? value : v)) : row));
  }
  return { ...asset, frames: asset.frames.map((f, i) => (i === frame ? next : f)) };
}
