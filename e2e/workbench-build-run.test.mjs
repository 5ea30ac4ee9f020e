// Build, check and run in the real window with a stand-in compiler and emulator: the log of a
// run, Problems and their jump, markers after a pause, project search, the first-run
// wizard's stored answer and the help viewer's links and Back.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { writeStandInTools } from './fixtures/stand-in-tools.mjs';

let app;
let tools;
let project;
let mainPath;
const MAIN = 'PROC MAIN\n  PRINT "READY"\nENDPROC\n';

function manifest(target) {
  return `${JSON.stringify({ format: 'glimby-project', version: 1, name: 'Space Race', target, targets: [target], main: 'src/main.cbs', assets: { sprites: [], sounds: [], music: [] } }, null, 2)}\n`;
}

// Stored settings as a user who has set up the tools would have them, and the project to restore.
async function seed({ target = 'c64', emulator, setup = 'deferred' }) {
  writeFileSync(join(project, 'space-race.glimby'), manifest(target));
  const settings = {
    compilerPath: tools.compiler,
    assemblerPath: tools.vasmFolder,
    emulatorSelections: { [target]: emulator },
  };
  await app.browser.execute(
    (settings, projectPath, setup) => {
      localStorage.setItem('glimbystudio.tools', JSON.stringify(settings));
      localStorage.setItem('glimbystudio.lastProject', projectPath);
      if (setup === null) localStorage.removeItem('glimbystudio.setup');
      else localStorage.setItem('glimbystudio.setup', setup);
    },
    settings,
    join(project, 'space-race.glimby'),
    setup,
  );
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
}

const outputLines = () =>
  app.browser.execute(() => [...document.querySelectorAll('.output-row .output-text')].map((row) => row.textContent));

const calls = () => (existsSync(tools.calls) ? readFileSync(tools.calls, 'utf8').trim().split('\n').filter(Boolean) : []);
const checkCalls = () => calls().filter((line) => line.includes('.glimbystudio-check-'));

async function pressShortcut(key) {
  await app.browser.keys(['Control', key]);
  await app.browser.keys(['Control']);
}

// One keys call per character: a single call presses every key before releasing any, so a
// repeated character (the second space, the second O) would be lost.
async function typeText(text) {
  for (const character of text) await app.browser.keys([character]);
}

async function clickText(selector, text) {
  const element = await waitFor(async () => {
    const found = await app.browser.$$(selector);
    for (const candidate of found) if ((await candidate.getText()).includes(text)) return candidate;
    return null;
  }, { message: `${selector} with "${text}"` });
  await element.click();
}

before(async () => {
  app = await GlimbyApp.start({ label: 'build-run' });
  tools = writeStandInTools(app.dirs.root);
  project = join(app.dirs.root, 'Space Race');
  mkdirSync(join(project, 'src'), { recursive: true });
  mainPath = join(project, 'src', 'main.cbs');
  writeFileSync(mainPath, MAIN);
  writeFileSync(join(project, 'src', 'title.cbi'), "' title screen\nPRINT \"SPACE RACE\"\n");
  await seed({ emulator: tools.emulator });
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
});
after(async () => {
  // The emulators the tests started outlive the app by design; end them with the file.
  await app?.invoke('stop_emulator', {}).catch(() => {});
  await app?.stop();
});

test('Ctrl+R builds the entry point and launches it in the chosen emulator', async () => {
  await pressShortcut('r');
  const artifact = join(project, 'src', 'build', 'c64', 'main.prg');
  const lines = await waitFor(async () => {
    const current = await outputLines();
    return current.some((line) => line.startsWith('Launched')) && current;
  }, { message: 'the launch line', timeout: 15_000 });
  assert.ok(lines.includes(`Building ${mainPath}`), lines.join('\n'));
  assert.ok(lines.some((line) => line.includes(`${tools.compiler} build ${mainPath}`)), 'the command line');
  assert.ok(lines.includes(`Built ${artifact}`), lines.join('\n'));
  assert.ok(lines.includes(`Launched ${artifact} for Commodore 64.`), lines.join('\n'));
  assert.ok(existsSync(artifact));
  await waitFor(() => existsSync(tools.launches) && readFileSync(tools.launches, 'utf8').includes(artifact), { message: 'the emulator started with the artefact' });
});

