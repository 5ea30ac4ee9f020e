// The workbench shell in the real window: code size kept across a restart, and files
// dragged from the desktop (through the --automation drag seam) reaching the documents.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;

before(async () => {
  app = await GlimbyApp.start({ label: 'shell-window' });
  await waitForWorkbench();
});
after(async () => app?.stop());

async function waitForWorkbench() {
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('[data-testid="workbench"]'))), {
    message: 'the workbench',
  });
}

const codeSizeText = () => app.browser.execute(() => document.querySelector('[data-testid="code-size"]')?.textContent ?? '');

// The centre of the editor workspace in page pixels.
const editorCentre = () =>
  app.browser.execute(() => {
    const rect = document.querySelector('[data-drop-zone="editor"]').getBoundingClientRect();
    return { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + rect.height / 2) };
  });

const outputText = () => app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');

test('dragging a project file shows the project overlay until the drag leaves', async () => {
  const { x, y } = await editorCentre();
  await app.injectDrag('enter', [join(app.dirs.root, 'Space Race.glimby'), '/tmp/a.cbs'], x, y);
  const overlay = await waitFor(
    () => app.browser.execute(() => document.querySelector('[data-testid="drop-overlay"]')?.textContent ?? ''),
    { message: 'the drop overlay' },
  );
  assert.match(overlay, /Drop to open project/);
  assert.match(overlay, /Space Race\.glimby replaces the project that is open/);
  await app.injectDrag('leave');
  await waitFor(() => app.browser.execute(() => !document.querySelector('[data-testid="drop-overlay"]')), {
    message: 'the overlay to go',
  });
});

test('a text file dropped on the editor opens as a document', async () => {
  const path = join(app.dirs.root, 'dropped.cbs');
  writeFileSync(path, 'PRINT "dropped"\n');
  const { x, y } = await editorCentre();
  await app.injectDrag('enter', [path], x, y);
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('.editor-region.is-drop-target'))), {
    message: 'the editor drop mark',
  });
  await app.injectDrag('over', [path], x + 5, y + 5);
  await app.injectDrag('drop', [path], x + 5, y + 5);
  await waitFor(async () => (await outputText()).includes(`Opened ${path}`), { message: 'the open log line' });
  const tabs = await app.browser.execute(() => document.querySelector('.documents-area')?.textContent ?? '');
  assert.match(tabs, /dropped\.cbs/);
  assert.equal(await app.browser.execute(() => Boolean(document.querySelector('.editor-region.is-drop-target'))), false);
});

test('Ctrl+= grows the code size and a restart keeps it', async () => {
  await app.browser.execute(() => document.activeElement?.blur?.());
  assert.equal(await codeSizeText(), 'Code 14px');
  await app.browser.keys(['Control', '=']);
  await waitFor(async () => (await codeSizeText()) === 'Code 15px', { message: 'code size 15' });
  await app.browser.keys(['Control', '=']);
  await waitFor(async () => (await codeSizeText()) === 'Code 16px', { message: 'code size 16' });

  await app.restart();
  await waitForWorkbench();
  assert.equal(await codeSizeText(), 'Code 16px');

  // Ctrl+0 resets, and that is kept too.
  await app.browser.keys(['Control', '0']);
  await waitFor(async () => (await codeSizeText()) === 'Code 14px', { message: 'code size reset' });
  assert.equal(await app.browser.execute(() => localStorage.getItem('glimbystudio.editorFontSize')), '14');
});
