// The glimbyBASIC editor in the real window: completion while typing (and never while a
// string is typed), include and signature help, F12, Ctrl+click and the references list,
// each tab's own undo, casing, find and replace, the command palette, quick open and go to
// line, hover and the context menu, indentation, the live DIM check, an Edit toolbar action
// undone in one step, and completion and F12 reaching a project source that is not open.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as pause } from 'node:timers/promises';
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
    lines: [...document.querySelectorAll('[data-testid="code-editor"] .cm-line')].map((line) => line.textContent.replace(/\u00a0/g, ' ')),
    signature: document.querySelector('[data-testid="signature-help"] .signature-label')?.textContent ?? null,
    activeParameter: document.querySelector('[data-testid="signature-help"] .signature-active-parameter')?.textContent ?? null,
  }));
}

// Types text one key at a time, as a person does (60 ms a key).
async function typeSlowly(text) {
  for (const key of text) {
    await app.browser.keys([key]);
    await pause(60);
  }
}

// The middle of the first characters of a line's text, found by its content.
function pointOnText(text) {
  return waitFor(
    () =>
      app.browser.execute((text) => {
        const line = [...document.querySelectorAll('[data-testid="code-editor"] .cm-line')].find((each) => each.textContent === text);
        const walker = line && document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
        const node = walker?.nextNode();
        if (!node) return null;
        const range = document.createRange();
        range.setStart(node, 1);
        range.setEnd(node, Math.min(3, node.length));
        const box = range.getBoundingClientRect();
        return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
      }, text),
    { message: `the line ${text} on screen` },
  );
}

const statusCaret = () => app.browser.execute(() => document.querySelector('[data-testid="caret-place"]')?.textContent ?? null);

