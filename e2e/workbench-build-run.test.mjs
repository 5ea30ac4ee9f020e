// Build, check and run in the real window with a stand-in compiler and emulator: the log of a
// run, Problems and their jump, markers after a pause, project search, the first-run
// wizard's stored answer, the help viewer's links and Back, Output following a build, and
// Stop, Restart and the report of an emulator that ends by itself.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { Key } from 'webdriverio';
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
  await clickText('.menu-item', 'glimbyBASIC Help');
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

const statusText = () => app.browser.execute(() => document.querySelector('[data-testid="status-phase"]')?.textContent ?? '');

// Whether the Output log shows its last line, and how far it is scrolled.
const outputView = () =>
  app.browser.execute(() => {
    const log = document.querySelector('[data-testid="output-log"]');
    const rows = log?.querySelectorAll('.output-row');
    if (!log || !rows?.length) return null;
    const box = log.getBoundingClientRect();
    const last = rows[rows.length - 1].getBoundingClientRect();
    return { lastVisible: last.bottom <= box.bottom + 1 && last.top >= box.top, scrollTop: log.scrollTop, marker: Boolean(document.querySelector('[data-testid="output-new-lines"]')) };
  });

const selectedBottomTab = () => app.browser.execute(() => document.querySelector('.panel-tab[aria-selected="true"]')?.textContent ?? '');

// The process's state letter from /proc ('Z' for a zombie), or null once it is gone.
function processState(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3);
  } catch {
    return null;
  }
}

test('Output follows a build unless scrolled up, the status bar tells the result, and a failure brings Problems forward', async () => {
  writeFileSync(mainPath, `' CHATTY\n${MAIN}`);
  await seed({ emulator: tools.emulator });
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
  await pressShortcut('b');
  await waitFor(async () => (await statusText()) === 'Built main.prg', { message: 'the built status', timeout: 15_000 });
  const followed = await waitFor(async () => {
    const view = await outputView();
    return view?.lastVisible && view;
  }, { message: 'the Built line in view' });
  assert.ok(followed.scrollTop > 0, 'forty compiler lines scroll the log');
  assert.equal((await outputLines()).at(-1), `Built ${join(project, 'src', 'build', 'c64', 'main.prg')}`);

  // Scrolled up to read, the log stays put and says new lines came.
  await app.browser.execute(() => {
    const log = document.querySelector('[data-testid="output-log"]');
    log.scrollTop = 0;
    log.dispatchEvent(new Event('scroll'));
  });
  await pressShortcut('b');
  const held = await waitFor(async () => {
    const view = await outputView();
    return view?.marker && view;
  }, { message: 'the new-lines marker', timeout: 15_000 });
  assert.equal(held.scrollTop, 0);
  await (await app.browser.$('[data-testid="output-new-lines"]')).click();
  await waitFor(async () => (await outputView())?.lastVisible, { message: 'back at the end' });
  assert.equal((await outputView()).marker, false);

  writeFileSync(mainPath, `${MAIN}X = 1 BOOM\n`);
  await pressShortcut('b');
  await waitFor(async () => (await statusText()) === 'Build failed: 1 error', { message: 'the failed status', timeout: 15_000 });
  assert.match(await selectedBottomTab(), /^Problems/);
  await app.screenshot(join(app.dirs.root, 'build-failed.png'));
});

