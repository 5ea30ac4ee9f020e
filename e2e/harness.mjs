// Starts the real GlimbyStudio window for end-to-end tests: an Xvfb display of its own,
// WebKitWebDriver on a free port, fresh HOME and XDG folders, and webdriverio driving the
// app started with --automation. Every test file makes one GlimbyApp and shares it
// across its cases where it can.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { remote } from 'webdriverio';

const here = dirname(fileURLToPath(import.meta.url));
export const APP_BINARY = process.env.GLIMBY_APP ?? resolve(here, '..', 'build', 'glimbystudio');
export const APP_URL = 'app://localhost/index.html';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `probe` until it answers something truthy; fails after `timeout` ms.
export async function waitFor(probe, { timeout = 10_000, interval = 50, message = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`Timed out waiting for ${message} (last: ${last})`);
    await sleep(interval);
  }
}

export function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.unref();
    server.on('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// An Xvfb display with a free number, chosen by Xvfb itself (-displayfd).
export async function startDisplay({ width = 1920, height = 1080 } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const number = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(text.trim());
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)));
  });
  return {
    display: `:${number}`,
    async stop() {
      if (xvfb.exitCode !== null) return;
      xvfb.kill('SIGTERM');
      await new Promise((done) => xvfb.once('exit', done));
    },
  };
}

// Fresh HOME and XDG folders, so preferences and window memory start clean.
export function freshHome(label = 'e2e') {
  const root = mkdtempSync(join(tmpdir(), `glimby-${label}-`));
  const dirs = {
    root,
    home: join(root, 'home'),
    config: join(root, 'home', '.config'),
    data: join(root, 'home', '.local', 'share'),
    cache: join(root, 'home', '.cache'),
    runtime: join(root, 'runtime'),
    bin: join(root, 'bin'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });
  return dirs;
}

// A stand-in for xdg-open that records each call's arguments, one JSON line per call.
export function fakeXdgOpen(dirs) {
  const log = join(dirs.root, 'xdg-open.log');
  const script = join(dirs.bin, 'xdg-open');
  writeFileSync(
    script,
    `#!/usr/bin/env node\nrequire('fs').appendFileSync(${JSON.stringify(log)}, JSON.stringify(process.argv.slice(2)) + '\\n');\n`,
  );
  chmodSync(script, 0o755);
  return log;
}

// The ids of a process's children, from /proc.
function childrenOf(pid) {
  const children = [];
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text) children.push(...text.split(/\s+/).map(Number));
    }
  } catch {
    // The process is gone.
  }
  return children;
}

// WebKit's network and web processes of an app: the helpers that write its data folder.
// Other children (an emulator the app started) live on by design and are not waited for.
function isWebKitHelper(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('WebKit');
  } catch {
    return false;
  }
}

// True while the process exists and has not exited (a zombie has).
function isAlive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
  } catch {
    return false;
  }
}

// The app, or a script standing for it ("/bin/sh script ...").
function isApp(pid, binary) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').slice(0, 2).includes(binary);
  } catch {
    return false;
  }
}

async function startDriver(env, binary) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  // The apps the driver starts write their standard error here too.
  let errors = '';
  driver.stderr.on('data', (chunk) => {
    errors += chunk;
  });
  await waitFor(
    async () => {
      if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${errors}`);
      const answer = await fetch(`http://127.0.0.1:${port}/status`).catch(() => null);
      return answer?.ok;
    },
    { message: 'WebKitWebDriver', timeout: 15_000 },
  );
  return {
    port,
    pid: driver.pid,
    exited: () => driver.exitCode !== null,
    errors: () => errors,
    apps: () => childrenOf(driver.pid).filter((pid) => isApp(pid, binary)),
    async stop() {
      if (driver.exitCode !== null) return;
      driver.kill('SIGTERM');
      await new Promise((done) => driver.once('exit', done));
    },
  };
}

// WebKitWebDriver starts the app through this launcher, which leaves a file when the app
// starts and another when it ends. The app runs in the launcher's own process (exec), so
// it is still the driver's child; its end is seen on a pipe whose writing end only the
// app holds, which closes however the app ends. Polling /proc instead misses an app that
// dies within one poll: the driver reaps it at once, or leaves a zombie with no command line.
function writeLauncher(dirs, binary) {
  const folder = mkdtempSync(join(dirs.root, 'starts-'));
  const launcher = join(folder, 'launch');
  const quoted = (text) => `'${text.replaceAll("'", "'\\''")}'`;
  writeFileSync(
    launcher,
    [
      '#!/bin/bash',
      `: > ${quoted(folder)}/started-$$`,
      `exec 9> >(while read -r _; do :; done; : > ${quoted(folder)}/ended-$$)`,
      `exec ${quoted(binary)} "$@"`,
      '',
    ].join('\n'),
  );
  chmodSync(launcher, 0o755);
  return { path: launcher, folder };
}

