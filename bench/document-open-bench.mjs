// Opens a 20,000-line source in the real window and scrolls through it, recording the
// page's frame gaps (a stall shows as a long gap). Needs a built app (build/glimbystudio,
// or GLIMBY_APP) and the e2e packages. Usage, from the repository root:
//   node bench/document-open-bench.mjs [lines]
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { GlimbyApp, waitFor } from '../e2e/harness.mjs';

const lines = Number(process.argv[2] ?? 20000);
const app = await GlimbyApp.start({ label: 'document-open-bench' });
try {
  const folder = join(app.dirs.root, 'bench');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, 'big.cbs');
  const text = Array.from({ length: lines }, (_, i) => `  poke 53280 + ${i % 16}, ${i % 256} ' line ${i + 1}`).join('\n') + '\n';
  writeFileSync(path, text);

  // Frame gaps are recorded in the page from just before the open until told to stop.
  const startFrames = () =>
    app.browser.execute(() => {
      window.__frames = [];
      window.__framesOn = true;
      let last = performance.now();
      const tick = (now) => {
        window.__frames.push(now - last);
        last = now;
        if (window.__framesOn) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      window.__t0 = performance.now();
    });
  const stopFrames = () =>
    app.browser.execute(() => {
      window.__framesOn = false;
      const gaps = window.__frames.slice(1).sort((a, b) => a - b);
      const pick = (p) => gaps[Math.min(gaps.length - 1, Math.floor(p * gaps.length))] ?? 0;
      return { frames: gaps.length, median: pick(0.5), p95: pick(0.95), max: gaps[gaps.length - 1] ?? 0 };
    });

  // A small file first, so the first use of the dialog seam, the channel and the editor is
  // not counted against the big one.
  const small = join(folder, 'small.cbs');
  writeFileSync(small, 'rem warm up\n');
  await app.queueDialogAnswers([[small]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => app.browser.execute(() => document.querySelectorAll('[data-testid="document-tab"]').length === 1), {
    message: 'the small file',
  });

  await app.queueDialogAnswers([[path]]);
  await startFrames();
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  const openMs = await waitFor(
    () =>
      app.browser.execute(() => {
        const shown = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return shown.includes("' line 1") ? performance.now() - window.__t0 : 0;
      }),
    { timeout: 30_000, message: 'the big file on screen' },
  );
  const openFrames = await stopFrames();

  // Page down through the file, one key per frame (a held key), then jump to the end.
  // Synthetic wheel events carry no wheelDelta in WebKit and the editor ignores them, so the
  // keys go to the editor's input instead.
  await (await app.browser.$('[data-testid="code-editor"] .cm-content')).click();
  await startFrames();
  const scroll = await app.browser.executeAsync((lastLine, done) => {
    const input = document.activeElement;
    const press = (key, keyCode, ctrlKey = false) => {
      const event = new KeyboardEvent('keydown', { key, code: key, ctrlKey, bubbles: true, cancelable: true });
      Object.defineProperty(event, 'keyCode', { get: () => keyCode });
      input.dispatchEvent(event);
    };
    const visible = () => (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
    const started = performance.now();
    let pages = 0;
    const step = () => {
      press('PageDown', 34);
      pages += 1;
      if (pages < 300) {
        requestAnimationFrame(step);
        return;
      }
      const jumped = performance.now();
      press('End', 35, true);
      const wait = () => {
        if (visible().includes(`line ${lastLine}`)) done({ pages, pagingMs: Math.round(jumped - started), jumpMs: Math.round(performance.now() - jumped), reachedLine: lastLine });
        else if (performance.now() - jumped > 10000) done({ pages, error: 'the last line never showed' });
        else requestAnimationFrame(wait);
      };
      requestAnimationFrame(wait);
    };
    requestAnimationFrame(step);
  }, lines).catch((error) => ({ error: String(error) }));
  const scrollFrames = await stopFrames();

  console.log(`open ${lines} lines: ${openMs.toFixed(0)} ms to first lines on screen; frame gaps while opening: median ${openFrames.median.toFixed(1)} ms, p95 ${openFrames.p95.toFixed(1)} ms, max ${openFrames.max.toFixed(1)} ms`);
  console.log(`page down 300 times, then Ctrl+End: ${JSON.stringify(scroll)}; frame gaps: ${scrollFrames.frames} frames, median ${scrollFrames.median.toFixed(1)} ms, p95 ${scrollFrames.p95.toFixed(1)} ms, max ${scrollFrames.max.toFixed(1)} ms`);
} finally {
  await app.stop();
}
