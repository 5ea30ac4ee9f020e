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
      const timings = await runPollRound({
        read: (path) => invoke<string>('read_source_file', { path }),
        documents: () => getDocumentState().documents,
        commit: (documents) => updateDocumentState(() => ({ documents })),
        reportFailure: (message) => log('error', message),
        writes: documentWrites,
        failures,
      });
      recordTimings(timings.startMs + timings.settleMs);
    } while (again);
  } finally {
    running = false;
  }
}

// Main-thread time of each round, as a user-timing measure a benchmark can read.
function recordTimings(ms: number): void {
  try {
    performance.measure('glimbystudio.document-poll', { start: performance.now() - ms, duration: ms });
    if (performance.getEntriesByName('glimbystudio.document-poll').length > 200) performance.clearMeasures('glimbystudio.document-poll');
  } catch {
    // Timing is a diagnostic; an engine without measure options simply records nothing.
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
