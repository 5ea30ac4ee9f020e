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

  await app.queueDialogAnswers([[path]]);
  await startFrames();
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  const openMs = await waitFor(
    () =>
      app.browser.execute(() => {
        const shown = document.querySelector('[data-testid="code-editor"] .view-lines')?.textContent ?? '';
        return shown.includes('line\u00a01') ? performance.now() - window.__t0 : 0;
      }),
    { timeout: 30_000, message: 'the big file on screen' },
  );
  const openFrames = await stopFrames();

  // Scroll to the end with wheel movements, one per frame, as a fast wheel would.
  await startFrames();
  const scroll = await app.browser.executeAsync((lastLine, done) => {
    const target = document.querySelector('[data-testid="code-editor"] .monaco-scrollable-element');
    const started = performance.now();
    let steps = 0;
    const step = () => {
      target.dispatchEvent(new WheelEvent('wheel', { deltaY: 1200, deltaMode: 0, bubbles: true, cancelable: true }));
      steps += 1;
      const lines = document.querySelector('[data-testid="code-editor"] .view-lines')?.textContent ?? '';
      if (steps < 2000 && !lines.includes(`line\u00a0${lastLine}`)) requestAnimationFrame(step);
      else done({ steps, ms: performance.now() - started });
    };
    requestAnimationFrame(step);
  }, lines).catch((error) => ({ error: String(error) }));
  const scrollFrames = await stopFrames();

  console.log(`open ${lines} lines: ${openMs.toFixed(0)} ms to first lines on screen; frame gaps while opening: median ${openFrames.median.toFixed(1)} ms, p95 ${openFrames.p95.toFixed(1)} ms, max ${openFrames.max.toFixed(1)} ms`);
  console.log(`scroll to the end: ${JSON.stringify(scroll)}; frame gaps: ${scrollFrames.frames} frames, median ${scrollFrames.median.toFixed(1)} ms, p95 ${scrollFrames.p95.toFixed(1)} ms, max ${scrollFrames.max.toFixed(1)} ms`);
} finally {
  await app.stop();
}
