#!/usr/bin/env node
// Binary transfers between the page and the core: the time of a read of a large file into a
// Uint8Array in the page, and of a save of bytes, with the peak memory each adds to the app
// and to the web process (VmHWM after the transfer less VmRSS before, so each transfer runs
// in a freshly started app). Two ways are measured in the same build:
//   list   - the command's list of numbers (read_binary_file answered as JSON text and
//            parsed, save_binary_file with a list), as the page did before;
//   compact - the read streamed from app://localhost/@file, the save's bytes as base64.
//
//   node bench/binary_transfer.mjs [read MB, default 100] [save MB, default 10] [ways: list,compact]
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const readMb = Number(process.argv[2] ?? 100);
const saveMb = Number(process.argv[3] ?? 10);
const ways = (process.argv[4] ?? 'list,compact').split(',');
const { GlimbyApp, freshHome } = await import('../e2e/harness.mjs');

function memory(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(status.match(new RegExp(`^${key}:\\s+(\\d+)`, 'm'))?.[1] ?? 0);
  return { rss: kb('VmRSS') * 1024, peak: kb('VmHWM') * 1024 };
}

function children(pid) {
  const out = [];
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
    if (text) out.push(...text.split(/\s+/).map(Number));
  }
  return out;
}

function windowProcesses(app) {
  const [appPid] = app.driver.apps();
  const web = children(appPid).find((pid) => readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('WebKitWebProcess'));
  return { app: appPid, web };
}

const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MB`;

async function measure(way, kind) {
  const dirs = freshHome('binary-bench');
  const app = await GlimbyApp.start({ dirs });
  try {
    const size = (kind === 'read' ? readMb : saveMb) * 1048576;
    const file = join(dirs.root, 'data.bin');
    if (kind === 'read') writeFileSync(file, Buffer.alloc(size, 0xa5));
    const pids = windowProcesses(app);
    const before = { app: memory(pids.app), web: memory(pids.web) };
    const result = await app.browser.executeAsync(
      (way, kind, path, size, done) => {
        const post = (name, args) => window.webkit.messageHandlers.glimby.postMessage({ name, args, answer: 'text' });
        const started = performance.now();
        const finish = (length) => done({ ms: Math.round(performance.now() - started), length });
        const fail = (error) => done({ failure: String(error?.message ?? error) });
        if (kind === 'read' && way === 'list') {
          post('read_binary_file', { path }).then((text) => finish(Uint8Array.from(JSON.parse(text)).length), fail);
        } else if (kind === 'read') {
          fetch(`app://localhost/@file?path=${encodeURIComponent(path)}`)
            .then((response) => response.arrayBuffer())
            .then((buffer) => finish(new Uint8Array(buffer).length), fail);
        } else {
          const bytes = new Uint8Array(size).fill(0x5a);
          let payload;
          if (way === 'list') {
            payload = Array.from(bytes);
          } else {
            const parts = [];
            for (let at = 0; at < bytes.length; at += 0x8000) parts.push(String.fromCharCode(...bytes.subarray(at, at + 0x8000)));
            payload = btoa(parts.join(''));
          }
          post('save_binary_file', { path, bytes: payload }).then(() => finish(size), fail);
        }
      },
      way,
      kind,
      file,
      size,
    );
    if (result.failure) throw new Error(result.failure);
    const after = { app: memory(pids.app), web: memory(pids.web) };
    if (kind === 'save' && readFileSync(file).length !== size) throw new Error('the save wrote the wrong size');
    const added = (process) => after[process].peak - before[process].rss;
    console.log(
      `${kind} ${mb(size)} ${way}: ${result.ms} ms; peak added: app ${mb(added('app'))} (${(added('app') / size).toFixed(2)}x), ` +
        `web ${mb(added('web'))} (${(added('web') / size).toFixed(2)}x)`,
    );
  } finally {
    await app.stop();
  }
}

for (const way of ways) {
  await measure(way, 'read');
  await measure(way, 'save');
}
