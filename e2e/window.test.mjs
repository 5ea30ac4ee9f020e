// The window's fixed configuration and its memory across restarts. Xvfb has no window
// manager, so maximizing and focus loss are covered by the unit tests of window memory.
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;

before(async () => {
  app = await GlimbyApp.start({ label: 'window' });
});
after(async () => app?.stop());

const windowFile = () => join(app.dirs.config, 'GlimbyStudio', 'window.json');

test('the window opens at 1280 x 800 with its title', async () => {
  const rect = await app.browser.getWindowRect();
  assert.equal(rect.width, 1280);
  assert.equal(rect.height, 800);
  assert.equal(await app.browser.getTitle(), 'GlimbyStudio');
});

test('the window cannot be made smaller than 800 x 560', async () => {
  await app.browser.setWindowRect(null, null, 500, 300);
  await waitFor(async () => (await app.browser.getWindowRect()).width !== 1280, { message: 'the resize' });
  const rect = await app.browser.getWindowRect();
  assert.equal(rect.width, 800);
  assert.equal(rect.height, 560);
  const inner = await app.browser.execute(() => [window.innerWidth, window.innerHeight]);
  assert.ok(inner[0] >= 800 && inner[1] >= 560, `page is ${inner}`);
});

test('size and place survive a restart', async () => {
  await app.browser.setWindowRect(140, 90, 1024, 700);
  await waitFor(
    async () => {
      const rect = await app.browser.getWindowRect();
      return rect.x === 140 && rect.y === 90 && rect.width === 1024 && rect.height === 700;
    },
    { message: 'the move and resize' },
  );
  await app.restart();
  const saved = JSON.parse(readFileSync(windowFile(), 'utf8'));
  assert.deepEqual(saved, { x: 140, y: 90, width: 1024, height: 700, maximized: false });
  assert.equal(readFileSync(windowFile(), 'utf8'), '{"x":140,"y":90,"width":1024,"height":700,"maximized":false}');
  const rect = await app.browser.getWindowRect();
  assert.deepEqual(
    { x: rect.x, y: rect.y, width: rect.width, height: rect.height },
    { x: 140, y: 90, width: 1024, height: 700 },
  );
});

test('a window file with the wrong types is ignored', async () => {
  await app.close();
  const { writeFileSync } = await import('node:fs');
  writeFileSync(windowFile(), '{"x":"140","y":90,"width":1024,"height":700,"maximized":false}');
  await app.open();
  const rect = await app.browser.getWindowRect();
  assert.equal(rect.width, 1280);
  assert.equal(rect.height, 800);
  assert.ok(existsSync(windowFile()));
});
