// Documents in the real window: open from disk, edit and save, the disk-change banner, the
// two tab marks together, and the close request that asks about unsaved edits first.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { answerQuestion } from './workshop-steps.mjs';

let app;
let folder;
let mainPath;
const original = 'rem space race\nprint "ready"\n';

before(async () => {
  app = await GlimbyApp.start({ label: 'documents' });
  folder = join(app.dirs.root, 'Space Race', 'src');
  mkdirSync(folder, { recursive: true });
  mainPath = join(folder, 'main.cbs');
  writeFileSync(mainPath, original);
  await app.waitForWorkbenchReady();
});
after(async () => app?.stop());

// What the page shows, read in one go.
function pageState() {
  return app.browser.execute(() => {
    const tabs = [...document.querySelectorAll('[data-testid="document-tab"]')].map((element) => ({
      name: element.querySelector('.documents-tab-name')?.textContent,
      active: element.getAttribute('aria-selected') === 'true',
      changed: !!element.querySelector('[data-testid="mark-changed"]'),
      dirty: !!element.querySelector('[data-testid="mark-dirty"]'),
      title: element.getAttribute('title'),
    }));
    const banner = document.querySelector('[data-testid="change-banner"]')?.textContent ?? null;
    const dialog = document.querySelector('[data-testid="unsaved-dialog"]');
    // The editor may render spaces as no-break spaces.
    const editorText = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
    return { tabs, banner, dialog: dialog ? dialog.textContent : null, editorText };
  });
}

async function pressShortcut(key) {
  await app.browser.keys(['Control', key]);
  await app.browser.keys(['Control']);
}

async function typeInEditor(keys) {
  const editor = await app.browser.$('[data-testid="code-editor"] .cm-content');
  await editor.click();
  await app.browser.keys(keys);
}

test('a file opened from disk is edited and saved byte for byte', async () => {
  await app.queueDialogAnswers([[mainPath]]);
  await pressShortcut('o');
  const opened = await waitFor(async () => {
    const state = await pageState();
    return state.tabs.find((t) => t.name === 'main.cbs' && t.active) && state.editorText.includes('rem space race') && state;
  }, { message: 'main.cbs open in the editor' });
  assert.equal(opened.tabs.length, 1);

  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['x', '=', '2']);
  await waitFor(async () => (await pageState()).tabs[0]?.dirty, { message: 'the unsaved mark' });

  await pressShortcut('s');
  await waitFor(async () => readFileSync(mainPath, 'utf8') === `${original}x=2`, { message: 'the saved bytes' });
  const saved = await waitFor(async () => {
    const state = await pageState();
    return !state.tabs[0].dirty && state;
  }, { message: 'the unsaved mark to go' });
  assert.equal(saved.banner, null);
});

test('a change made on disk raises the banner, and Keep my changes dismisses it', async () => {
  writeFileSync(mainPath, 'rem changed by another program\n');
  const state = await waitFor(async () => {
    const current = await pageState();
    return current.banner && current;
  }, { timeout: 10_000, message: 'the disk-change banner' });
  assert.match(state.banner, /main\.cbs changed outside GlimbyStudio\./);
  assert.ok(state.tabs[0].changed);
  assert.match(state.tabs[0].title, / — changed on disk$/);

  await (await app.browser.$('button=Keep my changes')).click();
  const kept = await waitFor(async () => {
    const current = await pageState();
    return current.banner === null && current;
  }, { message: 'the banner to go' });
  assert.ok(kept.editorText.includes('x=2'));
  assert.equal(kept.tabs[0].changed, false);
});

test('a dirty document changed on disk shows both marks; Reload file takes the disk text', async () => {
  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['!']);
  writeFileSync(mainPath, 'rem third version\n');
  const both = await waitFor(async () => {
    const current = await pageState();
    return current.tabs[0]?.dirty && current.tabs[0]?.changed && current;
  }, { timeout: 10_000, message: 'both tab marks' });
  assert.match(both.tabs[0].title, / — changed on disk, unsaved changes$/);

  await (await app.browser.$('button=Reload file')).click();
  const reloaded = await waitFor(async () => {
    const current = await pageState();
    return !current.tabs[0].dirty && !current.tabs[0].changed && current.banner === null && current;
  }, { message: 'the reloaded document' });
  assert.ok(reloaded.editorText.includes('rem third version'));
});

test('a file that is not UTF-8 and a file removed while open are reported, nothing lost', async () => {
  const latin = join(folder, 'latin.txt');
  writeFileSync(latin, Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x0a]));
  await app.queueDialogAnswers([[latin]]);
  await pressShortcut('o');
  const outputText = () => app.browser.execute(() => document.body.innerText);
  await waitFor(async () => (await outputText()).includes('Could not open latin.txt: '), { message: 'the UTF-8 error line' });
  assert.deepEqual((await pageState()).tabs.map((t) => t.name), ['main.cbs']);

  const before = (await pageState()).editorText;
  rmSync(mainPath);
  await waitFor(async () => (await outputText()).includes('Could not read main.cbs from disk: '), {
    timeout: 10_000,
    message: 'the removed-file line',
  });
  const after = await pageState();
  assert.equal(after.editorText, before);
  assert.deepEqual(after.tabs.map((t) => t.name), ['main.cbs']);
  // Saving puts the file back.
  await pressShortcut('s');
  await waitFor(async () => existsSync(mainPath) && readFileSync(mainPath, 'utf8') === 'rem third version\n', { message: 'the file written back' });
});

