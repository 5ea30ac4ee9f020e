// A keyboard-operable splitter between two panels.
import { currentUiScale } from './ui-scale';
import { useRef } from 'react';
import { splitterDrag, splitterKey, type Limits, type SplitterAxis } from '../workbench/shell/layout-model';

export function Splitter({
  axis,
  label,
  size,
  limits,
  onResize,
}: {
  axis: SplitterAxis;
  label: string;
  size: number;
  limits: Limits;
  onResize: (size: number) => void;
}) {
  const drag = useRef<{ startSize: number; startPointer: number; pointerId: number } | null>(null);
  const coordinate = (event: React.PointerEvent) => (axis === 'sidebar' ? event.clientX : event.clientY);
  // The grid is zoomed by the interface size; pointer coordinates are not.

  return (
    <div
      className={`splitter splitter-${axis}`}
      role="separator"
      tabIndex={0}
      aria-label={label}
      aria-orientation={axis === 'sidebar' ? 'vertical' : 'horizontal'}
      aria-valuenow={size}
      aria-valuemin={limits.min}
      aria-valuemax={limits.max}
      onPointerDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
        drag.current = { startSize: size, startPointer: coordinate(event) / currentUiScale(), pointerId: event.pointerId };
      }}
      onPointerMove={(event) => {
        const current = drag.current;
        if (!current || current.pointerId !== event.pointerId) return;
        onResize(splitterDrag(axis, current.startSize, current.startPointer, coordinate(event) / currentUiScale(), limits));
      }}
      onPointerUp={(event) => {
        if (drag.current?.pointerId === event.pointerId) drag.current = null;
      }}
      onPointerCancel={() => {
        drag.current = null;
      }}
      onKeyDown={(event) => {
        const next = splitterKey(axis, event.key, event.shiftKey, size, limits);
        if (next === null) return;
        event.preventDefault();
        onResize(next);
      }}
    />
  );
}
