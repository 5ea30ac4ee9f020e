// The include export dialog every workshop shares: include name, a chooser of the existing
// generated includes of the workshop's kind, what may be replaced, a summary and Export.
// Offers: <ExportIncludeDialog … /> and useExistingIncludes(open, load) for the names.
import { useEffect, useId, useState, type ReactNode } from 'react';

export interface ExistingIncludes {
  /** Null while loading. */
  names: string[] | null;
  error: string | null;
}

/** Lists the existing includes each time the dialog opens; without a loader the list is empty. */
export function useExistingIncludes(open: boolean, load?: () => Promise<string[]>): ExistingIncludes {
  const [state, setState] = useState<ExistingIncludes>({ names: [], error: null });
  useEffect(() => {
    if (!open) return;
    if (!load) {
      setState({ names: [], error: null });
      return;
    }
    let current = true;
    setState({ names: null, error: null });
    load().then(
      (names) => current && setState({ names, error: null }),
      (error) => current && setState({ names: [], error: `Could not list the existing includes: ${String(error)}` }),
    );
    return () => {
      current = false;
    };
  }, [open, load]);
  return state;
}

export interface ExportIncludeDialogProps {
  eyebrow: string;
  title: string;
  text: string;
  name: string;
  onNameChange(name: string): void;
  nameNote: string;
  existing: ExistingIncludes;
  /** Shown in the chooser when there is no existing include, such as "No existing portable includes". */
  noExistingText: string;
  help: string;
  summary?: string;
  error?: string | null;
  exportLabel?: string;
  busy?: boolean;
  /** The chooser's label, such as "Choose existing sprite include". */
  chooserLabel?: string;
  /** The chooser's first entry while includes exist. */
  chooserPrompt?: string;
  /** Replaces the standard text under "Safe export targets". */
  safeTargets?: string;
  /** The workshop's own fields (sources to tick, a glyph range), shown above the help. */
  children?: ReactNode;
  onCancel(): void;
  onExport(): void;
}

const LOADING = 'Loading existing includes…';

export function safeTargetsText(existing: ExistingIncludes): string {
  if (existing.names === null) return LOADING;
  if (existing.names.length === 0) return 'No generated includes in src/ yet. A new one will be created.';
  return `${existing.names.length} generated include(s) can be replaced. Anything hand-written is refused.`;
}

export function ExportIncludeDialog(props: ExportIncludeDialogProps) {
  const { existing } = props;
  const titleId = useId();
  const nameId = useId();
  const chooserText = existing.names === null ? LOADING : existing.names.length === 0 ? props.noExistingText : (props.chooserPrompt ?? 'Select an existing .cbi file…');
  return (
    <div className="modal-backdrop" onKeyDown={(event) => event.key === 'Escape' && props.onCancel()}>
      <form
        className="asset-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onSubmit={(event) => {
          event.preventDefault();
          props.onExport();
        }}
      >
        <span className="eyebrow">{props.eyebrow}</span>
        <h2 id={titleId}>{props.title}</h2>
        <p className="muted">{props.text}</p>
        <label className="field-title" htmlFor={nameId}>
          Include file name
        </label>
        <input id={nameId} className="text-input" value={props.name} autoFocus onChange={(event) => props.onNameChange(event.target.value)} />
        <p className="field-help">{props.nameNote}</p>
        <label className="field-title">
          {props.chooserLabel ?? 'Choose existing include'}
          <select
            className="text-input"
            value=""
            disabled={!existing.names || existing.names.length === 0}
            onChange={(event) => event.target.value && props.onNameChange(event.target.value)}
          >
            <option value="">{chooserText}</option>
            {(existing.names ?? []).map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </label>
        <span className="field-title">Safe export targets</span>
        <p className="field-help">{props.safeTargets ?? safeTargetsText(existing)}</p>
        {existing.error && (
          <p className="asset-dialog-error" role="alert">
            {existing.error}
          </p>
        )}
        {props.children}
        {props.help && <p className="field-help">{props.help}</p>}
        {props.summary && <p className="asset-dialog-summary">{props.summary}</p>}
        {props.error && (
          <p className="asset-dialog-error" role="alert">
            {props.error}
          </p>
        )}
        <div className="asset-dialog-buttons">
          <button type="button" className="button" onClick={props.onCancel}>
            Cancel
          </button>
          <button type="submit" className="button primary" disabled={props.busy}>
            {props.exportLabel ?? 'Export .cbi'}
          </button>
        </div>
      </form>
    </div>
  );
}
