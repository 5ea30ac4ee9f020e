// The small "New …" dialog of the drawing workshops: one name field, an optional extra
// field, the workshop's message for a refused name, Cancel and Create. Offers:
// <NewAssetDialog eyebrow title text fieldLabel initialName submitLabel onSubmit onCancel>{extra}</NewAssetDialog>.
// onSubmit resolves an error text to show, or null when the dialog may close.
import { useId, useState, type ReactNode } from 'react';

export interface NewAssetDialogProps {
  eyebrow: string;
  title: string;
  text: string;
  fieldLabel: string;
  initialName: string;
  submitLabel: string;
  onSubmit(name: string): Promise<string | null>;
  onCancel(): void;
  children?: ReactNode;
}

export function NewAssetDialog(props: NewAssetDialogProps) {
  const [name, setName] = useState(props.initialName);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const titleId = useId();
  const nameId = useId();
  return (
    <div className="modal-backdrop" onKeyDown={(event) => event.key === 'Escape' && props.onCancel()}>
      <form
        className="asset-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onSubmit={(event) => {
          event.preventDefault();
          setBusy(true);
          props.onSubmit(name).then(
            (refusal) => {
              setBusy(false);
              setError(refusal);
            },
            (failure) => {
              setBusy(false);
              setError(String(failure));
            },
          );
        }}
      >
        <span className="eyebrow">{props.eyebrow}</span>
        <h2 id={titleId}>{props.title}</h2>
        <p className="muted">{props.text}</p>
        <label className="field-title" htmlFor={nameId}>
          {props.fieldLabel}
        </label>
        <input id={nameId} className="text-input" value={name} autoFocus onChange={(event) => setName(event.target.value)} />
        {props.children}
        {error && (
          <p className="asset-dialog-error" role="alert">
            {error}
          </p>
        )}
        <div className="asset-dialog-buttons">
          <button type="button" className="button" onClick={props.onCancel}>
            Cancel
          </button>
          <button type="submit" className="button primary" disabled={busy}>
            {props.submitLabel}
          </button>
        </div>
      </form>
    </div>
  );
}
