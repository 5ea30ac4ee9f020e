// Runs a MIDI, module or sample import off the page's thread: a megabyte of module or
// recording is a noticeable pause on a slow machine, and the window keeps drawing meanwhile.
import { runMusicImport } from './music-import';
import type { Song } from './song-model';

self.onmessage = (event: MessageEvent<{ fileName: string; bytes: Uint8Array; song: Song; buildTarget: string }>) => {
  const { fileName, bytes, song, buildTarget } = event.data;
  // runMusicImport turns every reader error into a failed outcome; only a fault in it gets here.
  try {
    self.postMessage({ ok: true, outcome: runMusicImport(fileName, bytes, song, buildTarget) });
  } catch (error) {
    self.postMessage({ ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
