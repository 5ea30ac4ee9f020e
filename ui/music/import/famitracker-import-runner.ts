// Starts a FamiTracker conversion in a worker and waits for its answer.
import { convertFamiTrackerFile, type FamiTrackerKind } from './famitracker-import';
import type { SongImport } from './famitracker-to-song';

type WorkerAnswer = ({ ok: true } & SongImport) | { ok: false; error: string };

export function convertFamiTrackerInWorker(kind: FamiTrackerKind, bytes: Uint8Array, fileName: string): Promise<SongImport> {
  if (typeof Worker === 'undefined') return Promise.resolve().then(() => convertFamiTrackerFile(kind, bytes, fileName));
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./famitracker-import.worker.ts', import.meta.url), { type: 'module' });
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      worker.terminate();
      const answer = event.data;
      if (answer.ok) resolve({ song: answer.song, warnings: answer.warnings });
      else reject(new Error(answer.error));
    };
    worker.onerror = (event) => {
      worker.terminate();
      event.preventDefault();
      reject(new Error(event.message || 'The import stopped with an error.'));
    };
    worker.postMessage({ kind, bytes, fileName });
  });
}
