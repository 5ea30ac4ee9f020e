// The map canvas of the tile map workshops: the first layer painted 8 image pixels a cell
// and scaled to ⌊32 × zoom⌉ screen pixels a cell, strokes of the primary button reported
// cell by cell, and a tooltip naming the cell under the pointer.
import { useEffect, useMemo, useRef, type ReactNode } from 'react';
import { cellAtPoint, type Cell } from '../../common/strokes';
import { CELL_IMAGE_PIXELS, emptyCellMarks, paintLayer } from './map-render';
import { mapCellPixels, type TileLayer } from './tilemap-model';
import { gridLinesStyle, useCellStrokes } from './use-cell-strokes';

export interface TileMapCanvasProps {
  layer: TileLayer;
  previews: ReadonlyMap<string, Uint32Array>;
  empty: Uint32Array;
  zoom: number;
  grid: boolean;
  /** "{layer} {x}, {y} · {name}" for the hovered cell. */
  describe(cell: Cell): string;
  onStroke(cell: Cell | null, phase: 'start' | 'move' | 'end'): void;
  /** Drawn over the canvas (the picture import's report). */
  children?: ReactNode;
}

export function TileMapCanvas({ layer, previews, empty, zoom, grid, describe, onStroke, children }: TileMapCanvasProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const cellPixels = mapCellPixels(zoom);
  const width = layer.width * cellPixels;
  const height = layer.height * cellPixels;
  const marks = useMemo(() => emptyCellMarks(layer), [layer]);

  useEffect(() => {
    const context = canvasRef.current?.getContext('2d');
    if (!context) return;
    const image = context.createImageData(layer.width * CELL_IMAGE_PIXELS, layer.height * CELL_IMAGE_PIXELS);
    paintLayer(new Uint32Array(image.data.buffer), layer, previews, empty);
    context.putImageData(image, 0, 0);
  }, [layer, previews, empty]);

  const { hover, handlers } = useCellStrokes({
    cellOf: (event) => cellAtPoint(event.clientX, event.clientY, event.currentTarget.getBoundingClientRect(), layer.width, layer.height),
    describe,
    onStroke,
  });
  const lines = gridLinesStyle(grid, cellPixels);
  return (
    <div className="tilemap-canvas" style={{ position: 'relative', width, height }}>
      <canvas
        ref={canvasRef}
        width={layer.width * CELL_IMAGE_PIXELS}
        height={layer.height * CELL_IMAGE_PIXELS}
        role="img"
        aria-label="Map canvas"
        data-testid="tilemap-canvas"
        title={hover}
        style={{ width, height, imageRendering: 'pixelated', touchAction: 'none', display: 'block' }}
        {...handlers}
      />
      {/* "·" over the empty cells: one line of text a row, each character one cell wide. */}
      <div className="tilemap-empty-marks" aria-hidden="true" style={{ fontSize: Math.max(8, Math.round(cellPixels * 0.6)), letterSpacing: `calc(${cellPixels}px - 1ch)`, paddingLeft: `calc((${cellPixels}px - 1ch) / 2)` }}>
        {marks.map((row, y) => (
          <div key={y} style={{ height: cellPixels, lineHeight: `${cellPixels}px` }}>
            {row}
          </div>
        ))}
      </div>
      {grid && <div style={{ ...lines, position: 'absolute', inset: 0, pointerEvents: 'none' }} />}
      {children}
    </div>
  );
}
