// A project path on the command line: the window opens that project instead of the last
// one, and a path that cannot be opened is reported in Output while the window opens anyway.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, freshHome, waitFor } from './harness.mjs';

let app;
let manifestPath;

before(async () => {
  const dirs = freshHome('start-project');
  const folder = join(dirs.root, 'space-race');
  mkdirSync(join(folder, 'src'), { recursive: true });
  writeFileSync(join(folder, 'src', 'main.cbs'), 'rem space race\nprint "ready"\n');
  manifestPath = join(folder, 'space-race.glimby');
  const manifest = {
    format: 'glimby-project',
    version: 1,
    name: 'Space Race',
    target: 'c64',
    targets: ['c64'],
    main: 'src/main.cbs',
    assets: { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] },
  };
  writeFileSync(manifestPath, `${JSON.stringify(manifest, null, 2)}\n`);
  app = await GlimbyApp.start({ dirs, args: [manifestPath] });
});
after(async () => app?.stop());

function pageState() {
  return app.browser.execute(() => ({
    output: document.querySelector('[data-testid="output-log"]')?.textContent ?? '',
    tabs: [...document.querySelectorAll('[data-testid="document-tab"] .documents-tab-name')].map((e) => e.textContent),
    editorText: (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' '),
  }));
}

test('the project named on the command line opens at start', async () => {
  const answer = await app.invoke('shell.start_project');
  assert.deepEqual(answer, { ok: true, value: manifestPath });
  const state = await waitFor(
    async () => {
      const s = await pageState();
      return s.output.includes('Opened project Space Race') && s.tabs.includes('main.cbs') && s.editorText.includes('rem space race') && s;
    },
    { message: 'Space Race open with src/main.cbs in the editor', timeout: 30_000 },
  );
  assert.ok(!state.output.includes('Restored the last open project.'), state.output);
  if (process.env.GLIMBY_E2E_SCREENSHOT) await app.screenshot(process.env.GLIMBY_E2E_SCREENSHOT);
});

test('a path that cannot be opened is reported and the window opens anyway', async () => {
  const missing = join(app.dirs.root, 'gone', 'gone.glimby');
  app.args = [missing];
  await app.restart();
  const state = await waitFor(
    async () => {
      const s = await pageState();
      return s.output.includes('Could not open project:') && s;
    },
    { message: 'the open failure in Output', timeout: 30_000 },
  );
  assert.match(state.output, /Could not open project: .*gone\.glimby/);
  assert.ok(!state.output.includes('Opened project'), state.output);
});
