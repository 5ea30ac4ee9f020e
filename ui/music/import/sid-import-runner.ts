// Starts a .sid import in a worker and waits for it. The capture keeps its own 15-second
// deadline and transcribes what it has; the worker is ended here only if it overruns that
// by far, so a player that hangs the transcription cannot hang the workshop.
import type { SidReadResult } from '../sid/tune-import';
import { CAPTURE_DEADLINE_MS } from './sid-capture';
import type { SidImportStep } from './sid-import';

/** How long past the capture's deadline the worker may still take to transcribe. */
const TRANSCRIBE_ALLOWANCE_MS = 10_000;

export const IMPORT_OVERRAN = 'The tune\'s player ran past the import\'s time limit, so the import was stopped.';
export const TRANSCRIPTION_OVERRAN = 'The transcription of the captured tune into patterns and patches ran past the import\'s time limit, so the import was stopped.';

/** The time-limit message for the step the import was in when the limit was hit. */
export function overranMessage(step: SidImportStep): string {
  return step === 'transcribe' ? TRANSCRIPTION_OVERRAN : IMPORT_OVERRAN;
}

type WorkerAnswer = ({ ok: true } & SidReadResult) | { ok: false; error: string } | { step: SidImportStep };

export function readSidInWorker(bytes: Uint8Array): Promise<SidReadResult> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./sid-import.worker.ts', import.meta.url), { type: 'module' });
    let step: SidImportStep = 'capture';
    const timer = setTimeout(() => {
      worker.terminate();
      reject(new Error(overranMessage(step)));
    }, CAPTURE_DEADLINE_MS + TRANSCRIBE_ALLOWANCE_MS);
    const finish = () => {
      clearTimeout(timer);
      worker.terminate();
    };
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      const answer = event.data;
      if ('step' in answer) {
        step = answer.step;
        return;
      }
      finish();
      if (answer.ok) resolve({ tune: answer.tune, warnings: answer.warnings, seconds: answer.seconds });
      else reject(new Error(answer.error));
    };
    worker.onerror = (event) => {
      finish();
      event.preventDefault();
      reject(new Error(event.message || 'The import stopped with an error.'));
    };
    worker.postMessage({ bytes });
  });
}
