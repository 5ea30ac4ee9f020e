// The unsaved-changes dialog as a promise: one at a time, answered by its view. It lists the
// edited documents and the workshops holding unsaved work (never-saved assets included).
import { flushPendingAutoSaves, hasPendingAutoSaves } from '../../common/auto-save-timer';
import { isDirty } from './document-model';
import { getDocumentState, updateDocumentState } from './document-store';
import { UNSAVED_CLOSE_LABEL, UNSAVED_TEXT, unsavedHeading, unsavedRowDetail } from './unsaved-changes-model';
import { workspaceHooks, type UnsavedWork } from './workspace-hooks';

type Answer = readonly string[] | null;

export type UnsavedChoice = 'save' | 'discard' | 'cancel';

let pending: ((answer: Answer) => void) | null = null;

export interface UnsavedStepTexts {
  heading?: string;
  text?: string;
  closeLabel?: string;
  /** False when the window closes next: the workshops go with it, and a close that fails keeps them. */
  letWorkshopsGo?: boolean;
}

/** Whether anything would be lost: an edited document or a workshop's unsaved work. */
export function hasUnsavedWork(): boolean {
  return getDocumentState().documents.some(isDirty) || (workspaceHooks.unsavedWork?.().length ?? 0) > 0;
}

// Resolves true when the caller may go ahead: nothing unsaved, or every ticked row was written.
// Unticked documents are left to the caller to discard; unticked workshops are let go here.
export async function runUnsavedChangesStep(
  action: string | undefined,
  save: (id: string) => Promise<boolean>,
  texts: UnsavedStepTexts = {},
): Promise<boolean> {
  // Edits waiting for their auto-save are written first: one whose write fails is listed.
  if (hasPendingAutoSaves()) await flushPendingAutoSaves();
  const state = getDocumentState();
  const dirty = state.documents.filter(isDirty);
  const work: UnsavedWork[] = workspaceHooks.unsavedWork?.() ?? [];
  if (dirty.length === 0 && work.length === 0) return true;
  // Only one such dialog exists: a second request cancels the first.
  pending?.(null);
  const answer = await new Promise<Answer>((resolve) => {
    pending = resolve;
    updateDocumentState(() => ({
      unsavedDialog: {
        heading: texts.heading ?? unsavedHeading(action),
        text: texts.text ?? UNSAVED_TEXT,
        closeLabel: texts.closeLabel ?? UNSAVED_CLOSE_LABEL,
        rows: [
          ...dirty.map((document) => ({ id: document.id, name: document.name, detail: unsavedRowDetail(document, state.projectPath), ticked: true })),
          ...work.map((item) => ({ id: item.id, name: item.name, detail: item.detail, ticked: true })),
        ],
      },
    }));
  });
  if (answer === null) return false;
  for (const id of answer) {
    const item = work.find((candidate) => candidate.id === id);
    if (!(await (item ? item.save() : save(id)))) return false;
  }
  if (texts.letWorkshopsGo !== false) for (const item of work) if (!answer.includes(item.id)) item.discard();
  return true;
}

export function toggleUnsavedRow(id: string): void {
  updateDocumentState((current) => {
    if (!current.unsavedDialog) return {};
    const rows = current.unsavedDialog.rows.map((row) => (row.id === id ? { ...row, ticked: !row.ticked } : row));
    return { unsavedDialog: { ...current.unsavedDialog, rows } };
  });
}

// The dialog's buttons: Save the ticked rows, Don't Save any of them, or Cancel.
export function answerUnsavedDialog(choice: UnsavedChoice): void {
  const dialog = getDocumentState().unsavedDialog;
  const resolve = pending;
  pending = null;
  updateDocumentState(() => ({ unsavedDialog: null }));
  if (choice === 'cancel' || !dialog) resolve?.(null);
  else resolve?.(choice === 'save' ? dialog.rows.filter((row) => row.ticked).map((row) => row.id) : []);
}
