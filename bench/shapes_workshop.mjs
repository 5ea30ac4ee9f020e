#!/usr/bin/env node
// The portable shapes editor in the real window, timed inside the page (no WebDriver round
// trips in the figures):
//   open:   Tools ▸ Portable Shapes clicked on a freshly loaded workbench, until the drawing
//           grid is in the page and a frame has been painted (the editor's chunk is fetched
//           and parsed on this first open);
//   export: "Export .cbi" clicked for a 64-shape set opened from its file, until the include
//           is written, opened as a document and reported in the Output log.
//
//   node bench/shapes_workshop.mjs [runs] [path to glimbystudio]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const runs = Number(process.argv[2] ?? 9);
if (process.argv[3]) process.env.GLIMBY_APP = resolve(process.argv[3]);
const { GlimbyApp, waitFor } = await import('../e2e/harness.mjs');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function shapeSet(count) {
  const shapes = Array.from({ length: count }, (_, index) => ({
    name: `SHAPE ${index + 1}`,
    glyph: Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => ((x + y + index) % 3 === 0 ? 1 : 0))),
  }));
  return `${JSON.stringify({ format: 'glimbystudio-portable-shapes', version: 1, role: 'sprites', shapes }, null, 2)}\n`;
}

const app = await GlimbyApp.start({ label: 'bench-shapes' });
try {
  const folder = join(app.dirs.root, 'Bench');
  mkdirSync(join(folder, 'src'), { recursive: true });
  mkdirSync(join(folder, 'shapes'), { recursive: true });
  writeFileSync(join(folder, 'shapes', 'many.shapes.json'), shapeSet(64));
  const manifest = join(folder, 'bench.glimby');
  writeFileSync(
    manifest,
    `${JSON.stringify({ format: 'glimby-project', version: 1, name: 'Bench', target: 'c64', targets: ['c64'], main: 'src/main.cbs', assets: { sprites: [], charsets: [], tilemaps: [], shapes: ['shapes/many.shapes.json'], sounds: [], music: [] } }, null, 2)}\n`,
  );
  await app.waitForWorkbenchReady();
  await app.queueDialogAnswers([[manifest]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => app.browser.execute(() => (document.querySelector('[data-testid="output-log"]')?.textContent ?? '').includes('Bench')), {
    message: 'the project',
    timeout: 20_000,
  });

  const opens = [];
  const exports = [];
  for (let run = 0; run <= runs; run++) {
    // A reload drops the loaded chunk from the page, so each open fetches it again.
    await app.browser.refresh();
    await app.waitForWorkbenchReady();
    const openMs = await app.browser.executeAsync((done) => {
      const started = performance.now();
      document.querySelector('[data-menu-trigger="tools"]').click();
      setTimeout(() => {
        const item = [...document.querySelectorAll('.menu-popover button')].find((button) => button.textContent.includes('Portable Shapes'));
        const clicked = performance.now();
        item.click();
        const wait = () => {
          if (!document.querySelector('[data-testid="pixel-grid-Shape pixels"]')) return requestAnimationFrame(wait);
          requestAnimationFrame(() => setTimeout(() => done(performance.now() - clicked), 0));
        };
        wait();
        void started;
      }, 0);
    });

    await app.queueDialogAnswers([[join(folder, 'shapes', 'many.shapes.json')]]);
    await app.browser.keys(['Control', 'o']);
    await app.browser.keys(['Control']);
    await waitFor(() => app.browser.execute(() => document.querySelector('[data-testid="workshop-shapes"] h3')?.textContent.includes('64')), {
      message: 'the 64-shape set',
    });
    await app.browser.$('button=Export shapes include').click();
    await app.browser.$('.asset-dialog').waitForDisplayed();
    await app.browser.$('.asset-dialog input').setValue(`many-${run}`);
    const exportMs = await app.browser.executeAsync((run, done) => {
      const log = () => document.querySelector('[data-testid="output-log"]')?.textContent ?? '';
      const started = performance.now();
      [...document.querySelectorAll('.asset-dialog button')].find((button) => button.textContent === 'Export .cbi').click();
      const wait = () => (log().includes(`Created portable shapes include src/many-${run}.cbi`) ? done(performance.now() - started) : setTimeout(wait, 1));
      wait();
    }, run);
    // The first run warms caches.
    if (run > 0) {
      opens.push(openMs);
      exports.push(exportMs);
    }
  }
  console.log(`Tools ▸ Portable Shapes to a drawn grid (first open, chunk loaded): median ${median(opens).toFixed(1)} ms, min ${Math.min(...opens).toFixed(1)}, max ${Math.max(...opens).toFixed(1)} (${opens.length} runs)`);
  console.log(`Export of a 64-shape set to src/ (check, write, document, log): median ${median(exports).toFixed(1)} ms, min ${Math.min(...exports).toFixed(1)}, max ${Math.max(...exports).toFixed(1)} (${exports.length} runs)`);
} finally {
  await app.stop();
}
