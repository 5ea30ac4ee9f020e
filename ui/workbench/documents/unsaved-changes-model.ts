// Texts and choices of the unsaved-changes dialog. Pure.
import { plural, relativePathIn, type Document } from './document-model';

export function switchActionText(action?: string): string {
  return action && action.trim() ? action : 'switching projects';
}

export function unsavedHeading(action?: string): string {
  return `Save changes before ${switchActionText(action)}?`;
}

export const UNSAVED_EYEBROW = 'Unsaved changes';
export const UNSAVED_TEXT =
  'These open files and workshops have edits that are not on disk. Tick the ones to keep; anything left unticked is discarded when the switch goes ahead.';
export const UNSAVED_CLOSE_LABEL = 'Cancel and keep the current project';

export function unsavedRowDetail(document: Document, projectPath: string | null): string {
  if (!document.path) return 'Not saved yet — you will be asked where to put it';
  return relativePathIn(projectPath, document.path) ?? document.path;
}

export function unsavedSummary(total: number, ticked: number): string {
  if (ticked === total) return `All ${total} changed item${plural(total)} will be saved.`;
  if (ticked === 0) return `Nothing will be saved; ${total === 1 ? 'the change is' : 'every change is'} discarded.`;
  const discarded = total - ticked;
  return `${discarded} item${plural(discarded)} will be discarded.`;
}

/** The Save button saves the ticked rows: all of them, or some. */
export function unsavedConfirmLabel(total: number, ticked: number): string {
  return ticked === total || ticked === 0 ? 'Save' : `Save ${ticked} of ${total}`;
}