test('typing an error lists it after the pause with a marker, fast typing checks once, and Problems reveals it', async () => {
  const editor = await app.browser.$('[data-testid="code-editor"] .cm-content');
  await editor.click();
  await app.browser.keys(['Control', 'End']);
  await app.browser.keys(['Control']);
  // No check of the restored text may still be on its way.
  let seen = -1;
  await waitFor(async () => {
    const count = checkCalls().length;
    const quiet = count === seen;
    seen = count;
    if (!quiet) await new Promise((resolve) => setTimeout(resolve, 1000));
    return quiet;
  }, { message: 'no check running', timeout: 10_000 });
  const before = checkCalls().length;
  await typeText('X = 1 BOOM');
  await clickText('button[role="tab"]', 'Problems');
  const row = await waitFor(async () => {
    const found = await app.browser.$$('.problem-row');
    return found.length > 0 && found[0];
  }, { message: 'a Problems row', timeout: 10_000 });
  assert.equal(await (await row.$('.problem-location')).getText(), 'main.cbs:4:3');
  assert.equal(await (await row.$('.problem-message')).getText(), 'unknown word BOOM');
  await waitFor(async () => (await app.browser.$$('.cm-lintRange-error')).length > 0, { message: 'the error marker', timeout: 5_000 });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  // Ten keystrokes inside the pause: far fewer checks than keystrokes (one when no keystroke
  // waits longer than the pause).
  const made = checkCalls().length - before;
  assert.ok(made >= 1 && made <= 2, `${made} checks`);

  await app.browser.keys(['Control', 'Home']);
  await app.browser.keys(['Control']);
  await row.click();
  await waitFor(async () => (await app.browser.execute(() => document.querySelector('.cm-lineNumbers .cm-activeLineGutter')?.textContent?.trim())) === '4', {
    message: 'the caret on line 4',
  });
});

test('a project search fills the Search tab', async () => {
  await (await app.browser.$('button[aria-label="Find in project"]')).click();
  const field = await app.browser.$('input[aria-label="Search text in project files"]');
  await field.setValue('PRINT');
  await app.browser.keys('Enter');
  const summary = await waitFor(async () => {
    const text = await app.browser.execute(() => document.querySelector('.search-summary')?.textContent ?? null);
    return text;
  }, { message: 'the search summary' });
  assert.match(summary, /^\d+ results? in 2 files for “PRINT”$/);
  const files = await app.browser.execute(() => [...document.querySelectorAll('.search-file h4')].map((h) => h.textContent));
  assert.deepEqual(files.map((text) => text.split(' ')[0]).sort(), ['src/main.cbs', 'src/title.cbi']);
});

test('help opens the compiler help page, follows a relative link and goes Back', async () => {
  await clickText('.menu-trigger', 'Help');
  await clickText('.menu-item', 'Glimby Basic Help');
  const heading = () => app.browser.execute(() => document.querySelector('.help-page h1')?.textContent ?? null);
  await waitFor(async () => (await heading()) === 'glimbyBASIC language', { message: 'the language help' });
  await clickText('.help-page a', 'the usage page');
  await waitFor(async () => (await heading()) === 'Using the compiler', { message: 'the linked page' });
  assert.equal(await app.browser.execute(() => document.querySelector('.help-page table td')?.textContent), '--debug');
  await (await app.browser.$('button[aria-label="Back in help"]')).click();
  await waitFor(async () => (await heading()) === 'glimbyBASIC language', { message: 'back on the first page' });
  const back = await app.browser.$('button[aria-label="Back in help"]');
  assert.equal(await back.isEnabled(), false);
});

test('the first-run wizard stores its answer and is not shown again', async () => {
  await app.browser.execute(() => localStorage.removeItem('glimbystudio.setup'));
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
  await clickText('[data-testid="first-run"] button', 'I will install these later');
  await waitFor(async () => (await app.browser.execute(() => document.querySelector('[data-testid="first-run"] h2')?.textContent)) === 'Create your first project', {
    message: 'step 2',
  });
  assert.equal(await app.browser.execute(() => localStorage.getItem('glimbystudio.setup')), 'deferred');
  await clickText('[data-testid="first-run"] button', 'Not now');
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
  assert.equal(await app.browser.execute(() => document.querySelector('[data-testid="first-run"]') === null), true);
});

test('Build and run starts a real emulator on a tiny Atari 2600 cartridge', async () => {
  writeFileSync(mainPath, MAIN);
  await seed({ target: 'atari2600', emulator: '/usr/bin/stella' });
  // The reload restores the project by itself; Ctrl+R before that has no project to build.
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
  await pressShortcut('r');
  const cartridge = join(project, 'src', 'build', 'atari2600', 'main.bin');
  const lines = await waitFor(async () => {
    const current = await outputLines();
    return current.some((line) => line.startsWith('Launched') || line.startsWith('Could not launch')) && current;
  }, { message: 'the launch result', timeout: 20_000 });
  assert.ok(lines.includes(`Launched ${cartridge} for Atari 2600.`), lines.join('\n'));
  await app.screenshot(join(app.dirs.root, 'stella.png'));
});
