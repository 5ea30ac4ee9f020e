#!/usr/bin/env node
// A drag stroke across a full 280 × 192 Apple II hi-res bitmap at view zoom 8 with the
// artifact-colour preview on, in the real window. The page sends pointer events to the
// drawing canvas itself (one pointer-down, then one move per cell along a zig-zag), and
// for each move times how long it takes until the canvas holds the new pixel: the event,
// the workshop's change, React's render and the canvas repaint. A second pass sends one
// move per animation frame and records the intervals between frames, to show whether the
// window keeps its frame rate during a stroke.
//
//   node bench/apple2-stroke-bench.mjs [moves] [path to glimbystudio]
//
// The project is made in a temporary folder with the Apple II as its target; the bench
// opens it, opens the Apple II Graphics Editor from Tools, applies the full-screen preset
// and sets the zoom, as a user would.
import { resolve } from 'node:path';

const moves = Number(process.argv[2] ?? 300);
if (process.argv[3]) process.env.GLIMBY_APP = resolve(process.argv[3]);
const { GlimbyApp, waitFor } = await import('../e2e/harness.mjs');
const { openProjectFolder, openToolsEntry, writeProject } = await import('../e2e/workshop-steps.mjs');

const app = await GlimbyApp.start({ label: 'apple2-stroke-bench' });
try {
  const manifest = writeProject(app.dirs.root, 'art', 'apple2');
  const { browser } = app;
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Sprite Editor');
  const workshop = await browser.$('[data-testid="workshop-appleII"]');
  await workshop.waitForDisplayed();
  await (await workshop.$('label*=Preset').$('select')).selectByVisibleText('Hi-res bitmap · 280 × 192');
  await workshop.$('button=Apply preset').click();
  await waitFor(() => browser.execute(() => document.querySelector('[data-testid="workshop-appleII"]')?.textContent?.includes('280 × 192 hi-res pixels') ?? false));
  await browser.execute(() => {
    const slider = document.querySelector('[data-testid="workshop-appleII"] input[type="range"]');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    setter.call(slider, '8');
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await waitFor(() => browser.execute(() => document.querySelector('[data-testid="workshop-appleII"]')?.textContent?.includes('View scale: 4×') ?? false));

  await browser.setTimeout({ script: 600_000 });
  const result = await browser.executeAsync(async (moves, done) => {
    const canvas = document.querySelector('[data-testid="pixel-grid-Apple II pixels"]');
    const context = canvas.getContext('2d');
    const box = canvas.getBoundingClientRect();
    const at = (x, y) => ({ clientX: box.left + ((x + 0.5) / 280) * box.width, clientY: box.top + ((y + 0.5) / 192) * box.height });
    const fire = (type, x, y) =>
      canvas.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, pointerId: 1, pointerType: 'mouse', button: 0, buttons: type === 'pointerup' ? 0 : 1, ...at(x, y) }));
    const lit = (x, y) => context.getImageData(x, y, 1, 1).data[0] > 0x20;
    const yieldTask = () => new Promise((resolve) => setTimeout(resolve, 0));
    const path = (index) => {
      // A zig-zag over the whole bitmap, one new cell per move.
      const row = Math.floor(index / 280);
      const column = index % 280;
      return { x: row % 2 === 0 ? column : 279 - column, y: (row * 37 + 20) % 192 };
    };
    const latencies = [];
    let start = path(0);
    fire('pointerdown', start.x, start.y);
    for (let i = 1; i <= moves; i += 1) {
      const { x, y } = path(i);
      const t0 = performance.now();
      fire('pointermove', x, y);
      while (!lit(x, y)) {
        if (performance.now() - t0 > 2000) return done({ failed: `cell ${x}, ${y} never lit` });
        await yieldTask();
      }
      latencies.push(performance.now() - t0);
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    }
    fire('pointerup', 0, 0);
    // One move per frame: the frame intervals while painting.
    const intervals = [];
    start = path(moves + 1);
    fire('pointerdown', start.x, start.y);
    let last = performance.now();
    for (let i = 0; i < moves; i += 1) {
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      const now = performance.now();
      intervals.push(now - last);
      last = now;
      const { x, y } = path(moves + 2 + i);
      fire('pointermove', x, y);
    }
    fire('pointerup', 0, 0);
    const stats = (values) => {
      const sorted = [...values].sort((a, b) => a - b);
      const pick = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
      return { median: pick(0.5), p95: pick(0.95), max: sorted[sorted.length - 1], over16: values.filter((v) => v > 16).length };
    };
    done({ latency: stats(latencies), frames: stats(intervals), canvas: `${box.width}×${box.height}` });
  }, moves);
  if (result.failed) throw new Error(result.failed);
  const f = (value) => value.toFixed(2);
  console.log(`canvas ${result.canvas} CSS px, ${moves} moves`);
  console.log(`move to repainted canvas: median ${f(result.latency.median)} ms, p95 ${f(result.latency.p95)} ms, max ${f(result.latency.max)} ms, over 16 ms: ${result.latency.over16}`);
  console.log(`frame interval, one move per frame: median ${f(result.frames.median)} ms, p95 ${f(result.frames.p95)} ms, max ${f(result.frames.max)} ms, over 16 ms: ${result.frames.over16}`);
} finally {
  await app.stop();
}
