// The background check in the real window with the stand-in compiler: how long a keystroke
// spends restarting the check (user-timing measure "glimbystudio.live-check.keystroke") and
// the time from the last keystroke of a burst to the compiler's markers being set (from the
// last "restart" mark to the "markers" mark; the 650 ms pause is part of it). Needs a built
// app and the e2e packages. Usage, from the repository root:
//   node bench/live-check-bench.mjs [rounds]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { GlimbyApp, waitFor } from '../e2e/harness.mjs';
import { writeStandInTools } from '../e2e/fixtures/stand-in-tools.mjs';

const rounds = Number(process.argv[2] ?? 10);
const app = await GlimbyApp.start({ label: 'live-check-bench' });

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const pick = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
  return `${values.length} samples: median ${pick(0.5).toFixed(1)} ms, p95 ${pick(0.95).toFixed(1)} ms, max ${(sorted.at(-1) ?? 0).toFixed(1)} ms`;
};

try {
  const tools = writeStandInTools(app.dirs.root);
  const project = join(app.dirs.root, 'Bench');
  mkdirSync(join(project, 'src'), { recursive: true });
  writeFileSync(join(project, 'src', 'main.cbs'), Array.from({ length: 500 }, (_, n) => `  PRINT ${n}`).join('\n') + '\n');
  writeFileSync(
    join(project, 'bench.glimby'),
    JSON.stringify({ format: 'glimby-project', version: 1, name: 'Bench', target: 'c64', main: 'src/main.cbs', assets: { sprites: [], sounds: [], music: [] } }),
  );
  await app.browser.execute(
    (compilerPath, assemblerPath, projectPath) => {
      localStorage.setItem('glimbystudio.tools', JSON.stringify({ compilerPath, assemblerPath }));
      localStorage.setItem('glimbystudio.lastProject', projectPath);
    },
    tools.compiler,
    tools.vasmFolder,
    join(project, 'bench.glimby'),
  );
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
  // The editor shows blanks as no-break spaces.
  await waitFor(() => app.browser.execute(() => document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent?.replace(/\u00a0/g, ' ').includes('PRINT 1')), { message: 'the project' });
  await (await app.browser.$('[data-testid="code-editor"] .cm-content')).click();
  await app.browser.keys(['Control', 'End']);
  await app.browser.keys(['Control']);

  const toMarkers = [];
  for (let round = 0; round < rounds; round += 1) {
    await app.browser.execute(() => performance.clearMarks('glimbystudio.live-check.markers'));
    // Odd rounds add an error, even rounds take it away again. One key per call: one call
    // holds every key down before releasing any, so a repeated key would count once.
    for (const key of round % 2 === 0 ? ' BOOM'.split('') : Array(5).fill('Backspace')) await app.browser.keys([key]);
    await waitFor(() => app.browser.execute(() => performance.getEntriesByName('glimbystudio.live-check.markers').length > 0), {
      message: 'the markers',
      timeout: 10_000,
    });
    toMarkers.push(
      await app.browser.execute(() => {
        const restarts = performance.getEntriesByName('glimbystudio.live-check.restart');
        const markers = performance.getEntriesByName('glimbystudio.live-check.markers');
        return markers[0].startTime - restarts[restarts.length - 1].startTime;
      }),
    );
  }
  const keystrokes = await app.browser.execute(() => performance.getEntriesByName('glimbystudio.live-check.keystroke').map((entry) => entry.duration));
  console.log(`last keystroke to markers: ${stats(toMarkers)}`);
  console.log(`check restart per keystroke: ${stats(keystrokes)}`);
} finally {
  await app.stop();
}
