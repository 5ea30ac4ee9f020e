// A pixel-art canvas: a width × height grid of colour indexes drawn 1:1 into ImageData and
// scaled by CSS with smoothing off, with optional cell lines on top. Pointer strokes report
// each cell crossed (gaps filled) so drawing tools stay in the workshop that owns the pixels.
// Offers: <PixelGrid width height cells colours cellSize? gridLines? onStroke? label? />.
import { useEffect, useRef } from 'react';
import { cellAtPoint, cellsBetween, paintCells, rgbFromHex, type Cell } from './pixel-grid-model';

export type StrokePhase = 'start' | 'move' | 'end';

export interface PixelGridProps {
  width: number;
  height: number;
  /** A colour index per cell, row by row. */
  cells: ArrayLike<number>;
  /** CSS hex colours by index. */
  colours: readonly string[];
  /** Screen pixels per cell (the canvas is scaled, never redrawn larger). */
  cellSize?: number;
  /** Aspect of one cell, width over height (wide pixels of multicolour modes). */
  cellAspect?: number;
  gridLines?: boolean;
  /** Called for every cell a stroke with the primary button reaches; `end` carries no cell. */
  onStroke?(cell: Cell | null, phase: StrokePhase): void;
  label?: string;
  className?: string;
}

export function PixelGrid({ width, height, cells, colours, cellSize = 24, cellAspect = 1, gridLines = false, onStroke, label, className }: PixelGridProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const lastCell = useRef<Cell | null>(null);
  const shownWidth = Math.round(width * cellSize * cellAspect);
  const shownHeight = height * cellSize;

  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext('2d');
    if (!canvas || !context) return;
    const image = context.createImageData(width, height);
    paintCells(image.data, cells, colours.map(rgbFromHex));
    context.putImageData(image, 0, 0);
  }, [width, height, cells, colours]);

  const cellOf = (event: React.PointerEvent<HTMLCanvasElement>): Cell | null => {
    const box = event.currentTarget.getBoundingClientRect();
    return cellAtPoint(event.clientX - box.left, event.clientY - box.top, box.width, box.height, width, height);
  };

  const lineStyle = gridLines
    ? {
        backgroundImage:
          'linear-gradient(to right, var(--pixel-grid-line, rgba(128,128,128,.35)) 1px, transparent 1px), linear-gradient(to bottom, var(--pixel-grid-line, rgba(128,128,128,.35)) 1px, transparent 1px)',
        backgroundSize: `${shownWidth / width}px ${cellSize}px`,
      }
    : undefined;

  return (
    <div className={`pixel-grid${className ? ` ${className}` : ''}`} style={{ width: shownWidth, height: shownHeight }}>
      <canvas
        ref={canvasRef}
        width={width}
        height={height}
        role={onStroke ? 'img' : undefined}
        aria-label={label}
        data-testid={label ? `pixel-grid-${label}` : undefined}
        style={{ width: shownWidth, height: shownHeight, imageRendering: 'pixelated', touchAction: 'none', display: 'block' }}
        onPointerDown={(event) => {
          if (!onStroke || event.button !== 0) return;
          try {
            event.currentTarget.setPointerCapture?.(event.pointerId);
          } catch {
            // A pointer the browser no longer tracks cannot be captured; the stroke still works.
          }
          const cell = cellOf(event);
          lastCell.current = cell;
          if (cell) onStroke(cell, 'start');
        }}
        onPointerMove={(event) => {
          if (!onStroke || (event.buttons & 1) === 0 || lastCell.current === null) return;
          const cell = cellOf(event);
          if (!cell || (cell.x === lastCell.current.x && cell.y === lastCell.current.y)) return;
          for (const crossed of cellsBetween(lastCell.current, cell)) onStroke(crossed, 'move');
          lastCell.current = cell;
        }}
        onPointerUp={() => {
          if (!onStroke || lastCell.current === null) return;
          lastCell.current = null;
          onStroke(null, 'end');
        }}
      />
      {gridLines && <div className="pixel-grid-lines" style={{ ...lineStyle, position: 'absolute', inset: 0, pointerEvents: 'none' }} />}
    </div>
  );
}
