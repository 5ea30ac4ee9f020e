// The view half of a map toolbar: the Grid switch, zoom out and in with the zoom shown, and
// Fit. Each workshop keeps its own zoom steps and its own fit, since its cells differ in size;
// the C64 and NES maps share theirs (MetatileMapViewControls).
import type { RefObject } from 'react';
import { fitMapZoom, stepMapZoom } from './tilemap-model';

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

export interface MetatileMapViewControlsProps {
  grid: boolean;
  zoom: number;
  /** The shown layer's size in metatiles, for Fit. */
  width: number;
  height: number;
  /** The map's view: Fit fills its width and the window's height below its top. */
  view: RefObject<HTMLElement | null>;
  onChange(change: { grid: boolean } | { zoom: number }): void;
}

/** The controls of the C64 and NES metatile maps, with the tile map model's zoom steps and fit. */
export function MetatileMapViewControls({ grid, zoom, width, height, view, onChange }: MetatileMapViewControlsProps) {
  return (
    <MapViewControls
      grid={grid}
      onGrid={(next) => onChange({ grid: next })}
      zoom={zoom}
      onZoomStep={(direction) => onChange({ zoom: stepMapZoom(zoom, direction) })}
      onFit={() => {
        const box = view.current?.getBoundingClientRect();
        if (box) onChange({ zoom: fitMapZoom(width, height, box.width, Math.max(160, window.innerHeight - box.top - 80)) });
      }}
    />
  );
}
