// The glimbyBASIC editor in the real window: completion while typing, F12 from a call to a
// procedure in an included file, the live DIM check, an Edit toolbar action undone in one
// step, and completion and F12 reaching a project source that is not open.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;
let mainPath;
let libPath;

const LIB = ["' drawing helpers", 'PROC PlotPixel(x, y)', '  POKE 1024, x', 'ENDPROC', ''].join('\n');
const MAIN = ['@INCLUDE "lib/gfx.cbi"', 'PRINT 1', 'PlotPixel(1, 2)', ''].join('\n');

before(async () => {
  app = await GlimbyApp.start({ label: 'language' });
  const folder = join(app.dirs.root, 'Paint', 'src');
  mkdirSync(join(folder, 'lib'), { recursive: true });
  libPath = join(folder, 'lib', 'gfx.cbi');
  mainPath = join(folder, 'main.cbs');
  writeFileSync(libPath, LIB);
  writeFileSync(mainPath, MAIN);
  await app.waitForWorkbenchReady();
  // The included file is open in a tab of its own; main.cbs is the active one.
  await app.queueDialogAnswers([[libPath, mainPath]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => editorState().then((state) => state.active === 'main.cbs' && state.text.includes('PlotPixel(1, 2)')), {
    message: 'main.cbs open in the editor',
  });
});
after(async () => app?.stop());

function editorState() {
  return app.browser.execute(() => ({
    active: document.querySelector('[data-testid="document-tab"][aria-selected="true"] .documents-tab-name')?.textContent ?? null,
    text: (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' '),
    line: Number(document.querySelector('[data-testid="code-editor"] .cm-lineNumbers .cm-activeLineGutter')?.textContent ?? 0),
    suggestions: [...document.querySelectorAll('.cm-tooltip-autocomplete li .cm-completionLabel')].map((row) => row.textContent),
    errors: document.querySelectorAll('[data-testid="code-editor"] .cm-lintRange-error').length,
  }));
}

// Ctrl+Home, then down to a line (1-based), caret at its start.
async function caretToLine(line) {
  await app.browser.$('[data-testid="code-editor"] .cm-content').click();
  await app.browser.keys(['Control', 'Home']);
  await app.browser.keys(['Control']);
  for (let i = 1; i < line; i++) await app.browser.keys(['ArrowDown']);
  await app.browser.keys(['Home']);
  await waitFor(() => editorState().then((state) => state.line === line), { message: `the caret on line ${line}` });
}

test('typing a name offers the procedure of the included file', async () => {
  await caretToLine(4);
  await app.browser.keys(['P', 'l', 'o', 't']);
  const state = await waitFor(() => editorState().then((s) => s.suggestions.includes('PlotPixel') && s), { message: 'the completion list' });
  assert.ok(state.suggestions.includes('PlotPixel'), state.suggestions.join(', '));
  await app.browser.keys(['Escape']);
  // Take the typed word away again.
  for (let i = 0; i < 4; i++) await app.browser.keys(['Backspace']);
  await waitFor(() => editorState().then((s) => !s.text.includes('Plot\u200b') && s.suggestions.length === 0), { message: 'the list closed' });
});

test('F12 on a call lands on the procedure in the included file', async () => {
  await caretToLine(3);
  await app.browser.keys(['F12']);
  const state = await waitFor(() => editorState().then((s) => s.active === 'gfx.cbi' && s.line === 2 && s), {
    message: 'gfx.cbi active with the caret on the PROC line',
  });
  assert.match(state.text, /PROC PlotPixel/);
});

test('a DIM without a type is marked, and one toolbar action is one undo step', async () => {
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
  await caretToLine(2);
  await app.browser.keys(['End', 'Enter', 'D', 'I', 'M', ' ', 'q']);
  await waitFor(() => editorState().then((s) => s.errors > 0), { message: 'the DIM error marker' });

  await app.browser.keys(['Control', 'Home']);
  await app.browser.keys(['Control']);
  // From the start of line 1 to the end of line 2.
  await app.browser.keys(['Shift', 'ArrowDown', 'End']);
  await app.browser.keys(['Shift']);
  await app.browser.$('button[aria-label="Toggle line comment"]').click();
  await waitFor(() => editorState().then((s) => s.text.includes(`' @INCLUDE`) && s.text.includes(`' PRINT 1`)), { message: 'two lines commented' });
  await app.browser.$('button[aria-label="Undo"]').click();
  const state = await waitFor(() => editorState().then((s) => !s.text.includes(`' @INCLUDE`) && s), { message: 'the comment undone' });
  assert.ok(!state.text.includes(`' PRINT 1`), 'one undo reverts both lines');
  assert.ok(state.text.includes('DIM q'), 'the typing before stays');

  // The DIM check of the open documents is listed in Problems too.
  const problemsTab = await waitFor(async () => {
    for (const tab of await app.browser.$$('button[role="tab"]')) if ((await tab.getText()).includes('Problems')) return tab;
    return null;
  }, { message: 'the Problems tab' });
  await problemsTab.click();
  const rows = () => app.browser.execute(() => [...document.querySelectorAll('.problem-row')].map((row) => `${row.querySelector('.problem-location')?.textContent} ${row.querySelector('.problem-message')?.textContent}`));
  await waitFor(async () => (await rows()).some((row) => row.startsWith('main.cbs:3:1 DIM declarations need a type.')), { message: 'the DIM finding in Problems' });
});

test('completion and F12 reach an included project file that is not open', async () => {
  const project = join(app.dirs.root, 'Tunes');
  mkdirSync(join(project, 'src', 'lib'), { recursive: true });
  const soundPath = join(project, 'src', 'lib', 'sound.cbi');
  writeFileSync(soundPath, ["' sound helpers", 'PROC PlaySound(note)', '  POKE 54296, note', 'ENDPROC', ''].join('\n'));
  writeFileSync(join(project, 'src', 'main.cbs'), ['@INCLUDE "lib/sound.cbi"', 'PlaySound(3)', '', ''].join('\n'));
  const manifestPath = join(project, 'tunes.glimby');
  writeFileSync(manifestPath, JSON.stringify({ format: 'glimby-project', version: 1, name: 'Tunes', target: 'c64', targets: ['c64'], main: 'src/main.cbs', assets: { sprites: [], sounds: [], music: [] } }));
  await app.browser.execute((path) => localStorage.setItem('glimbystudio.lastProject', path), manifestPath);
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
  const tabs = () => app.browser.execute(() => [...document.querySelectorAll('[data-testid="document-tab"] .documents-tab-name')].map((tab) => tab.textContent));
  await waitFor(async () => (await tabs()).includes('sound.cbi'), { message: 'the project restored with its sources' });
  // Opening a project opens its sources; close the included one so only the disk has it.
  await app.browser.$('button[aria-label="Close sound.cbi"]').click();
  await waitFor(async () => !(await tabs()).includes('sound.cbi'), { message: 'sound.cbi closed' });
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
  await waitFor(() => editorState().then((state) => state.active === 'main.cbs' && state.text.includes('PlaySound(3)')), { message: 'main.cbs of the project' });

  await caretToLine(3);
  await app.browser.keys(['P', 'l', 'a', 'y']);
  await waitFor(() => editorState().then((s) => s.suggestions.includes('PlaySound')), { message: 'PlaySound offered from the closed file' });
  await app.browser.keys(['Escape']);
  for (let i = 0; i < 4; i++) await app.browser.keys(['Backspace']);

  await caretToLine(2);
  await app.browser.keys(['F12']);
  const state = await waitFor(() => editorState().then((s) => s.active === 'sound.cbi' && s.line === 2 && s), {
    message: 'sound.cbi opened with the caret on the PROC line',
  });
  assert.match(state.text, /PROC PlaySound\(note\)/);
});
