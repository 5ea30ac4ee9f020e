// Runs a FamiTracker conversion off the page's thread: a long module is a second of work on
// a slow machine, and the window keeps drawing meanwhile.
import { convertFamiTrackerFile, type FamiTrackerKind } from './famitracker-import';

self.onmessage = (event: MessageEvent<{ kind: FamiTrackerKind; bytes: Uint8Array; fileName: string }>) => {
  try {
    const { song, warnings } = convertFamiTrackerFile(event.data.kind, event.data.bytes, event.data.fileName);
    self.postMessage({ ok: true, song, warnings });
  } catch (error) {
    self.postMessage({ ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
