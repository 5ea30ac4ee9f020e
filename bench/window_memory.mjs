#!/usr/bin/env node
// Window memory: the proportional set size (PSS) of all the window's processes (the app and
// the WebKit web and network processes it starts), for GlimbyStudio with a source open in
// the code editor against the bare page (--bare-page, the same binary, window and web
// context). Both are started through WebKitWebDriver and the end-to-end harness on one Xvfb
// display; each is measured after it has settled for a few seconds, and again 16 s later,
// steady: for some seconds after start-up the web process still holds memory it lets go by
// itself (compiler and collector work), which the window does not keep.
//
//   node bench/window_memory.mjs [runs] [path to glimbystudio]
//
// PSS is read from /proc/<pid>/smaps_rollup of the app process and all its descendants.
import { readdirSync, readFileSync, readlinkSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const runs = Number(process.argv[2] ?? 3);
if (process.argv[3]) process.env.GLIMBY_APP = resolve(process.argv[3]);
const { GlimbyApp, APP_BINARY, waitFor } = await import('../e2e/harness.mjs');
const SETTLE_MS = 4000;

function processes() {
  const list = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      list.push({ pid: Number(entry), parent });
    } catch {
      // The process ended while the list was read.
    }
  }
  return list;
}

function windowPss(home) {
  const all = processes();
  const app = all.find(({ pid }) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === APP_BINARY && readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`HOME=${home}`);
    } catch {
      return false;
    }
  });
  if (!app) throw new Error('the app process was not found');
  const tree = [app.pid];
  for (let i = 0; i < tree.length; i++) for (const child of all) if (child.parent === tree[i]) tree.push(child.pid);
  let kib = 0;
  let anonKib = 0;
  for (const pid of tree) {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    kib += Number(/^Pss:\s+(\d+)/m.exec(rollup)[1]);
    anonKib += Number(/^Pss_Anon:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
  }
  // The anonymous part (heaps, JS) does not depend on how many other processes share the
  // libraries' pages, so it stays steady when other WebKit processes come and go.
  return { mib: kib / 1024, anonMib: anonKib / 1024, processes: tree.length };
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const settle = () => sleep(SETTLE_MS);

// The steady figure is taken this long after the first one: by then the drop is over on
// the 2-core machine (it comes 3 to 11 s after the first figure).
const STEADY_MS = 16_000;
async function steady(home) {
  await sleep(STEADY_MS);
  return windowPss(home);
}

const app = await GlimbyApp.start({ label: 'bench-memory' });
try {
  await app.close();
  const source = join(app.dirs.root, 'memory.cbs');
  writeFileSync(source, 'PROC Main\n  PRINT "memory"\nENDPROC\n');
  const results = { app: [], bare: [], appSteady: [], bareSteady: [] };
  for (let i = 0; i < runs; i++) {
    app.args = [];
    const browser = await app.open();
    await app.waitForWorkbenchReady();
    await app.queueDialogAnswers([[source]]);
    await browser.keys(['Control', 'o']);
    await browser.keys(['Control']);
    await waitFor(() => browser.execute(() => (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').includes('memory')), {
      message: 'the source in the editor',
    });
    await settle();
    results.app.push(windowPss(app.dirs.home));
    results.appSteady.push(await steady(app.dirs.home));
    await app.close();

    app.args = ['--bare-page'];
    await app.open();
    await settle();
    results.bare.push(windowPss(app.dirs.home));
    results.bareSteady.push(await steady(app.dirs.home));
    await app.close();
  }
  const fmt = (list) =>
    list
      .map((r) => `${r.mib.toFixed(1)} MiB (anonymous ${r.anonMib.toFixed(1)} MiB, ${r.processes} processes)`)
      .join(', ');
  const median = (list, key = 'mib') => list.map((r) => r[key]).sort((a, b) => a - b)[list.length >> 1];
  const report = (label, appList, bareList) => {
    console.log(`${label}: app with a source in the editor: ${fmt(appList)}`);
    console.log(`${label}: bare page: ${fmt(bareList)}`);
    console.log(`${label}: median app ${median(appList).toFixed(1)} MiB, bare ${median(bareList).toFixed(1)} MiB, ratio ${(median(appList) / median(bareList)).toFixed(3)}`);
    console.log(`${label}: anonymous: median app ${median(appList, 'anonMib').toFixed(1)} MiB, bare ${median(bareList, 'anonMib').toFixed(1)} MiB, ratio ${(median(appList, 'anonMib') / median(bareList, 'anonMib')).toFixed(3)}`);
  };
  report(`after ${SETTLE_MS / 1000} s`, results.app, results.bare);
  report(`steady (after ${(SETTLE_MS + STEADY_MS) / 1000} s)`, results.appSteady, results.bareSteady);
} finally {
  await app.stop();
}
