// The Width and Height fields of a map toolbar. The typed text is a draft until the field is
// left (or Enter is pressed); the map is resized then, and only when the size really changed.
// The draft follows the map when its size changes elsewhere (undo, reload).
import { useEffect, useState } from 'react';

export interface MapSizeFieldsProps {
  width: number;
  height: number;
  maxWidth: number;
  maxHeight: number;
  onResize(width: number, height: number): void;
}

export function MapSizeFields({ width, height, maxWidth, maxHeight, onResize }: MapSizeFieldsProps) {
  const [draft, setDraft] = useState({ width: String(width), height: String(height) });
  useEffect(() => setDraft({ width: String(width), height: String(height) }), [width, height]);
  return (
    <>
      {(['width', 'height'] as const).map((field) => (
        <label key={field} className="tilemap-size-field">
          {field === 'width' ? 'Width' : 'Height'}
          <input
            className="text-input"
            type="number"
            min={1}
            max={field === 'width' ? maxWidth : maxHeight}
            value={draft[field]}
            onChange={(event) => setDraft({ ...draft, [field]: event.target.value })}
            onBlur={() => {
              const w = Number(draft.width);
              const h = Number(draft.height);
              if (w !== width || h !== height) onResize(w, h);
            }}
            onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
          />
        </label>
      ))}
    </>
  );
}
