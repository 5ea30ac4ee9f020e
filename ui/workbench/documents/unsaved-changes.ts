// The unsaved-changes dialog as a promise: one at a time, answered by its view.
import { isDirty } from './document-model';
import { getDocumentState, updateDocumentState } from './document-store';
import { UNSAVED_CLOSE_LABEL, UNSAVED_TEXT, unsavedHeading, unsavedRowDetail } from './unsaved-changes-model';

type Answer = readonly string[] | null;

let pending: ((answer: Answer) => void) | null = null;

export interface UnsavedStepTexts {
  heading?: string;
  text?: string;
  closeLabel?: string;
}

// Resolves true when the caller may go ahead: nothing dirty, or every ticked document was
// written. Unticked documents are left to the caller to discard.
export async function runUnsavedChangesStep(
  action: string | undefined,
  save: (id: string) => Promise<boolean>,
  texts: UnsavedStepTexts = {},
): Promise<boolean> {
  const state = getDocumentState();
  const dirty = state.documents.filter(isDirty);
  if (dirty.length === 0) return true;
  // Only one such dialog exists: a second request cancels the first.
  pending?.(null);
  const answer = await new Promise<Answer>((resolve) => {
    pending = resolve;
    updateDocumentState(() => ({
      unsavedDialog: {
        heading: texts.heading ?? unsavedHeading(action),
        text: texts.text ?? UNSAVED_TEXT,
        closeLabel: texts.closeLabel ?? UNSAVED_CLOSE_LABEL,
        rows: dirty.map((document) => ({
          id: document.id,
          name: document.name,
          detail: unsavedRowDetail(document, state.projectPath),
          ticked: true,
        })),
      },
    }));
  });
  if (answer === null) return false;
  for (const id of answer) {
    if (!(await save(id))) return false;
  }
  return true;
}

export function toggleUnsavedRow(id: string): void {
  updateDocumentState((current) => {
    if (!current.unsavedDialog) return {};
    const rows = current.unsavedDialog.rows.map((row) => (row.id === id ? { ...row, ticked: !row.ticked } : row));
    return { unsavedDialog: { ...current.unsavedDialog, rows } };
  });
}

// The dialog's buttons: go ahead with the ticked rows, or cancel (null).
export function answerUnsavedDialog(goAhead: boolean): void {
  const dialog = getDocumentState().unsavedDialog;
  const resolve = pending;
  pending = null;
  updateDocumentState(() => ({ unsavedDialog: null }));
  resolve?.(goAhead && dialog ? dialog.rows.filter((row) => row.ticked).map((row) => row.id) : null);
}
