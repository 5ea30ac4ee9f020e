// The workbench shell in the real window: code size kept across a restart, and files
// dragged from the desktop (through the --automation drag seam) reaching the workbench.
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

const waitForWorkbench = () => app.waitForWorkbenchReady();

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

test('a text file dropped with no project open is not imported and says why', async () => {
  const path = join(app.dirs.root, 'dropped.cbs');
  writeFileSync(path, 'PRINT "dropped"\n');
  const { x, y } = await editorCentre();
  await app.injectDrag('enter', [path], x, y);
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('.editor-region.is-drop-target'))), {
    message: 'the editor drop mark',
  });
  await app.injectDrag('over', [path], x + 5, y + 5);
  await app.injectDrag('drop', [path], x + 5, y + 5);
  await waitFor(async () => (await outputText()).includes('Create or open a project before dropping files into it.'), {
    message: 'the no-project line',
  });
  const tabs = await app.browser.execute(() => document.querySelector('.documents-area')?.textContent ?? '');
  assert.doesNotMatch(tabs, /dropped\.cbs/);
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

test('at a larger interface size the window is filled and a click in the code lands on its line', async () => {
  await app.browser.execute(() => localStorage.setItem('glimbystudio.tools', JSON.stringify({ uiScale: 1.3 })));
  await app.browser.refresh();
  await waitForWorkbench();
  // The status bar reaches the window's bottom right corner.
  assert.equal(
    await app.browser.execute(() => Boolean(document.elementFromPoint(innerWidth - 4, innerHeight - 4)?.closest('.status-bar'))),
    true,
  );
  const path = join(app.dirs.root, 'lines.cbs');
  writeFileSync(path, 'l1\nl2\nl3\nl4\nPROCMAIN\nl6\n');
  await app.queueDialogAnswers([[path]]);
  await app.browser.keys(['Control', 'o']);
  await waitFor(() => app.browser.execute(() => document.body.textContent.includes('PROCMAIN')), { message: 'the file' });
  // Where the line is drawn, found by hit testing rather than from element rectangles.
  const point = await waitFor(
    () =>
      app.browser.execute(() => {
        const editor = document.querySelector('[data-testid="code-editor"]');
        for (let y = 0; y < innerHeight; y += 2) {
          for (const x of [innerWidth * 0.5, innerWidth * 0.7]) {
            const line = document.elementFromPoint(x, y)?.closest('.cm-line');
            if (line && editor.contains(line) && line.textContent === 'PROCMAIN') return { x: Math.round(x), y: y + 4 };
          }
        }
        return null;
      }),
    { message: 'line 5 on screen' },
  );
  await app.browser.action('pointer').move({ origin: 'viewport', x: point.x, y: point.y }).down().up().perform();
  await app.browser.keys(['Z']);
  await waitFor(
    () => app.browser.execute(() => [...document.querySelectorAll('.cm-line')].some((line) => line.textContent === 'PROCMAINZ')),
    { message: 'the typed letter at the end of line 5' },
  );
});
