// The view half of a map toolbar: the Grid switch, zoom out and in with the zoom shown, and
// Fit. Each workshop keeps its own zoom steps and its own fit, since its cells differ in size.

export interface MapViewControlsProps {
  grid: boolean;
  onGrid(grid: boolean): void;
  zoom: number;
  /** One step out (-1) or in (1). */
  onZoomStep(direction: 1 | -1): void;
  onFit(): void;
}

export function MapViewControls({ grid, onGrid, zoom, onZoomStep, onFit }: MapViewControlsProps) {
  return (
    <>
      <label>
        <input type="checkbox" checked={grid} onChange={(event) => onGrid(event.target.checked)} /> Grid
      </label>
      <button type="button" className="button" aria-label="Zoom out" onClick={() => onZoomStep(-1)}>
        −
      </button>
      <button type="button" className="button" aria-label="Zoom in" onClick={() => onZoomStep(1)}>
        +
      </button>
      <span className="muted">{`${Math.round(zoom * 100)}%`}</span>
      <button type="button" className="button" onClick={onFit}>
        Fit
      </button>
    </>
  );
}
