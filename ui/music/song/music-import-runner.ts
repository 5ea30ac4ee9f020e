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

/**
 * Runs an import on the open song as it is now. An import that adds to the song (a sample
 * as an instrument) is run again when the song was edited while it ran, so that the edit is
 * kept rather than replaced by the song the import started from.
 */
export async function runMusicImportOnLatest(
  latestSong: () => Song,
  run: (song: Song) => Promise<MusicImportOutcome>,
): Promise<MusicImportOutcome> {
  for (let attempt = 1; ; attempt += 1) {
    const song = latestSong();
    const outcome = await run(song);
    // An import takes tens of milliseconds, so a song edited again and again through a few
    // runs is not a case to wait out; the last run is as good as any then.
    if (outcome.kind !== 'instrument' || latestSong() === song || attempt === 5) return outcome;
  }
}
