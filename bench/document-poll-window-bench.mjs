// The disk poll in the real window: 30 open documents, each round's main-thread time as the
// page records it (user-timing measure "glimbystudio.document-poll"), plus the page's frame
// gaps while the rounds run (these include the channel's own cost of handing over the
// texts). Needs a built app and the e2e packages. Usage, from the repository root:
//   node bench/document-poll-window-bench.mjs [documents] [lines]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { GlimbyApp, waitFor } from '../e2e/harness.mjs';

const count = Number(process.argv[2] ?? 30);
const lines = Number(process.argv[3] ?? 2000);
const app = await GlimbyApp.start({ label: 'document-poll-window-bench' });

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const pick = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
  return `${values.length} rounds: median ${pick(0.5).toFixed(2)} ms, p95 ${pick(0.95).toFixed(2)} ms, max ${(sorted.at(-1) ?? 0).toFixed(2)} ms`;
};

// Waits for `rounds` more poll rounds and answers their durations and the frame gaps meanwhile.
async function nextRounds(rounds) {
  await app.browser.execute(() => {
    performance.clearMeasures('glimbystudio.document-poll');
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
    () => app.browser.execute((n) => performance.getEntriesByName('glimbystudio.document-poll').length >= n, rounds),
    { timeout: rounds * 1500 + 10_000, message: `${rounds} poll rounds` },
  );
  return app.browser.execute(() => {
    window.__gapsOn = false;
    return {
      rounds: performance.getEntriesByName('glimbystudio.document-poll').map((entry) => entry.duration),
      maxGap: Math.max(...window.__gaps.slice(1)),
    };
  });
}

try {
  const folder = join(app.dirs.root, 'poll');
  mkdirSync(folder, { recursive: true });
  const paths = [];
  for (let i = 0; i < count; i += 1) {
    const path = join(folder, `file${i}.cbs`);
    writeFileSync(path, Array.from({ length: lines }, (_, n) => `  poke 53280, ${(n + i) % 256} ' line ${n + 1}`).join('\n') + '\n');
    paths.push(path);
  }
  await app.queueDialogAnswers([paths]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => app.browser.execute((n) => document.querySelectorAll('[data-testid="document-tab"]').length === n, count), {
    message: `${count} tabs`,
  });

  const quiet = await nextRounds(10);
  console.log(`${count} documents of ${lines} lines, unchanged on disk: ${stats(quiet.rounds)}; largest frame gap ${quiet.maxGap.toFixed(0)} ms`);

  // Every file changes before each of ten rounds, so each round stores new disk text.
  const changedRounds = [];
  let changedGap = 0;
  for (let round = 0; round < 10; round += 1) {
    for (const path of paths) writeFileSync(path, `rem changed outside, round ${round}\n`);
    const result = await nextRounds(2);
    changedRounds.push(Math.max(...result.rounds));
    changedGap = Math.max(changedGap, result.maxGap);
  }
  const marks = await app.browser.execute(() => document.querySelectorAll('[data-testid="mark-changed"]').length);
  console.log(`${count} documents changed on disk before each round (${marks} marked): ${stats(changedRounds)} (the slower of each pair of rounds); largest frame gap ${changedGap.toFixed(0)} ms`);
} finally {
  await app.stop();
}
