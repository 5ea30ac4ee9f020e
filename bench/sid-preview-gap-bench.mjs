#!/usr/bin/env node
// The window's responsiveness around a SID preview, in the real window: a 4 ms page timer
// runs for 3 s with nothing else going on (the baseline), then while the page does what a
// music workshop does when it opens (the audio warm-up, which builds the media pipeline at
// idle time), then while the page's test handle renders and plays its three-second tune;
// every gap over 20 ms is listed as [ms since start, gap ms]. Three previews in one window.
//
// The web view keeps its media plugin registry in GST_REGISTRY; the bench points it at one
// file in the temporary folder, as a user's cache folder keeps it between starts, so the
// first run on a machine builds it and later runs show an everyday start ("registry" line).
//
//   node bench/sid-preview-gap-bench.mjs      # after cmake --build build --target glimbystudio
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

if (process.argv[2]) process.env.GLIMBY_APP = resolve(process.argv[2]);
process.env.GST_REGISTRY ??= join(tmpdir(), 'glimby-bench-media-registry.bin');
console.log(`registry: ${existsSync(process.env.GST_REGISTRY) ? 'kept from an earlier start' : 'built in this run'}`);
const { GlimbyApp } = await import('../e2e/harness.mjs');
const app = await GlimbyApp.start({ label: 'sid-preview-gap-bench' });
try {
  await app.waitForWorkbenchReady();
  // The page loads its audio test handle only when asked.
  const loaded = await app.browser.executeAsync((done) => {
    window.glimbyLoadAudioTest().then(() => done(typeof window.glimbyAudioTest), (error) => done(`failed: ${error}`));
  });
  if (loaded !== 'object') throw new Error(`the audio test handle did not load: ${loaded}`);
  await new Promise((r) => setTimeout(r, 3000));
  const watchWhile = async (work) =>
    app.browser.executeAsync(async (work, done) => {
      const gaps = []; let last = performance.now(); const t0 = last;
      const id = setInterval(() => { const now = performance.now(); if (now - last > 20) gaps.push([Math.round(last - t0), Math.round(now - last)]); last = now; }, 4);
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      await wait(3000);
      const baseline = gaps.splice(0);
      const tStart = Math.round(performance.now() - t0);
      let result = {};
      if (work === 'warm-up') await window.glimbyAudioTest.warmUp();
      else result = { played: await window.glimbyAudioTest.play() };
      const tDone = Math.round(performance.now() - t0) - tStart;
      await wait(500);
      clearInterval(id);
      if (work !== 'warm-up') {
        result.hookGap = Math.round(window.glimbyAudioTest.status().longestRenderGapMs);
        window.glimbyAudioTest.stop();
      }
      const longest = Math.max(0, ...gaps.map((g) => g[1]));
      done({ work, longest, tDone, ...result, baselineMax: Math.max(0, ...baseline.map((g) => g[1])), gaps });
    }, work);
  console.log(JSON.stringify(await watchWhile('warm-up')));
  for (let round = 0; round < 3; round++) console.log(JSON.stringify(await watchWhile('preview')));
} finally {
  await app.stop();
}
