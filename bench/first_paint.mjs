#!/usr/bin/env node
// Exec to first paint: GlimbyStudio's page against a bare WebKitGTK page opened the same
// way (same binary, window, web context, app:// scheme with its headers, and probe;
// --bare-page serves a one-line page in place of the embedded UI). Each run ends at the page's first contentful paint,
// which the hidden --exit-on-first-paint flag reports on stdout.
//
//   node bench/first_paint.mjs [runs] [path to glimbystudio]
//
// Runs alternate between the two so that machine load hits both alike. Prints the
// medians and their ratio (target: at most 1.3).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const runs = Number(process.argv[2] ?? 15);
const binary = resolve(process.argv[3] ?? join(here, '..', 'build', 'glimbystudio'));

function startXvfb() {
  return new Promise((done, fail) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    let text = '';
    xvfb.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done({ xvfb, display: `:${text.trim()}` });
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)));
  });
}

function timeOnce(args, env) {
  return new Promise((done, fail) => {
    const started = process.hrtime.bigint();
    const child = spawn(binary, ['--exit-on-first-paint', ...args], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      fail(new Error(`no first paint within 30 s (${args.join(' ') || 'app'})`));
    }, 30_000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('first-paint')) {
        const ms = Number(process.hrtime.bigint() - started) / 1e6;
        clearTimeout(timer);
        child.once('close', () => done(ms));
      }
    });
    // 'close', not 'exit': the exit can be seen before the last output is read.
    child.on('close', (code) => {
      if (!out.includes('first-paint')) {
        clearTimeout(timer);
        fail(new Error(`exited with ${code} before the first paint`));
      }
    });
  });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const { xvfb, display } = await startXvfb();
const home = mkdtempSync(join(tmpdir(), 'glimby-bench-paint-'));
const env = {
  ...process.env,
  DISPLAY: display,
  HOME: home,
  XDG_CONFIG_HOME: join(home, '.config'),
  XDG_DATA_HOME: join(home, '.local', 'share'),
  XDG_CACHE_HOME: join(home, '.cache'),
  WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  NO_AT_BRIDGE: '1',
  GDK_BACKEND: 'x11',
};
delete env.WAYLAND_DISPLAY;

try {
  // One warm-up of each fills the page cache and WebKit's caches for both alike.
  await timeOnce([], env);
  await timeOnce(['--bare-page'], env);
  const app = [];
  const bare = [];
  for (let i = 0; i < runs; i++) {
    app.push(await timeOnce([], env));
    bare.push(await timeOnce(['--bare-page'], env));
  }
  const appMedian = median(app);
  const bareMedian = median(bare);
  const fmt = (values) => values.map((v) => v.toFixed(0)).join(' ');
  console.log(`runs: ${runs} each`);
  console.log(`app  first paint ms: ${fmt(app)}`);
  console.log(`bare first paint ms: ${fmt(bare)}`);
  console.log(`median app ${appMedian.toFixed(1)} ms, bare ${bareMedian.toFixed(1)} ms, ratio ${(appMedian / bareMedian).toFixed(3)}`);
} finally {
  xvfb.kill('SIGTERM');
  rmSync(home, { recursive: true, force: true });
}