test('Stop, Restart and Shift+F5 act on the emulator, and one that exits by itself is noticed at once with its last lines', async (t) => {
  writeFileSync(mainPath, MAIN);
  await seed({ emulator: tools.emulator });
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
  await pressShortcut('r');
  await waitFor(async () => (await statusText()) === 'Emulator running', { message: 'the running status', timeout: 15_000 });
  const pid = Number(await waitFor(() => existsSync(`${tools.launches}.pid`) && readFileSync(`${tools.launches}.pid`, 'utf8').trim(), { message: 'the emulator pid' }));
  assert.ok(processState(pid) && processState(pid) !== 'Z');
  assert.deepEqual(await app.invoke('shell.emulator_running'), { ok: true, value: true });
  await app.screenshot(join(app.dirs.root, 'emulator-running.png'));

  await (await app.browser.$('[data-testid="status-stop"]')).click();
  await waitFor(async () => (await statusText()) === 'Ready', { message: 'the ready status' });
  assert.ok((await outputLines()).includes('Stopped the emulator.'));
  await waitFor(() => processState(pid) === null, { message: 'the stopped emulator reaped' });
  assert.deepEqual(await app.invoke('shell.emulator_running'), { ok: true, value: false });

  // Restart runs the last artefact again without a build; Shift+F5 stops it.
  const builds = calls().filter((line) => !line.includes('.glimbystudio-check-')).length;
  await (await app.browser.$('button[aria-label="Restart emulator"]')).click();
  await waitFor(async () => (await statusText()) === 'Emulator running', { message: 'running again' });
  assert.equal(calls().filter((line) => !line.includes('.glimbystudio-check-')).length, builds);
  await app.browser.keys(['Shift', Key.F5]);
  await app.browser.keys(['Shift']);
  await waitFor(async () => (await statusText()) === 'Ready', { message: 'stopped by Shift+F5' });
  // The status bar's Restart and the toolbar's Stop do the same.
  await (await app.browser.$('[data-testid="status-restart"]')).click();
  await waitFor(async () => (await statusText()) === 'Emulator running', { message: 'running from the status bar' });
  await (await app.browser.$('button[aria-label="Stop emulator"]')).click();
  await waitFor(async () => (await statusText()) === 'Ready', { message: 'stopped from the toolbar' });

  // An emulator that runs a second and then crashes.
  await seed({ emulator: tools.crashingEmulator });
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored again' });
  await app.browser.execute(() => {
    const phase = () => document.querySelector('[data-testid="status-phase"]');
    window.__statusSeen = null;
    new MutationObserver(() => {
      if (window.__statusSeen === null && phase()?.textContent === 'x64sc stopped unexpectedly') window.__statusSeen = Date.now();
    }).observe(document.querySelector('.status-bar'), { subtree: true, childList: true, characterData: true });
  });
  await pressShortcut('r');
  // Its run succeeds (it outlives the start watch); the crash comes a second later.
  const seen = await waitFor(() => app.browser.execute(() => window.__statusSeen), { message: 'the crash noticed', timeout: 20_000 });
  assert.ok((await outputLines()).some((line) => line.startsWith('Launched ')), 'the run was launched');
  const exitedAt = Number(readFileSync(tools.crashed, 'utf8').trim());
  assert.ok(seen - exitedAt < 500, `noticed ${seen - exitedAt} ms after the exit`);
  t.diagnostic(`the status bar showed the exit ${seen - exitedAt} ms after the emulator exited`);
  const crashPid = Number(readFileSync(`${tools.crashed}.pid`, 'utf8').trim());
  await waitFor(() => processState(crashPid) === null, { message: 'the crashed emulator reaped' });
  const report = (await outputLines()).at(-1);
  assert.equal(report, 'x64sc stopped unexpectedly (exit code 3).\nIt reported:\ncomplaint 3\ncomplaint 4\ncomplaint 5\ncomplaint 6\ncomplaint 7\ncomplaint 8');
  assert.equal(await app.browser.execute(() => Boolean(document.querySelector('[data-testid="status-stop"]'))), false);
});

test('an error in an included file is listed against that file, and its row opens it at the line', async () => {
  const title = join(project, 'src', 'title.cbi');
  writeFileSync(mainPath, `@INCLUDE "title.cbi"\n${MAIN}`);
  writeFileSync(title, "' title screen\nPRINT BOOM\n");
  try {
    await seed({ emulator: tools.emulator });
    await clickText('button[role="tab"]', 'Problems');
    // The background check runs the source through the check folder's mirror.
    const row = await waitFor(async () => {
      const found = await app.browser.$$('.problem-row');
      return found.length > 0 && found[0];
    }, { message: 'a Problems row', timeout: 15_000 });
    assert.equal(await (await row.$('.problem-location')).getText(), 'title.cbi:2:3');
    assert.ok(checkCalls().length > 0, 'found by the background check');
    await row.click();
    await waitFor(
      async () => (await app.browser.execute(() => document.querySelector('.documents-tab.is-active')?.textContent ?? '')).includes('title.cbi'),
      { message: 'title.cbi active' },
    );
    await app.screenshot(join(app.dirs.root, 'include-problem.png'));
  } finally {
    writeFileSync(title, "' title screen\nPRINT \"SPACE RACE\"\n");
  }
});

test('the Target menu switches among the project targets, adds one only through "Add a target…", and removes one', async () => {
  writeFileSync(mainPath, `@OPTION TARGET NES\n${MAIN}`);
  await seed({ emulator: tools.emulator });
  await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
  const manifestTargets = () => JSON.parse(readFileSync(join(project, 'space-race.glimby'), 'utf8')).targets;
  const rows = () => app.browser.execute(() => [...document.querySelectorAll('.target-menu .target-row-label')].map((row) => row.textContent));
  await (await app.browser.$('[data-testid="target-button"]')).click();
  assert.deepEqual(await rows(), ['Commodore 64', 'Add a target…']);
  await clickText('.target-menu .target-row', 'Add a target…');
  await clickText('.target-menu .target-row', 'Nintendo Entertainment System');
  await waitFor(() => manifestTargets().join() === 'nes,c64', { message: 'NES added' });

  await (await app.browser.$('[data-testid="target-button"]')).click();
  assert.deepEqual(await rows(), ['Commodore 64', 'Nintendo Entertainment System', 'Add a target…']);
  await app.browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
  await app.screenshot(join(app.dirs.root, 'target-menu.png'));
  await (await app.browser.$('button[aria-label="Remove Nintendo Entertainment System from this project"]')).click();
  await waitFor(() => manifestTargets().join() === 'c64', { message: 'NES removed' });
  await waitFor(async () => (await outputLines()).includes("Removed Nintendo Entertainment System from the project's targets. Build target set to Commodore 64."), {
    message: 'the removal logged',
  });
  // The last target has nothing to remove it with.
  assert.equal(await app.browser.execute(() => document.querySelectorAll('.target-menu .target-remove').length), 0);
  await app.browser.keys('Escape');

  await pressShortcut('b');
  await waitFor(async () => (await statusText()) === 'Built main.prg', { message: 'the build', timeout: 15_000 });
  assert.ok(
    (await outputLines()).some((line) => line.startsWith('main.cbs says @OPTION TARGET NES, but this build is for Commodore 64')),
    'the mismatch warning',
  );
  writeFileSync(mainPath, MAIN);
});

