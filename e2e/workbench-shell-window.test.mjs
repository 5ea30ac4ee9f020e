// The workbench shell in the real window: code size kept across a restart, files dragged from
// the desktop (through the --automation drag seam) reaching the workbench, and a layout that
// holds: the toolbar at 1024 × 700, code tools hidden behind a workshop, the bottom panel,
// Settings' previewed size and the emulators found.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { openToolsEntry } from './workshop-steps.mjs';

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

const frame = () => app.browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));

async function openSource(name, text) {
  const path = join(app.dirs.root, name);
  writeFileSync(path, text);
  await app.queueDialogAnswers([[path]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => app.browser.execute((name) => document.querySelector('.documents-tab.is-active')?.textContent.includes(name), name), { message: name });
}

test('at 1024 × 700 the toolbar fits, with what does not in More tools, and nothing reaches past the window', async () => {
  await app.browser.execute(() => localStorage.setItem('glimbystudio.tools', JSON.stringify({ uiScale: 1 })));
  await app.browser.refresh();
  await waitForWorkbench();
  await openSource('narrow.cbs', 'PROC MAIN\nENDPROC\n');
  await app.browser.setWindowRect(null, null, 1024, 700);
  await waitFor(async () => (await app.browser.getWindowRect()).width === 1024, { message: 'the resize' });
  const fits = () =>
    app.browser.execute(() => {
      const row = document.querySelector('.source-toolbar');
      return row && row.scrollWidth <= row.clientWidth + 1 && Boolean(document.querySelector('button[aria-label="More tools"]'));
    });
  await waitFor(fits, { message: 'the toolbar fitting with More tools' });
  await (await app.browser.$('button[aria-label="More tools"]')).click();
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('.toolbar-overflow button[aria-label="Undo"]'))), { message: 'the Edit tools in the menu' });
  const overflow = await app.browser.execute(() => {
    const box = document.querySelector('.toolbar-overflow').getBoundingClientRect();
    return { right: box.right, page: document.documentElement.scrollWidth, width: innerWidth };
  });
  assert.ok(overflow.right <= overflow.width && overflow.page <= overflow.width, JSON.stringify(overflow));
  await frame();
  await app.screenshot(join(app.dirs.root, 'narrow-toolbar.png'));
  await app.browser.keys('Escape');

  // At the largest interface size the grid is zoomed down to fit rather than cut off.
  await app.browser.execute(() => localStorage.setItem('glimbystudio.tools', JSON.stringify({ uiScale: 1.6 })));
  await app.browser.refresh();
  await waitForWorkbench();
  const edge = await app.browser.execute(() => Math.round(document.querySelector('.status-bar').getBoundingClientRect().right * 10) / 10);
  assert.ok(edge <= 1024, `the status bar ends at ${edge}`);
  await app.browser.execute(() => localStorage.setItem('glimbystudio.tools', JSON.stringify({ uiScale: 1 })));
  await app.browser.refresh();
  await waitForWorkbench();
});

test('the code tools leave while a workshop is shown', async () => {
  await openSource('tools.cbs', 'PROC MAIN\nENDPROC\n');
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('.source-toolbar'))), { message: 'the source toolbar' });
  await openToolsEntry(app, 'Sprite Workshop');
  await waitFor(() => app.browser.execute(() => Boolean(document.querySelector('[data-testid="workshop-sprites"]'))), { message: 'the workshop' });
  await waitFor(() => app.browser.execute(() => !document.querySelector('.source-toolbar')), { message: 'the code tools gone' });
});