// The ids of the apps the launcher started and of those that have ended, from its files.
function launches(folder) {
  const ids = (prefix) => new Set(readdirSync(folder).filter((name) => name.startsWith(prefix)).map((name) => name.slice(prefix.length)));
  return { started: ids('started-'), ended: ids('ended-') };
}

// Fails when the app the driver starts for a new session exits before the session is
// made, or when no app starts at all.
function watchAppStart(driver, launcher, binary, { startTimeout = 20_000 } = {}) {
  const before = launches(launcher.folder).started;
  const errorsFrom = driver.errors().length;
  const since = Date.now();
  let timer;
  const failure = new Promise((_, fail) => {
    const say = (what) =>
      fail(new Error(`${what}. Its standard error:\n${driver.errors().slice(errorsFrom).trim() || '(nothing)'}`));
    const look = () => {
      if (driver.exited()) return say('WebKitWebDriver exited while starting GlimbyStudio');
      const { started, ended } = launches(launcher.folder);
      const apps = [...started].filter((id) => !before.has(id));
      if (apps.some((id) => ended.has(id))) return say(`GlimbyStudio (${binary}) exited before its session started`);
      if (apps.length === 0 && Date.now() - since > startTimeout) {
        return say(`WebKitWebDriver did not start GlimbyStudio (${binary}) within ${startTimeout / 1000} s`);
      }
      timer = setTimeout(look, 50);
    };
    look();
  });
  failure.catch(() => {});
  return { failure, stop: () => clearTimeout(timer) };
}

export class GlimbyApp {
  // start({label, dirs, env, args}): a display, a driver and the app on fresh (or given)
  // folders; `args` go to the app after --automation (and may be changed before open()).
  // `binary` replaces the built app (a script that wraps it, for instance).
  // `firstRun`: leave the first-run question unanswered, so the wizard shows. Otherwise the
  // answer "deferred" is stored before the first test, as a user who has seen it would have.
  static async start({ label = 'e2e', dirs = freshHome(label), env = {}, args = [], binary = APP_BINARY, firstRun = false } = {}) {
    const app = new GlimbyApp();
    app.dirs = dirs;
    app.args = args;
    app.binary = binary;
    app.firstRun = firstRun;
    app.screen = await startDisplay();
    app.env = {
      ...process.env,
      DISPLAY: app.screen.display,
      HOME: dirs.home,
      XDG_CONFIG_HOME: dirs.config,
      XDG_DATA_HOME: dirs.data,
      XDG_CACHE_HOME: dirs.cache,
      XDG_RUNTIME_DIR: dirs.runtime,
      PATH: `${dirs.bin}:${process.env.PATH}`,
      WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      NO_AT_BRIDGE: '1',
      GDK_BACKEND: 'x11',
      ...env,
    };
    delete app.env.WAYLAND_DISPLAY;
    delete app.env.XDG_DOCUMENTS_DIR;
    app.launcher = writeLauncher(dirs, binary);
    app.driver = await startDriver(app.env, binary);
    try {
      await app.open();
    } catch (error) {
      await app.stop(); // no display or driver left behind
      throw error;
    }
    return app;
  }

  // A new session: the app process starts anew on the same HOME. WebKitWebDriver never
  // answers a session whose app died or never started, so that is watched here and
  // fails at once, with what the app wrote on its standard error.
  async open() {
    const watch = watchAppStart(this.driver, this.launcher, this.binary);
    const session = this.newSession();
    session.catch(() => {}); // a failed start is reported by the watch
    try {
      this.browser = await Promise.race([session, watch.failure]);
    } finally {
      watch.stop();
    }
    await this.browser.url(APP_URL);
    await this.waitForPage();
    if (!this.firstRun) {
      const seeded = await this.browser.execute(() => {
        if (localStorage.getItem('glimbystudio.setup') !== null) return false;
        localStorage.setItem('glimbystudio.setup', 'deferred');
        return true;
      });
      if (seeded) {
        await this.browser.refresh();
        await this.waitForPage();
      }
    }
    return this.browser;
  }

  newSession() {
    return remote({
      hostname: '127.0.0.1',
      port: this.driver.port,
      path: '/',
      logLevel: 'error',
      connectionRetryCount: 0,
      capabilities: {
        'webkitgtk:browserOptions': { binary: this.launcher.path, args: ['--automation', ...(this.args ?? [])] },
        'wdio:enforceWebDriverClassic': true,
      },
    });
  }