test('Ctrl+Shift+F searches whole words with highlighted matches in both themes, and replaces only in the ticked files', async () => {
  writeFileSync(mainPath, `${MAIN}score = 1\nscores = 2\n`);
  mkdirSync(join(project, 'docs'), { recursive: true });
  const notes = join(project, 'docs', 'notes.txt');
  const guide = join(project, 'docs', 'guide.txt');
  writeFileSync(notes, 'the score\n');
  writeFileSync(guide, 'score board\n');
  try {
    await seed({ emulator: tools.emulator });
    await waitFor(async () => (await outputLines()).includes('Restored the last open project.'), { message: 'the project restored' });
    await app.browser.keys(['Control', 'Shift', 'f']);
    await app.browser.keys(['Control', 'Shift']);
    const field = await app.browser.$('input[aria-label="Search text in project files"]');
    await field.waitForDisplayed();
    await typeText('score');
    await clickText('.search-popover label', 'Whole word');
    await (await app.browser.$('.search-popover button[type="submit"]')).click();
    const summary = await waitFor(() => app.browser.execute(() => document.querySelector('.search-summary')?.textContent ?? null), { message: 'the summary' });
    assert.equal(summary, '3 results in 3 files for “score”');

    const markColours = () =>
      app.browser.execute(() => {
        const mark = document.querySelector('.search-text mark');
        const style = getComputedStyle(mark);
        return { background: style.backgroundColor, colour: style.color };
      });
    const dark = await markColours();
    assert.notEqual(dark.background, 'rgba(0, 0, 0, 0)');
    assert.notEqual(dark.background, dark.colour);
    await app.screenshot(join(app.dirs.root, 'search-dark.png'));
    await (await app.browser.$('.theme-switch')).click();
    await waitFor(async () => (await markColours()).background !== dark.background, { message: 'the light highlight' });
    assert.notEqual((await markColours()).background, 'rgba(0, 0, 0, 0)');
    await app.screenshot(join(app.dirs.root, 'search-light.png'));
    await (await app.browser.$('.theme-switch')).click();

    await (await app.browser.$('input[aria-label="Replace with"]')).setValue('points');
    await clickText('.replace-bar button', 'Preview replace');
    await waitFor(() => app.browser.execute(() => document.querySelectorAll('.replace-file').length === 3), { message: 'the preview' });
    await (await app.browser.$('input[aria-label="Replace in docs/notes.txt"]')).click();
    await (await app.browser.$('input[aria-label="Replace in src/main.cbs"]')).click();
    await app.browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
    await app.screenshot(join(app.dirs.root, 'replace-preview.png'));
    await clickText('.replace-bar button', 'Replace in 2 files');
    await waitFor(() => readFileSync(notes, 'utf8') === 'the points\n', { message: 'notes.txt replaced' });
    assert.equal(readFileSync(guide, 'utf8'), 'score board\n', 'an unticked file is left alone');
    // The open source changes in its editor and waits to be saved.
    await waitFor(() => app.browser.execute(() => [...document.querySelectorAll('.documents-tab')].some((tab) => tab.textContent.includes('main.cbs') && tab.querySelector('.documents-mark-dirty'))), {
      message: 'main.cbs dirty',
    });
    assert.equal(readFileSync(mainPath, 'utf8'), `${MAIN}score = 1\nscores = 2\n`);

    await clickText('.replace-bar button', 'Undo replace');
    await waitFor(() => readFileSync(notes, 'utf8') === 'the score\n', { message: 'notes.txt restored' });
    await waitFor(() => app.browser.execute(() => ![...document.querySelectorAll('.documents-tab')].some((tab) => tab.textContent.includes('main.cbs') && tab.querySelector('.documents-mark-dirty'))), {
      message: 'main.cbs back to its saved text',
    });
  } finally {
    writeFileSync(mainPath, MAIN);
  }
});