test('the bottom panel stays collapsed through new lines, and Settings Cancel puts the interface size back', async () => {
  const panel = () => app.browser.execute(() => !document.querySelector('.bottom-panel')?.classList.contains('is-collapsed'));
  await (await app.browser.$('button[aria-label="Collapse panel"]')).click();
  await waitFor(async () => !(await panel()), { message: 'collapsed' });
  await app.browser.keys(['Control', 's']); // logs a line (a save of the open file)
  await app.browser.keys(['Control']);
  await waitFor(() => app.browser.execute(() => document.querySelector('.panel-tab[aria-selected="true"]') !== null), { message: 'the tabs' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await panel(), false, 'still collapsed after a new line');
  await (await app.browser.$('button[aria-label="Expand panel"]')).click();
  await waitFor(panel, { message: 'expanded again' });

  const scale = () => app.browser.execute(() => getComputedStyle(document.documentElement).getPropertyValue('--ui-scale').trim());
  assert.equal(await scale(), '1');
  await app.browser.keys(['Control', ',']);
  await app.browser.keys(['Control']);
  await clickPreset('Large');
  await waitFor(async () => (await scale()) === '1.3', { message: 'the previewed size' });
  // The dialog sits centred over the window.
  // (Boxes inside the zoomed grid are measured in its own units, so against the grid's box.)
  const centre = await app.browser.execute(() => {
    const box = document.querySelector('.settings-dialog').getBoundingClientRect();
    const window = document.querySelector('.workbench').getBoundingClientRect();
    return {
      dx: Math.abs(box.left + box.width / 2 - (window.left + window.width / 2)),
      dy: Math.abs(box.top + box.height / 2 - (window.top + window.height / 2)),
      inside: box.top >= window.top && box.bottom <= window.bottom,
    };
  });
  assert.ok(centre.dx < 2 && centre.dy < 2 && centre.inside, JSON.stringify(centre));
  await clickFooter('Cancel');
  await waitFor(async () => (await scale()) === '1', { message: 'the size put back' });
});

// WebDriver aims its clicks by element boxes, which a zoomed grid measures in its own units;
// the previewed size zooms the grid, so the button is pressed from the page.
async function clickFooter(name) {
  const pressed = await app.browser.execute((name) => {
    const button = [...document.querySelectorAll('.settings-footer button')].find((candidate) => candidate.textContent === name);
    button?.click();
    return Boolean(button);
  }, name);
  assert.ok(pressed, `no ${name} button`);
}

async function clickPreset(name) {
  const buttons = await app.browser.$$('.preset-button');
  for (const button of buttons) if ((await button.getText()).includes(name)) return button.click();
  throw new Error(`no preset ${name}`);
}

test('after Find tools, Settings lists each emulator found by program and path, and the target card says what runs', async () => {
  await (await app.browser.$('button[title="Search the usual folders for emulators and compilers again"]')).click();
  await waitFor(() => app.browser.execute(() => !document.querySelector('.status-search')), { message: 'the search to end', timeout: 30_000 });
  await app.browser.keys(['Control', ',']);
  await app.browser.keys(['Control']);
  const toolchain = await waitFor(async () => {
    for (const item of await app.browser.$$('.settings-nav-item')) if ((await item.getText()).includes('Toolchain')) return item;
    return null;
  }, { message: 'the Toolchain section' });
  await toolchain.click();
  const rows = await waitFor(
    () => app.browser.execute(() => [...document.querySelectorAll('.found-emulator-list li')].map((row) => row.textContent)),
    { message: 'the found emulators' },
  );
  // make test installs Debian's Stella and FCEUX; each is listed once, with its path and machine.
  assert.ok(rows.some((row) => row.includes('/usr/bin/stella') && row.includes('Atari 2600')), rows.join('\n'));
  assert.ok(rows.some((row) => row.includes('/usr/games/fceux') && row.includes('Nintendo Entertainment System')), rows.join('\n'));
  await app.browser.execute(() => document.querySelector('[data-testid="found-emulators"]').scrollIntoView());
  await frame();
  await app.screenshot(join(app.dirs.root, 'found-emulators.png'));
  await clickFooter('Cancel');
  const card = await app.browser.execute(() => document.querySelector('[data-testid="target-card-emulator"]')?.textContent);
  assert.ok(card === 'No emulator found' || card.startsWith('Runs in '), card);
});
