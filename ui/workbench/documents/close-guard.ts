// Keeps the window from closing over unsaved documents: the core holds a close request while
// the guard is on and asks the page, which offers the unsaved-changes step.
import { shellMode } from '../../bridge/bridge';
import { onShellEvent, shellRequest } from '../../bridge/shell-events';
import { log } from '../shell/output-log';
import { isDirty } from './document-model';
import { getDocumentState, subscribeDocuments } from './document-store';
import { saveDocumentForStep } from './document-actions';
import { runUnsavedChangesStep } from './unsaved-changes';

let guardOn = false;
let asking = false;

function syncGuard(): void {
  const wanted = getDocumentState().documents.some(isDirty);
  if (wanted === guardOn) return;
  guardOn = wanted;
  shellRequest('shell.set_close_guard', { guard: wanted }).catch((error) => {
    guardOn = !wanted;
    log('error', `Could not set the close guard: ${String(error)}`);
  });
}

export async function handleCloseRequest(): Promise<void> {
  if (asking) return;
  asking = true;
  try {
    const goAhead = await runUnsavedChangesStep(undefined, saveDocumentForStep, {
      heading: 'Save changes before closing GlimbyStudio?',
      text: 'These open files have edits that are not on disk. Tick the ones to keep; anything left unticked is discarded when the window closes.',
      closeLabel: 'Cancel and keep GlimbyStudio open',
    });
    if (!goAhead) return;
    await shellRequest('shell.close_window');
  } catch (error) {
    log('error', `Could not close the window: ${String(error)}`);
  } finally {
    asking = false;
  }
}

export function startCloseGuard(): () => void {
  if (shellMode !== 'desktop') return () => {};
  syncGuard();
  const stopStore = subscribeDocuments(syncGuard);
  const stopEvent = onShellEvent('close-requested', () => void handleCloseRequest());
  return () => {
    stopStore();
    stopEvent();
  };
}
