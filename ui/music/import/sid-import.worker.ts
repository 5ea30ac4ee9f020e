// Runs a .sid import off the page's thread: the tune's own player can take seconds, and the
// window must keep drawing (the status line first of all) while it runs.
import { importSidFile } from './sid-import';

self.onmessage = (event: MessageEvent<{ bytes: Uint8Array }>) => {
  try {
    const { tune, warnings, seconds } = importSidFile(event.data.bytes, { onStep: (step) => self.postMessage({ step }) });
    self.postMessage({ ok: true, tune, warnings, seconds });
  } catch (error) {
    self.postMessage({ ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
