// A real desktop drag of files from another program onto the window: GTK's
// drag-and-drop becomes the page's drag events with the paths, and the web view does not
// navigate to the dropped file. The pointer is driven with xdotool on the test's display.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { APP_URL, GlimbyApp, waitFor } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const URIS = ['file:///tmp/My%20Game/main.bas', 'file:///tmp/sprites.cbs'];
const PATHS = ['/tmp/My Game/main.bas', '/tmp/sprites.cbs'];

let app;
let source;

before(async () => {
  app = await GlimbyApp.start({ label: 'drag' });
  source = spawn('/usr/bin/python3', [join(here, 'fixtures', 'drag_source.py'), ...URIS], {
    env: app.env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((done, fail) => {
    source.stdout.once('data', done);
    source.once('exit', (code) => fail(new Error(`the drag source exited with ${code}`)));
  });
});
after(async () => {
  source?.kill();
  await app?.stop();
});

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Presses on the source, moves through the points (pointer motion needs a moment each
// for X to deliver it) and releases.
async function drag(points) {
  const xdotool = (...args) => execFileSync('xdotool', args.map(String), { env: app.env });
  xdotool('mousemove', 1600, 300);
  await pause(200);
  xdotool('mousedown', 1);
  for (const [x, y] of points) {
    xdotool('mousemove', x, y);
    await pause(200);
  }
  xdotool('mouseup', 1);
}

test('files dropped from the desktop reach the page with their paths', async () => {
  await app.recordShellEvents();
  await drag([[1580, 300], [1500, 300], [1200, 300], [600, 300], [400, 320]]);
  const events = await waitFor(
    async () => {
      const seen = await app.shellEvents();
      return seen.some((event) => event.name === 'drag-drop') && seen;
    },
    { message: 'drag-drop' },
  );
  const names = events.map((event) => event.name);
  assert.equal(names[0], 'drag-enter');
  assert.equal(names.at(-1), 'drag-drop');
  assert.ok(names.slice(1, -1).every((name) => name === 'drag-over'), names.join(' '));
  assert.ok(!names.includes('drag-leave'));
  for (const event of events) assert.deepEqual(event.payload.paths, PATHS);
  assert.deepEqual(events.at(-1).payload, { paths: PATHS, x: 400, y: 320 });
  assert.equal(await app.browser.getUrl(), APP_URL);
});

test('a drag that passes over the window and leaves ends with drag-leave', async () => {
  await app.recordShellEvents();
  await drag([[1580, 300], [1500, 300], [1200, 300], [600, 300], [1400, 300], [1700, 600]]);
  const events = await waitFor(
    async () => {
      const seen = await app.shellEvents();
      return seen.some((event) => event.name === 'drag-leave') && seen;
    },
    { message: 'drag-leave' },
  );
  assert.equal(events[0].name, 'drag-enter');
  assert.deepEqual(events.at(-1), { name: 'drag-leave', payload: {} });
  assert.ok(!events.some((event) => event.name === 'drag-drop'));
});
