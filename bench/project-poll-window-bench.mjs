// One project-watcher poll in the real window on a 10,000-file project: the page's own
// user-timing measures "glimbystudio.project-poll" (the UI's diff after the answer arrives)
// and "glimbystudio.project-poll-total" (from the request, so it includes the core's listing
// on its worker thread and the channel), plus the largest frame gap while the polls run
// (which also catches the channel's decoding of the answer on the main thread).
// Needs a built app and the e2e packages. Usage, from the repository root:
//   node bench/project-poll-window-bench.mjs [files] [rounds]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { GlimbyApp, waitFor } from '../e2e/harness.mjs';

const count = Number(process.argv[2] ?? 10000);
const rounds = Number(process.argv[3] ?? 12);
const app = await GlimbyApp.start({ label: 'project-poll-window-bench' });

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const pick = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
  return `median ${pick(0.5).toFixed(1)} ms, p95 ${pick(0.95).toFixed(1)} ms, max ${(sorted.at(-1) ?? 0).toFixed(1)} ms`;
};

async function nextPolls(n) {
  await app.browser.execute(() => {
    performance.clearMeasures('glimbystudio.project-poll');
    performance.clearMeasures('glimbystudio.project-poll-total');
    window.__gaps = [];
    window.__gapsOn = true;
    let last = performance.now();
    const tick = (now) => {
      window.__gaps.push(now - last);
      last = now;
      if (window.__gapsOn) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await waitFor(
    () => app.browser.execute((n) => performance.getEntriesByName('glimbystudio.project-poll').length >= n, n),
    { timeout: n * 8000 + 20_000, message: `${n} polls` },
  );
  return app.browser.execute(() => {
    window.__gapsOn = false;
    return {
      ui: performance.getEntriesByName('glimbystudio.project-poll').map((entry) => entry.duration),
      total: performance.getEntriesByName('glimbystudio.project-poll-total').map((entry) => entry.duration),
      maxGap: Math.max(...window.__gaps.slice(1)),
    };
  });
}

try {
  const folder = join(app.dirs.root, 'big');
  mkdirSync(join(folder, 'src'), { recursive: true });
  writeFileSync(join(folder, 'src', 'main.cbs'), 'PROC MAIN\nENDPROC\n');
  const manifest = { format: 'glimby-project', version: 1, name: 'Big', target: 'c64', main: 'src/main.cbs', assets: { sprites: [], sounds: [], music: [] } };
  const extensions = ['.txt', '.bin', '.json', '.asm', '.inc'];
  for (let i = 0; i < count; i += 1) {
    const sub = i % 40 === 0 ? 'sprites' : `data/d${i % 400}`;
    mkdirSync(join(folder, sub), { recursive: true });
    const name = sub === 'sprites' ? `s${i}.c64sprite.json` : `f${i}${extensions[i % extensions.length]}`;
    writeFileSync(join(folder, sub, name), `${i}\n`);
  }
  writeFileSync(join(folder, 'big.glimby'), `${JSON.stringify(manifest, null, 2)}\n`);
  await app.browser.execute((path) => localStorage.setItem('glimbystudio.lastProject', path), join(folder, 'big.glimby'));
  await app.restart();
  await waitFor(
    () => app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent?.includes('Restored the last open project.')),
    { timeout: 60_000, message: 'the project restored' },
  );
  // Let the first polls (which sync the 250 sprites into the manifest) settle.
  await nextPolls(3);
  const quiet = await nextPolls(rounds);
  console.log(`${count} files, unchanged: UI diff ${stats(quiet.ui)}; request to done ${stats(quiet.total)}; largest frame gap ${quiet.maxGap.toFixed(0)} ms`);
  const busy = { ui: [], total: [], maxGap: 0 };
  for (let round = 0; round < rounds; round += 1) {
    for (let i = 1; i < count; i += 97) {
      if (i % 40 !== 0) writeFileSync(join(folder, `data/d${i % 400}`, `f${i}${extensions[i % extensions.length]}`), `${i} ${round}\n`);
    }
    const result = await nextPolls(1);
    busy.ui.push(...result.ui);
    busy.total.push(...result.total);
    busy.maxGap = Math.max(busy.maxGap, result.maxGap);
  }
  console.log(`${count} files, ~100 changed before each poll: UI diff ${stats(busy.ui)}; request to done ${stats(busy.total)}; largest frame gap ${busy.maxGap.toFixed(0)} ms`);
} finally {
  await app.stop();
}
