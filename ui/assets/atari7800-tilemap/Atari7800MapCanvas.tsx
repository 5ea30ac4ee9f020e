// The Atari 7800 map canvas: the full 40 × 24 tile area at max(4, ⌊16 × zoom⌉) pixels a
// cell, with the row gutter and its budget tooltips, a run bar above every row of more than
// one palette run, and marker letters. Primary-button strokes paint cell by cell; a right
// button press clears the cell under it with any tool. From the keyboard, the arrows move a
// cell cursor and Enter or Space clicks that cell; while `arrowsTaken` (a selection is held),
// the arrows are left to whoever holds it.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { cellAtPoint, type Cell } from '../../common/strokes';
import { gridLinesStyle, useCellStrokes } from '../tilemap/use-cell-strokes';
import type { PaletteTable } from '../frame/atari7800-palettes';
import { ROW_BUDGET, type ScreenBudget } from './atari7800-budget';
import { AREA_PIXELS, paintScreen, tileColour } from './atari7800-map-render';
import { MARKER_INFO, SCREEN_COLUMNS, SCREEN_ROWS, type Atari7800Screen } from './atari7800-tilemap-format';

export interface MapCanvasProps {
  screen: Atari7800Screen;
  budget: ScreenBudget;
  blocks: ReadonlyMap<string, Uint32Array>;
  palettes: PaletteTable;
  background: string;
  zoom: number;
  grid: boolean;
  describe(cell: Cell): string;
  onStroke(cell: Cell | null, phase: 'start' | 'move' | 'end'): void;
  onClearCell(cell: Cell): void;
  arrowsTaken?: boolean;
  /** Drawn over the canvas, in its cell coordinates (e.g. a selection's frame). */
  children?: ReactNode;
}

export const mapCellSize = (zoom: number) => Math.max(4, Math.round(16 * zoom));

export function Atari7800MapCanvas({ screen, budget, blocks, palettes, background, zoom, grid, describe, onStroke, onClearCell, arrowsTaken = false, children }: MapCanvasProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [cursor, setCursor] = useState<Cell | null>(null);
  const cell = mapCellSize(zoom);
  const width = SCREEN_COLUMNS * cell;
  const height = SCREEN_ROWS * cell;
  const image = useMemo(() => new Uint32Array(AREA_PIXELS.width * AREA_PIXELS.height), []);

  useEffect(() => {
    const context = canvasRef.current?.getContext('2d');
    if (!context) return;
    paintScreen(image, screen, blocks);
    context.putImageData(new ImageData(new Uint8ClampedArray(image.buffer), AREA_PIXELS.width, AREA_PIXELS.height), 0, 0);
  }, [image, screen, blocks]);

  const { hover, handlers } = useCellStrokes({
    cellOf: (event) => {
      const found = cellAtPoint(event.clientX, event.clientY, event.currentTarget.getBoundingClientRect(), SCREEN_COLUMNS, SCREEN_ROWS);
      return found && found.x < screen.width && found.y < screen.height ? found : null;
    },
    describe,
    onStroke,
    onSecondaryPress: onClearCell,
  });
  const lines = gridLinesStyle(grid, cell);
  return (
    <div className="a7800-map">
      <div className="a7800-gutter" aria-label="Rows">
        {Array.from({ length: SCREEN_ROWS }, (_, y) => {
          const row = budget.rows[y];
          return (
            <span
              key={y}
              className={`a7800-gutter-row${row?.over ? ' is-over' : ''}`}
              style={{ height: cell, lineHeight: `${cell}px`, fontSize: Math.min(11, Math.max(6, cell - 2)) }}
              title={row ? `Row ${y + 1}: ${row.bytes} of ${ROW_BUDGET} display-list bytes` : `Row ${y + 1}: outside ${screen.name}'s ${screen.height}-row area`}
            >
              {y + 1}
            </span>
          );
        })}
      </div>
      <div className="a7800-canvas" style={{ width, height, background }}>
        <canvas
          ref={canvasRef}
          width={AREA_PIXELS.width}
          height={AREA_PIXELS.height}
          role="img"
          aria-label="Map canvas"
          data-testid="a7800-map-canvas"
          title={hover}
          tabIndex={0}
          style={{ width, height, imageRendering: 'pixelated', touchAction: 'none', display: 'block' }}
          onFocus={() => setCursor((current) => current ?? { x: 0, y: 0 })}
          onBlur={() => setCursor(null)}
          onKeyDown={(event) => {
            const at = cursor ?? { x: 0, y: 0 };
            const moves: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
            const move = moves[event.key];
            if (move) {
              if (arrowsTaken) return;
              event.preventDefault();
              setCursor({ x: Math.min(screen.width - 1, Math.max(0, at.x + move[0])), y: Math.min(screen.height - 1, Math.max(0, at.y + move[1])) });
            } else if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              if (at.x >= screen.width || at.y >= screen.height) return;
              onStroke(at, 'start');
              onStroke(null, 'end');
            }
          }}
          onContextMenu={(event) => event.preventDefault()}
          {...handlers}
        />
        {budget.rows
          .filter((row) => row.runs.length > 1)
          .flatMap((row) =>
            row.runs.map((run) => (
              <span
                key={`${row.row}-${run.column}`}
                className="a7800-run"
                style={{ left: run.column * cell, top: row.row * cell, width: run.count * cell, background: tileColour(palettes, run.palette) }}
                title={`${screen.name} row ${row.row + 1} · palette ${run.palette} · columns ${run.column + 1}-${run.column + run.count}`}
              />
            )),
          )}
        {screen.markers.map((marker) => (
          <span key={`${marker.x},${marker.y}`} className="a7800-marker" style={{ left: marker.x * cell, top: marker.y * cell, width: cell, height: cell, lineHeight: `${cell}px`, fontSize: Math.max(8, Math.round(cell * 0.7)) }}>
            {MARKER_INFO[marker.kind].letter}
          </span>
        ))}
        {grid && <div style={{ ...lines, position: 'absolute', inset: 0, pointerEvents: 'none' }} />}
        {cursor && <span className="a7800-cursor" aria-hidden="true" style={{ left: cursor.x * cell, top: cursor.y * cell, width: cell, height: cell }} />}
        {children}
      </div>
    </div>
  );
}
