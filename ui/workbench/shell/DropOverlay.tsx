// The window-wide drop overlay shown while files are dragged over the window.
import { useLayout } from './layout-state';

export function DropOverlay() {
  const { dragOverlay } = useLayout();
  if (!dragOverlay) return null;
  return (
    <div className="drop-overlay" data-testid="drop-overlay">
      <div className="drop-overlay-card">
        <strong>{dragOverlay.title}</strong>
        <span>{dragOverlay.detail}</span>
      </div>
    </div>
  );
}
