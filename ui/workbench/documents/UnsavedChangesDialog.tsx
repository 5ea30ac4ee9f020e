// The unsaved-changes dialog: one row per edited document or workshop, ticked ones are saved.
// Save, Don't Save and Cancel; Escape cancels, and the focus stays inside.
import { useEffect, useRef } from 'react';
import { keepTabInside } from '../../common/focus-trap';
import type { UnsavedDialogState } from './document-store';
import { answerUnsavedDialog, toggleUnsavedRow } from './unsaved-changes';
import { UNSAVED_EYEBROW, unsavedConfirmLabel, unsavedSummary } from './unsaved-changes-model';
import './documents.css';

export function UnsavedChangesDialog({ dialog }: { dialog: UnsavedDialogState }) {
  const confirm = useRef<HTMLButtonElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const ticked = dialog.rows.filter((row) => row.ticked).length;

  useEffect(() => {
    confirm.current?.focus();
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      answerUnsavedDialog('cancel');
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  return (
    <div className="documents-modal-backdrop">
      <div ref={box} className="documents-modal" role="dialog" aria-modal="true" aria-labelledby="unsaved-heading" data-testid="unsaved-dialog" onKeyDown={(event) => keepTabInside(event, box.current)}>
        <button type="button" className="documents-modal-close" aria-label={dialog.closeLabel} title={dialog.closeLabel} onClick={() => answerUnsavedDialog('cancel')}>
          ×
        </button>
        <p className="documents-eyebrow">{UNSAVED_EYEBROW}</p>
        <h2 id="unsaved-heading">{dialog.heading}</h2>
        <p className="documents-modal-text">{dialog.text}</p>
        <ul className="documents-unsaved-rows">
          {dialog.rows.map((row) => (
            <li key={row.id}>
              <label>
                <input type="checkbox" checked={row.ticked} onChange={() => toggleUnsavedRow(row.id)} />
                <span className="documents-unsaved-name">{row.name}</span>
                <span className="documents-unsaved-detail">{row.detail}</span>
              </label>
            </li>
          ))}
        </ul>
        <p className="documents-unsaved-summary">{unsavedSummary(dialog.rows.length, ticked)}</p>
        <div className="documents-modal-buttons">
          <button type="button" className="documents-button" onClick={() => answerUnsavedDialog('discard')}>
            Don't Save
          </button>
          <button type="button" className="documents-button" onClick={() => answerUnsavedDialog('cancel')}>
            Cancel
          </button>
          <button type="button" className="documents-button documents-button-primary" ref={confirm} disabled={ticked === 0} onClick={() => answerUnsavedDialog('save')}>
            {unsavedConfirmLabel(dialog.rows.length, ticked)}
          </button>
        </div>
      </div>
    </div>
  );
}
