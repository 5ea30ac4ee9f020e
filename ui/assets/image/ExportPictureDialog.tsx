// The Export PNG dialog: what to export (the workshop's choices: frame, sheet, whole map),
// the integer scale, and whether to stretch to the hardware's pixel aspect.
import { useState } from 'react';
import { errorText } from '../../bridge/bridge';
import { scalePicture, type PictureChoice } from './picture-export';
import { savePicture } from './save-picture';

export interface ExportPictureDialogProps {
  choices: readonly PictureChoice[];
  /** The hardware's pixel aspect and its words, e.g. 8/7 and "NTSC 8:7". */
  aspect: { value: number; label: string };
  onDone(message: string): void;
  onCancel(): void;
}

export function ExportPictureDialog({ choices, aspect, onDone, onCancel }: ExportPictureDialogProps) {
  const [choice, setChoice] = useState(0);
  const [scale, setScale] = useState(1);
  const [stretch, setStretch] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const submit = async () => {
    setBusy(true);
    setError(null);
    try {
      const chosen = choices[choice];
      const picture = scalePicture(chosen.picture(), { scale, aspect: stretch ? aspect.value : 1 });
      const path = await savePicture(picture, chosen.name);
      if (path === null) {
        setBusy(false);
        return;
      }
      onDone(`Exported ${chosen.label.toLowerCase()} as ${path.split(/[\\/]/).pop()} (${picture.width} × ${picture.height})`);
    } catch (failure) {
      setBusy(false);
      setError(`Could not export the PNG: ${errorText(failure)}`);
    }
  };
  return (
    <div className="modal-backdrop" onKeyDown={(event) => event.key === 'Escape' && onCancel()}>
      <form
        className="asset-dialog"
        role="dialog"
        aria-label="Export PNG"
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <span className="eyebrow">Picture export</span>
        <h3>Export PNG</h3>
        <p className="muted">What the machine shows, written as a PNG image.</p>
        <label className="field-title">
          Picture
          <select className="text-input" value={choice} onChange={(event) => setChoice(Number(event.target.value))}>
            {choices.map((item, index) => (
              <option key={item.label} value={index}>
                {item.label}
              </option>
            ))}
          </select>
        </label>
        <label className="field-title">
          Scale
          <select className="text-input" value={scale} onChange={(event) => setScale(Number(event.target.value))}>
            {[1, 2, 3, 4, 6, 8].map((value) => (
              <option key={value} value={value}>{`${value}×`}</option>
            ))}
          </select>
        </label>
        <label>
          <input type="checkbox" checked={stretch} onChange={(event) => setStretch(event.target.checked)} /> {`Hardware pixel aspect (${aspect.label})`}
        </label>
        {error && (
          <p className="asset-dialog-error" role="alert">
            {error}
          </p>
        )}
        <div className="asset-dialog-buttons">
          <button type="button" className="button" onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" className="button primary" disabled={busy}>
            Export PNG
          </button>
        </div>
      </form>
    </div>
  );
}
