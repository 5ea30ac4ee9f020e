// Projects in the real window: a new NES project through the dialog, files changed outside
// the studio showing up through the watcher, import from the File menu, and the last
// project restored after a restart.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { replaceFieldText } from './workshop-steps.mjs';

let app;
let parent;
const folder = () => join(parent, 'Invaders');
const manifestPath = () => join(folder(), 'Invaders.glimby');
const manifest = () => JSON.parse(readFileSync(manifestPath(), 'utf8'));

before(async () => {
  app = await GlimbyApp.start({ label: 'projects' });
  parent = app.dirs.root;
  await app.waitForWorkbenchReady();
});
after(async () => app?.stop());

const outputText = () => app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');

const tabNames = () =>
  app.browser.execute(() =>
    [...document.querySelectorAll('[data-testid="document-tab"] .documents-tab-name')].map((element) => element.textContent),
  );

async function chooseMenuItem(group, label) {
  await (await app.browser.$(`[data-menu-trigger="${group}"]`)).click();
  const item = await app.browser.$(`//button[contains(@class, "menu-item")][.//span[@class="menu-item-label" and text()="${label}"]]`);
  await item.waitForClickable();
  await item.click();
}

async function setField(selector, value) {
  const field = await app.browser.$(selector);
  await field.waitForDisplayed();
  // Typed like a user, so the controlled field hears every change.
  await replaceFieldText(app, field, value);
}

test('a new NES project gets its folders, manifest and starter source', async () => {
  await chooseMenuItem('project', 'New');
  await setField('#new-project-name', 'Invaders');
  await setField('#new-project-parent', parent);
  await (await app.browser.$('#new-project-computer')).selectByAttribute('value', 'nes');
  await (await app.browser.$('button=Create Project')).click();

  await waitFor(async () => (await outputText()).includes('Created a new Untitled Project.'), { message: 'the created line' });
  for (const sub of ['sprites', 'charsets', 'tiles', 'shapes', 'sound', 'music', 'generated', 'build']) {
    assert.equal(readFileSync(join(folder(), sub, '.gitkeep'), 'utf8'), '', `${sub}/.gitkeep`);
  }
  assert.equal(readFileSync(join(folder(), 'src', 'main.cbs'), 'utf8').split('\n')[0], '@OPTION TARGET nes');
  assert.deepEqual(
    { name: manifest().name, target: manifest().target, targets: manifest().targets, main: manifest().main, folder: manifest().folder },
    { name: 'Invaders', target: 'nes', targets: ['nes'], main: 'src/main.cbs', folder: folder() },
  );
  assert.deepEqual(await tabNames(), ['main.cbs']);
  const labels = await app.browser.execute(() => ({
    status: document.querySelector('.status-bar')?.textContent ?? '',
    sidebar: document.querySelector('.sidebar-project')?.textContent ?? '',
  }));
  assert.match(labels.status, /Nintendo Entertainment System/);
  assert.match(labels.sidebar, /Invaders/);
});

test('a sprite file copied into sprites/ from outside joins the manifest within 2 s', async () => {
  writeFileSync(join(folder(), 'sprites', 'ship.c64sprite.json'), '{}\n');
  const copied = Date.now();
  await waitFor(() => manifest().assets.sprites.includes('sprites/ship.c64sprite.json'), {
    timeout: 2000,
    message: 'the sprite in the manifest',
  });
  assert.ok(Date.now() - copied <= 2000);
});

test('a new source written outside opens as a tab, and deleting it while clean closes the tab', async () => {
  const extra = join(folder(), 'src', 'extra.cbs');
  writeFileSync(extra, 'PROC EXTRA\nENDPROC\n');
  await waitFor(async () => (await tabNames()).includes('extra.cbs'), { message: 'the extra.cbs tab' });
  await waitFor(async () => (await outputText()).includes('Project files changed on disk — detected 1 new file'), { message: 'the change line' });
  rmSync(extra);
  await waitFor(async () => !(await tabNames()).includes('extra.cbs'), { message: 'the extra.cbs tab to close' });
  assert.deepEqual(await tabNames(), ['main.cbs']);
});

test('Import into project puts a text file in the project folder and a source in src/', async () => {
  const notes = join(app.dirs.root, 'notes.txt');
  const source = join(app.dirs.root, 'enemies.cbs');
  writeFileSync(notes, 'todo\n');
  writeFileSync(source, 'PROC ENEMIES\nENDPROC\n');
  await app.queueDialogAnswers([[notes, source]]);
  await chooseMenuItem('file', 'Import into project…');
  await waitFor(async () => (await outputText()).includes('Imported 2 project files.'), { message: 'the import line' });
  assert.equal(readFileSync(join(folder(), 'notes.txt'), 'utf8'), 'todo\n');
  assert.equal(readFileSync(join(folder(), 'src', 'enemies.cbs'), 'utf8'), 'PROC ENEMIES\nENDPROC\n');
  assert.ok(existsSync(notes), 'the original stays where it was');
  assert.ok((await tabNames()).includes('enemies.cbs'));
  assert.equal(manifest().main, 'src/main.cbs');
});

test('after a restart the last project is restored', async () => {
  await app.restart();
  await app.waitForWorkbenchReady();
  await waitFor(async () => (await outputText()).includes('Restored the last open project.'), { message: 'the restore line' });
  const tabs = await tabNames();
  assert.equal(tabs[0], 'main.cbs');
  assert.ok(tabs.includes('enemies.cbs'));
  const status = await app.browser.execute(() => document.querySelector('.status-bar')?.textContent ?? '');
  assert.match(status, /Nintendo Entertainment System/);
});