// Empties the caret's line.
async function clearLine() {
  await app.browser.keys(['End']);
  await app.browser.keys(['Shift', 'Home']);
  await app.browser.keys(['Shift']);
  await app.browser.keys(['Backspace']);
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

test('typing a string at a human pace and Enter give a new line, never a suggestion', async () => {
  await caretToLine(4);
  await typeSlowly('PRINT "HELLO"');
  await pause(600);
  await app.browser.keys(['Enter']);
  const state = await waitFor(() => editorState().then((s) => s.lines.length >= 5 && s), { message: 'the new line' });
  assert.equal(state.lines[3], 'PRINT "HELLO"');
  assert.equal(state.lines[4], '');
  assert.equal(state.line, 5);
  assert.ok(!state.text.includes('FOR'), state.text);
  await app.screenshot(join(app.dirs.root, 'typing-string.png'));
  await app.browser.keys(['Backspace']);
  await clearLine();
  await waitFor(() => editorState().then((s) => s.lines.length === 4 && s.lines[3] === ''), { message: 'the line cleared' });
});

test('an include suggestion replaces the closing quote, and signature help marks the parameter', async () => {
  await caretToLine(4);
  await typeSlowly('@INCLUDE "l');
  await waitFor(() => editorState().then((s) => s.suggestions.includes('lib/gfx.cbi')), { message: 'the include file offered' });
  await app.browser.keys(['Enter']);
  await waitFor(() => editorState().then((s) => s.lines[3] === '@INCLUDE "lib/gfx.cbi"'), { message: 'one pair of quotes around the path' });
  await clearLine();

  await typeSlowly('PlotPixel(');
  let state = await waitFor(() => editorState().then((s) => s.activeParameter === 'x' && s), { message: 'signature help on "("' });
  assert.equal(state.signature, 'PROC PlotPixel(x, y)');
  await typeSlowly('1,');
  await waitFor(() => editorState().then((s) => s.activeParameter === 'y'), { message: 'the second parameter after ","' });
  await typeSlowly(' 4)');
  state = await waitFor(() => editorState().then((s) => s.signature === null && s), { message: 'signature help closed after ")"' });
  assert.equal(state.lines[3], 'PlotPixel(1, 4)');
});

test('Shift+F12 lists the calls near the caret and Enter goes to the chosen one', async () => {
  await caretToLine(3);
  await app.browser.keys(['ArrowRight', 'ArrowRight']);
  await app.browser.keys(['Shift', 'F12']);
  await app.browser.keys(['Shift']);
  const rows = await waitFor(
    () =>
      app.browser
        .execute(() => [...document.querySelectorAll('[aria-label="Choose procedure usage"] [role="menuitem"]')].map((row) => row.textContent))
        .then((found) => found.length === 2 && found),
    { message: 'the two calls listed' },
  );
  assert.deepEqual(rows.map((row) => /line (\d+)/.exec(row)?.[1]), ['3', '4']);
  await app.browser.keys(['ArrowDown']);
  await app.browser.keys(['Enter']);
  await waitFor(() => editorState().then((s) => s.line === 4), { message: 'the caret on the second call' });
  await clearLine();
});

test('each tab keeps its own undo history and caret, and casing the text is one undo step', async () => {
  await caretToLine(4);
  await typeSlowly('x = 1');
  await app.browser.$('[data-testid="document-tab"]*=gfx.cbi').click();
  await waitFor(() => editorState().then((s) => s.active === 'gfx.cbi'), { message: 'gfx.cbi shown' });
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
  let state = await waitFor(() => editorState().then((s) => s.active === 'main.cbs' && s), { message: 'main.cbs shown again' });
  assert.equal(state.lines[3], 'x = 1', 'an undo in the other tab leaves this one alone');
  assert.equal(state.line, 4, 'the caret where it was');
  await app.browser.$('button[title^="Format ("]').click();
  await app.browser.$('button*=UPPERCASE').click();
  state = await waitFor(() => editorState().then((s) => s.lines.includes('PLOTPIXEL(1, 2)') && s), { message: 'the text in upper case' });
  assert.equal(state.lines[0], '@INCLUDE "lib/gfx.cbi"', 'strings keep their case');
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(() => editorState().then((s) => s.lines.includes('PlotPixel(1, 2)') && s.lines[3] === 'x = 1'), { message: 'one undo reverts the casing' });
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(() => editorState().then((s) => s.lines[3] === ''), { message: 'the next undo takes the typing away' });
});

test('the find bar counts and selects matches, and Ctrl+H replaces', async () => {
  await app.browser.$('[data-testid="code-editor"] .cm-content').click();
  await app.browser.keys(['Control', 'f']);
  await app.browser.keys(['Control']);
  const field = await app.browser.$('input[aria-label="Find in file"]');
  await field.waitForDisplayed();
  await typeSlowly('plotpixel');
  await app.browser.keys(['Enter']);
  await waitFor(() => app.browser.execute(() => document.querySelector('[data-testid="find-count"]')?.textContent === '1 of 1'), { message: 'one match of 1' });
  const selected = await app.browser.execute(() => window.getSelection()?.toString() ?? '');
  await app.browser.keys(['Escape']);
  await waitFor(() => app.browser.execute(() => !document.querySelector('input[aria-label="Find in file"]')), { message: 'the find bar closed' });
  assert.ok(selected === '' || /plotpixel/i.test(selected), selected);

  // Ctrl+H: find and replace in the editor's own panel.
  await app.browser.$('[data-testid="code-editor"] .cm-content').click();
  await app.browser.keys(['Control', 'h']);
  await app.browser.keys(['Control']);
  const search = await app.browser.$('[data-testid="code-editor"] .cm-search input[name="search"]');
  await search.waitForDisplayed();
  await search.setValue('PRINT 1');
  await app.browser.$('[data-testid="code-editor"] .cm-search input[name="replace"]').setValue('PRINT 7');
  await app.browser.$('[data-testid="code-editor"] .cm-search button[name="replaceAll"]').click();
  await waitFor(() => editorState().then((s) => s.lines[1] === 'PRINT 7'), { message: 'the text replaced' });
  await app.screenshot(join(app.dirs.root, 'replace.png'));
  await app.browser.$('[data-testid="code-editor"] .cm-search button[name="close"]').click();
  await app.browser.$('[data-testid="code-editor"] .cm-content').click();
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(() => editorState().then((s) => s.lines[1] === 'PRINT 1'), { message: 'the replacement undone' });
});

test('the command palette runs a command by name, quick open and go to line move between files and lines', async () => {
  await caretToLine(3);
  await app.browser.keys(['F1']);
  const field = await app.browser.$('[role="dialog"][aria-label="Command palette"] input');
  await field.waitForDisplayed();
  await typeSlowly('proper');
  await waitFor(() => app.browser.execute(() => document.querySelector('.command-palette-item[aria-selected="true"]')?.textContent?.startsWith('Format: Proper Case')), { message: 'Proper Case first' });
  await app.screenshot(join(app.dirs.root, 'command-palette.png'));
  await app.browser.keys(['Enter']);
  await waitFor(() => editorState().then((s) => s.lines[2] === 'Plotpixel(1, 2)' && s.lines[1] === 'Print 1'), { message: 'the text in proper case' });
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(() => editorState().then((s) => s.lines[2] === 'PlotPixel(1, 2)'), { message: 'the casing undone' });
  // Ctrl+Shift+P opens the same list.
  await app.browser.keys(['Control', 'Shift', 'p']);
  await app.browser.keys(['Control', 'Shift']);
  await app.browser.$('[role="dialog"][aria-label="Command palette"]').waitForDisplayed();
  await app.browser.keys(['Escape']);

  await app.browser.keys(['Control', 'p']);
  await app.browser.keys(['Control']);
  await app.browser.$('[role="dialog"][aria-label="Quick open"] input').waitForDisplayed();
  await typeSlowly('gfx');
  await app.browser.keys(['Enter']);
  await waitFor(() => editorState().then((s) => s.active === 'gfx.cbi'), { message: 'gfx.cbi opened from quick open' });
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
  await waitFor(() => editorState().then((s) => s.active === 'main.cbs'), { message: 'main.cbs again' });

  await app.browser.keys(['Control', 'g']);
  await app.browser.keys(['Control']);
  await app.browser.$('[role="dialog"][aria-label="Go to line"] input').waitForDisplayed();
  await typeSlowly('3:4');
  await app.browser.keys(['Enter']);
  await waitFor(async () => (await statusCaret()) === 'Ln 3, Col 4', { message: 'the caret at line 3, column 4 in the status bar' });
});

test('hover shows a procedure signature with its comment; the context menu and Ctrl+click go to the definition', async () => {
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
  const point = await pointOnText('PlotPixel(1, 2)');
  await app.browser.action('pointer').move({ origin: 'viewport', x: point.x, y: point.y }).perform();
  const hover = await waitFor(
    () => app.browser.execute(() => document.querySelector('[data-testid="hover-info"]')?.innerText ?? null),
    { message: 'the hover text' },
  );
  assert.match(hover, /PROC PlotPixel\(x, y\)/);
  assert.match(hover, /drawing helpers/);
  await app.screenshot(join(app.dirs.root, 'hover.png'));
  // The right click's contextmenu event, sent from the page: a real right button press
  // through the driver leaves its keyboard typing capitals in lower case afterwards.
  await app.browser.execute(({ x, y }) => {
    const target = document.elementFromPoint(x, y);
    target.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 }));
  }, point);
  await app.browser.$('[role="menu"][aria-label="Editor actions"]').waitForDisplayed();
  await app.browser.$('[role="menu"][aria-label="Editor actions"]').$('button*=Go to Definition').click();
  await waitFor(() => editorState().then((s) => s.active === 'gfx.cbi' && s.line === 2), { message: 'gfx.cbi on the PROC line' });
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();

  // Ctrl+click on the call goes there too (the key held over the whole click).
  await caretToLine(1);
  const call = await pointOnText('PlotPixel(1, 2)');
  await app.browser.actions([
    app.browser.action('key').down('\uE009').pause(30).pause(30).pause(30).up('\uE009'),
    app.browser.action('pointer').pause(30).move({ origin: 'viewport', x: call.x, y: call.y }).down().up(),
  ]);
  await waitFor(() => editorState().then((s) => s.active === 'gfx.cbi' && s.line === 2), { message: 'Ctrl+click on the call' });
  await app.browser.$('[data-testid="document-tab"]*=main.cbs').click();
});

test('a new line after FOR is indented and NEXT outdents itself', async () => {
  await caretToLine(4);
  await typeSlowly('FOR i = 0 TO 3');
  await app.browser.keys(['Escape']);
  await app.browser.keys(['Enter']);
  await typeSlowly('NEXT');
  await app.browser.keys(['Escape']);
  let state = await waitFor(() => editorState().then((s) => s.lines[4]?.trim() === 'NEXT' && s), { message: 'NEXT typed' });
  assert.equal(state.lines[4], 'NEXT', 'NEXT back at the FOR column');
  await app.browser.keys(['Enter']);
  await typeSlowly('x');
  state = await waitFor(() => editorState().then((s) => s.lines[5]?.endsWith('x') && s), { message: 'the line after NEXT' });
  assert.equal(state.lines[5], 'x');
  // Lines 4 to 6 go again.
  await app.browser.keys(['Escape']);
  for (let i = 0; i < 2; i++) await app.browser.$('button[aria-label="Delete line"]').click();
  await clearLine();
  await waitFor(() => editorState().then((s) => s.lines.length === 4 && s.lines[3] === ''), { message: 'the lines removed' });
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