test('Ctrl+S with the changed-outside banner up asks first: Cancel keeps both, Overwrite writes the editor text', async () => {
  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['z']);
  await waitFor(async () => (await pageState()).tabs[0]?.dirty, { message: 'the unsaved mark' });
  writeFileSync(mainPath, 'rem outside\n');
  await waitFor(async () => (await pageState()).banner, { timeout: 10_000, message: 'the disk-change banner' });

  await pressShortcut('s');
  const asked = await answerQuestion(app, 'Cancel');
  assert.match(asked, /main\.cbs was changed on disk outside GlimbyStudio since it was opened\. Overwrite that change with your text, reload the file from disk and discard your edits, or cancel\?/);
  assert.equal(readFileSync(mainPath, 'utf8'), 'rem outside\n');
  assert.ok((await pageState()).tabs[0].dirty);

  await pressShortcut('s');
  await app.browser.$('[data-testid="ask-dialog"]').waitForDisplayed();
  await app.screenshot(join(app.dirs.root, 'outside-change-question.png'));
  await answerQuestion(app, 'Overwrite');
  await waitFor(async () => readFileSync(mainPath, 'utf8') === 'rem third version\nz', { message: 'the editor text written' });
  await waitFor(async () => !(await pageState()).tabs[0].dirty && (await pageState()).banner === null, { message: 'clean, no banner' });
});

test('closing an edited tab offers Save, Don\'t Save and Cancel', async () => {
  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['w']);
  await waitFor(async () => (await pageState()).tabs[0]?.dirty, { message: 'the unsaved mark' });
  const closeTab = async () => (await app.browser.$('button[aria-label="Close main.cbs"]')).click();

  await closeTab();
  const dialog = await app.browser.$('[data-testid="ask-dialog"]');
  await dialog.waitForDisplayed();
  assert.deepEqual(await app.browser.execute(() => [...document.querySelectorAll('[data-testid="ask-dialog"] button')].map((b) => b.textContent)), ["Don't Save", 'Cancel', 'Save']);
  // Escape is Cancel: the tab stays with its edit.
  await app.browser.keys(['Escape']);
  await waitFor(async () => !(await dialog.isExisting()), { message: 'the question to close' });
  assert.equal((await pageState()).tabs.length, 1);

  await closeTab();
  await answerQuestion(app, "Don't Save");
  await waitFor(async () => (await pageState()).tabs.length === 0, { message: 'the tab closed' });
  assert.equal(readFileSync(mainPath, 'utf8'), 'rem third version\nz');

  await app.queueDialogAnswers([[mainPath]]);
  await pressShortcut('o');
  await waitFor(async () => (await pageState()).editorText.includes('rem third version'), { message: 'main.cbs open again' });
});

test('reloading changed files over edits asks with its own verb', async () => {
  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['q']);
  await waitFor(async () => (await pageState()).tabs[0]?.dirty, { message: 'the unsaved mark' });
  writeFileSync(mainPath, 'rem reloaded\n');
  await waitFor(async () => (await pageState()).banner, { timeout: 10_000, message: 'the disk-change banner' });
  const reloadFromMenu = async () => {
    await (await app.browser.$('button[aria-label="More tab actions"]')).click();
    const item = await app.browser.$('button*=Reload 1 changed file');
    await item.waitForClickable();
    await item.click();
  };

  await reloadFromMenu();
  assert.match(await answerQuestion(app, 'Cancel'), /Reload 1 changed file and discard unsaved edits in 1 of them\?/);
  assert.ok((await pageState()).tabs[0].dirty);
  await reloadFromMenu();
  await answerQuestion(app, 'Reload');
  await waitFor(async () => {
    const state = await pageState();
    return !state.tabs[0].dirty && state.editorText.includes('rem reloaded');
  }, { message: 'the disk text loaded' });
});

test('closing the window with an unsaved document asks first', async () => {
  await typeInEditor(['Control', 'End']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['y']);
  await waitFor(async () => (await pageState()).tabs[0]?.dirty, { message: 'the unsaved mark' });

  assert.equal((await app.requestClose()).ok, true);
  const asked = await waitFor(async () => (await pageState()).dialog, { message: 'the unsaved-changes dialog' });
  assert.match(asked, /Save changes before closing GlimbyStudio\?/);
  assert.match(asked, /main\.cbs/);
  assert.match(asked, /All 1 changed item will be saved\./);

  await (await app.browser.$('button=Cancel')).click();
  await waitFor(async () => (await pageState()).dialog === null, { message: 'the dialog to close' });
  // The window is still there and keeps the edit.
  assert.ok((await pageState()).tabs[0].dirty);

  await app.requestClose();
  await waitFor(async () => (await pageState()).dialog, { message: 'the dialog again' });
  // This click saves and closes the window, so the driver may lose the page before it answers
  // the click; the saved file and the closed window below show whether the click worked.
  await (await app.browser.$('[data-testid="unsaved-dialog"]').$('button=Save')).click().catch(() => {});
  await waitFor(async () => readFileSync(mainPath, 'utf8') === 'rem reloaded\ny', { message: 'the saved edit' });
  await app.waitForWindowClosed();
});
