// Keeps the window from closing over unsaved work (documents and workshops): the core holds a
// close request while the guard is on and asks the page, which offers the unsaved-changes step.
import { shellMode } from '../../bridge/bridge';
import { flushPendingAutoSaves } from '../../common/auto-save-timer';
import { onShellEvent, shellRequest } from '../../bridge/shell-events';
import { log } from '../shell/output-log';
import { subscribeDocuments } from './document-store';
import { saveDocumentForStep } from './document-actions';
import { hasUnsavedWork, runUnsavedChangesStep } from './unsaved-changes';
import { onUnsavedWorkChange } from './workspace-hooks';

let guardOn = false;
let asking = false;

function syncGuard(): void {
  const wanted = hasUnsavedWork();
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
      text: 'These open files and workshops have edits that are not on disk. Tick the ones to keep; anything left unticked is discarded when the window closes.',
      closeLabel: 'Cancel and keep GlimbyStudio open',
      letWorkshopsGo: false,
    });
    if (!goAhead) return;
    // An edit still waiting for its auto-save reaches the file before the window goes.
    await flushPendingAutoSaves();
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
  const stopWork = onUnsavedWorkChange(syncGuard);
  const stopEvent = onShellEvent('close-requested', () => void handleCloseRequest());
  return () => {
    stopStore();
    stopWork();
    stopEvent();
  };
}
