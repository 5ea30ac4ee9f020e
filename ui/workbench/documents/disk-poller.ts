// Watches open documents for changes made outside the studio: every 1500 ms, when the window
// gains focus and when the page's visibility changes. Desktop shell only.
import { invoke, shellMode } from '../../bridge/bridge';
import { log } from '../shell/output-log';
import { onWritesSettled } from '../shell/write-guard';
import { ReadFailureTracker } from './disk-poll-model';
import { runPollRound } from './disk-poll-round';
import { documentWrites } from './document-actions';
import { getDocumentState, updateDocumentState } from './document-store';

export const POLL_INTERVAL_MS = 1500;

const failures = new ReadFailureTracker();
let running = false;
let again = false;

export async function pollDocumentsNow(): Promise<void> {
  // Rounds never overlap; a request during a round runs one more round after it.
  if (running) {
    again = true;
    return;
  }
  running = true;
  try {
    do {
      again = false;
      await runPollRound({
        read: (path) => invoke<string>('read_source_file', { path }),
        documents: () => getDocumentState().documents,
        commit: (documents) => updateDocumentState(() => ({ documents })),
        reportFailure: (message) => log('error', message),
        writes: documentWrites,
        failures,
      });
    } while (again);
  } finally {
    running = false;
  }
}

export function startDiskPoller(): () => void {
  if (shellMode !== 'desktop') return () => {};
  const poll = () => void pollDocumentsNow();
  const timer = window.setInterval(poll, POLL_INTERVAL_MS);
  window.addEventListener('focus', poll);
  document.addEventListener('visibilitychange', poll);
  // Documents skipped while our own write ran are read again once every write is done.
  const stopSettled = onWritesSettled(poll);
  return () => {
    window.clearInterval(timer);
    window.removeEventListener('focus', poll);
    document.removeEventListener('visibilitychange', poll);
    stopSettled();
  };
}