  async waitForPage() {
    await waitFor(() => this.browser.execute(() => document.readyState === 'complete'), { message: 'the page' });
  }

  // Ends the session, which closes the window and ends the app process.
  // The workbench is ready for input once its start-up effect has run (it puts the
  // interface size on the root element in the same step that installs the shortcuts) and
  // the code editor, which loads after the first paint, has mounted: before that a
  // shortcut can be lost, and on a busy machine the editor's code runs while a test clicks.
  async waitForWorkbenchReady() {
    await waitFor(
      () =>
        this.browser.execute(
          () =>
            Boolean(document.querySelector('[data-testid="workbench"]')) &&
            document.documentElement.style.getPropertyValue('--ui-scale') !== '' &&
            Boolean(document.querySelector('[data-testid="code-editor"] .cm-editor')),
        ),
      { message: 'the workbench to be ready', timeout: 30_000 },
    );
  }

  // The app's WebKit helpers (network and web processes) outlive it by seconds while
  // they write the page's storage. A next start on the same HOME must not meet them
  // still at work on the data folder, so closing waits until all of them have ended.
  async close() {
    if (!this.browser) return;
    const browser = this.browser;
    this.browser = undefined;
    const apps = this.driver.apps();
    const processes = [...apps, ...apps.flatMap(childrenOf).filter(isWebKitHelper)];
    await browser.deleteSession().catch(() => {});
    await waitFor(() => processes.every((pid) => !isAlive(pid)), {
      timeout: 30_000,
      message: `the app and its helpers (${processes.join(', ')}) to end after the session`,
    });
  }

  async restart() {
    await this.close();
    return this.open();
  }

  // The driver and the display end even when closing failed, so a failed file never
  // leaves a test process waiting on them.
  async stop() {
    try {
      await this.close();
    } finally {
      await this.driver?.stop();
      await this.screen?.stop();
      if (!process.env.GLIMBY_E2E_KEEP) rmSync(this.dirs.root, { recursive: true, force: true });
    }
  }

  // Posts one message on the shell channel: {ok: true, value} or {ok: false, error}.
  // (A script's result must not carry an `error` key: webdriverio would take it for a
  // WebDriver error, so the page answers `failure` and it is renamed here.)
  async invoke(name, args = {}) {
    const answer = await this.browser.executeAsync(
      (name, args, done) => {
        window.webkit.messageHandlers.glimby.postMessage({ name, args }).then(
          (value) => done({ ok: true, value }),
          (error) => done({ ok: false, failure: typeof error === 'string' ? error : String(error?.message ?? error) }),
        );
      },
      name,
      args,
    );
    return answer.ok ? answer : { ok: false, error: answer.failure };
  }

  // Records the shell's events (drag-*, close-requested) in window.__shellEventLog. The
  // page's own handler is replaced, so the page does not act on them, unless
  // passThrough is set.
  recordShellEvents({ passThrough = false } = {}) {
    return this.browser.execute((passThrough) => {
      window.__shellEventLog = [];
      const previous = window.__glimbyShellEvent;
      window.__glimbyShellEvent = (name, payload) => {
        window.__shellEventLog.push({ name, payload });
        if (passThrough && typeof previous === 'function') previous(name, payload);
      };
    }, passThrough);
  }

  shellEvents() {
    return this.browser.execute(() => window.__shellEventLog ?? []);
  }

  // The test seam (only with --automation).
  queueDialogAnswers(answers) {
    return this.invoke('shell.test.queue_dialog_answers', { answers });
  }

  injectDrag(kind, paths = [], x = 0, y = 0) {
    return this.invoke('shell.test.inject_drag', { kind, paths, x, y });
  }

  requestClose() {
    return this.invoke('shell.test.request_close');
  }

  // Waits until the window is gone: the driver then answers no script of the page.
  waitForWindowClosed() {
    return waitFor(
      async () => {
        try {
          await this.browser.execute(() => 1);
          return false;
        } catch {
          return true;
        }
      },
      { message: 'the window to close' },
    );
  }

  // Saves a screenshot of the whole display (ImageMagick's import).
  screenshot(path) {
    return new Promise((done, fail) => {
      const child = spawn('import', ['-window', 'root', path], { env: this.env, stdio: 'ignore' });
      child.on('exit', (code) => (code === 0 ? done(path) : fail(new Error(`import exited with ${code}`))));
    });
  }
}
