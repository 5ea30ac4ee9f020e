// Starts a Music Workshop import in a worker and waits for its outcome; without workers (tests,
// scripts) it runs here.
import { failedMusicImport, runMusicImport, type MusicImportOutcome } from './music-import';
import type { Song } from './song-model';

type WorkerAnswer = { ok: true; outcome: MusicImportOutcome } | { ok: false; error: string };

export function runMusicImportInWorker(fileName: string, bytes: Uint8Array, song: Song, buildTarget: string): Promise<MusicImportOutcome> {
  if (typeof Worker === 'undefined') return Promise.resolve().then(() => runMusicImport(fileName, bytes, song, buildTarget));
  return new Promise((resolve) => {
    const worker = new Worker(new URL('./music-import.worker.ts', import.meta.url), { type: 'module' });
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      worker.terminate();
      const answer = event.data;
      resolve(answer.ok ? answer.outcome : failedMusicImport(fileName, answer.error));
    };
    worker.onerror = (event) => {
      worker.terminate();
      event.preventDefault();
      resolve(failedMusicImport(fileName, event.message || 'The import stopped with an error.'));
    };
    worker.postMessage({ fileName, bytes, song, buildTarget });
  });
}
