#!/usr/bin/env node
// Exec to an interactive workbench: GlimbyStudio until a key typed into the code editor
// shows in the editor, against the bare page (--bare-page, the same binary, window, web
// context and app:// scheme) until a key typed into it reaches the page. Both are driven
// the same way, through WebKitWebDriver and the end-to-end harness, on one Xvfb display
// and one HOME.
//
//   node bench/interactive_workbench.mjs [runs] [path to glimbystudio]
//
// Each run starts a new WebDriver session, so the driver execs the app; the clock starts
// just before the session is requested and stops when the page answers that the key has
// landed. Both sides therefore include the session set-up and WebDriver round trips; the
// round trip is measured and printed so that their share can be judged.
//   app:  session, load of app://localhost/index.html, startup effects done (shortcuts
//         live), Ctrl+O answered with a small source file, the file's text shown by the
//         editor (the editor's code loaded and mounted), a click in the text, a typed key, and the key
//         seen in the editor's lines (it went through the model).
//   bare: session, load of the same address (the bare page), a click on its text, a typed
//         key, and the key seen by a keydown listener.
// Runs alternate between the two so that machine load hits both alike. Prints the medians
// of each phase and the ratio of the total medians (target: at most 1.3).
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const runs = Number(process.argv[2] ?? 11);
if (process.argv[3]) process.env.GLIMBY_APP = resolve(process.argv[3]);
// The harness reads GLIMBY_APP when it is loaded.
const { GlimbyApp, waitFor } = await import('../e2e/harness.mjs');

const POLL = { interval: 5, timeout: 30_000 };
const SOURCE_TEXT = 'rem interactive bench\n';
// The editor may render spaces as no-break spaces.
const editorShows = (browser, text) =>
  browser.execute(
    (text) => (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ').includes(text),
    text,
  );

async function timeApp(app, source) {
  const started = performance.now();
  const browser = await app.open();
  const loaded = performance.now();
  // The workbench's start-up effect puts the interface size on the root element in the
  // same step that installs the shortcuts.
  await waitFor(() => browser.execute(() => document.documentElement.style.getPropertyValue('--ui-scale') !== ''), {
    ...POLL,
    message: 'the workbench to start',
  });
  await app.queueDialogAnswers([[source]]);
  await browser.keys(['Control', 'o']);
  await waitFor(() => editorShows(browser, 'interactive bench'), {
    ...POLL,
    message: 'the file in the editor',
  });
  const shown = performance.now();
  await browser.$('[data-testid="code-editor"] .cm-content').click();
  await browser.keys(['q']);
  await waitFor(() => editorShows(browser, 'q'), {
    ...POLL,
    message: 'the key in the editor',
  });
  const done = performance.now();
  await app.close();
  return { total: done - started, load: loaded - started, afterLoad: done - loaded, shown: shown - started };
}

async function timeBare(app) {
  const started = performance.now();
  const browser = await app.open();
  const loaded = performance.now();
  await browser.execute(() => {
    window.__keys = '';
    addEventListener('keydown', (event) => {
      window.__keys += event.key;
    });
  });
  await browser.$('p').click();
  await browser.keys(['q']);
  await waitFor(() => browser.execute(() => window.__keys.includes('q')), { ...POLL, message: 'the key on the bare page' });
  const done = performance.now();
  await app.close();
  return { total: done - started, load: loaded - started, afterLoad: done - loaded };
}

// One WebDriver round trip on a loaded page: a script that returns at once.
async function roundTrip(app) {
  const browser = await app.open();
  const times = [];
  for (let i = 0; i < 21; i++) {
    const started = performance.now();
    await browser.execute(() => 1);
    times.push(performance.now() - started);
  }
  await app.close();
  return median(times);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const app = await GlimbyApp.start({ label: 'bench-interactive' });
try {
  await app.close();
  const source = join(app.dirs.root, 'bench.cbs');
  writeFileSync(source, SOURCE_TEXT);
  const asApp = () => {
    app.args = [];
    return timeApp(app, source);
  };
  const asBare = () => {
    app.args = ['--bare-page'];
    return timeBare(app);
  };
  // One warm-up of each fills the page cache and WebKit's caches for both alike.
  await asApp();
  await asBare();
  const appRuns = [];
  const bareRuns = [];
  for (let i = 0; i < runs; i++) {
    appRuns.push(await asApp());
    bareRuns.push(await asBare());
  }
  app.args = [];
  const trip = await roundTrip(app);

  const fmt = (values) => values.map((v) => v.toFixed(0)).join(' ');
  const med = (list, key) => median(list.map((run) => run[key]));
  console.log(`runs: ${runs} each`);
  console.log(`app  exec to key in editor ms: ${fmt(appRuns.map((r) => r.total))}`);
  console.log(`bare exec to key on page ms:   ${fmt(bareRuns.map((r) => r.total))}`);
  console.log(
    `median app: session and load ${med(appRuns, 'load').toFixed(1)} ms, file shown in editor at ${med(appRuns, 'shown').toFixed(1)} ms, ` +
      `load to key ${med(appRuns, 'afterLoad').toFixed(1)} ms`,
  );
  console.log(`median bare: session and load ${med(bareRuns, 'load').toFixed(1)} ms, load to key ${med(bareRuns, 'afterLoad').toFixed(1)} ms`);
  console.log(`median WebDriver round trip ${trip.toFixed(1)} ms`);
  const appMedian = med(appRuns, 'total');
  const bareMedian = med(bareRuns, 'total');
  console.log(`median app ${appMedian.toFixed(1)} ms, bare ${bareMedian.toFixed(1)} ms, ratio ${(appMedian / bareMedian).toFixed(3)}`);
} finally {
  await app.stop();
}
