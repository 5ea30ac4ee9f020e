// The Atari 7800 Sprite Workshop in the real window, as a new user would try it: a kernel
// object in 160A drawn on the canvas of MARIA pixels, its packed row read back, a colour of
// the shared palette table changed and written to the manifest, and the include exported
// and opened.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { openProjectFolder, openToolsEntry, writeProject } from './workshop-steps.mjs';

let app;
before(async () => {
  app = await GlimbyApp.start({ label: 'atari7800-sprite' });
  await app.waitForWorkbenchReady();
});
after(async () => app?.stop());

const text = (selector) => app.browser.execute((s) => document.querySelector(s)?.textContent ?? '', selector);

async function click(scope, label) {
  const button = await app.browser.$(scope).$(`button=${label}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

// Presses the primary button at the centre of a cell of a canvas that is columns × rows cells.
async function clickCell(selector, columns, rows, x, y) {
  const canvas = await app.browser.$(selector);
  const size = await canvas.getSize();
  const cw = size.width / columns;
  const ch = size.height / rows;
  await app.browser
    .action('pointer')
    .move({ origin: canvas, x: Math.round(-size.width / 2 + cw * (x + 0.5)), y: Math.round(-size.height / 2 + ch * (y + 0.5)) })
    .down()
    .up()
    .perform();
}

test('a 160A kernel object is drawn, recoloured through the shared table, exported, and its include opens', async () => {
  const manifest = writeProject(app.dirs.root, 'Maria Game', 'atari7800');
  const folder = dirname(manifest);
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Sprite Editor');
  const workshop = '[data-testid="workshop-atari7800Sprites"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });

  // A new kernel object: 16 × 16 in 160A.
  await click(workshop, 'New Sprite');
  const dialog = '[role="dialog"]';
  await (await app.browser.$(dialog).$('input')).setValue('ship');
  await (await app.browser.$(dialog).$('label=Video mode')).waitForDisplayed();
  await (await app.browser.$$(`${dialog} select`)[1]).selectByVisibleText('160A - 2:1 pixels, 2 bits a pixel');
  await click(dialog, 'Create Sprite');
  await app.browser.$(dialog).waitForExist({ reverse: true, timeout: 15_000 });
  await waitFor(async () => (await text(`${workshop} .workshop-toolbar`)).includes('160A · 2 MARIA byte(s) across (8 cells)'), { message: 'the 160A object shown' });
  const spriteFile = join(folder, 'sprites', readdirSync(join(folder, 'sprites')).find((name) => name.startsWith('ship'))) ;

  // The canvas is 8 MARIA pixels across: cell 0 in pen 3, cell 3 in pen 2 give $C0, $20.
  const grid = '[data-testid="pixel-grid-MARIA pixels"]';
  const data = () => app.browser.$(`${workshop} textarea[aria-label="Kernel row data"]`).getValue();
  await click(workshop, '3 · $0E');
  await clickCell(grid, 8, 16, 0, 0);
  await click(workshop, '2 · $24');
  await clickCell(grid, 8, 16, 3, 0);
  await waitFor(async () => (await data()).startsWith('$C2, $00, $00'), { message: 'the first row packed' });
  assert.match(await text('[data-testid="atari7800-status-line"]'), /Art fills 4 of 8 cells · 8 of 16 screen px · 1 of 16 lines/);
  await waitFor(() => JSON.parse(readFileSync(spriteFile, 'utf8')).frames[0][0].slice(0, 8).join() === '3,3,0,0,0,0,2,2', { message: 'the art auto-saved' });

  // Palette 0 colour 2 becomes $46: the manifest's colour RAM and the sprite file follow.
  await (await app.browser.$(`${workshop} button[aria-label^="Palette 0 colour 2 "]`)).click();
  await (await app.browser.$(`${workshop} button[aria-label="$46 · Pink 6"]`)).click();
  await waitFor(async () => (await text('[data-testid="atari7800-status-line"]')).includes('Set shared palette 0 colour 2 to $46'), { message: 'the colour set' });
  await waitFor(() => JSON.parse(readFileSync(manifest, 'utf8')).atari7800ColourRam?.[0]?.[2] === 0x46, { message: 'the manifest holds the new colour' });
  await waitFor(() => JSON.parse(readFileSync(spriteFile, 'utf8')).palettes[0][1] === 0x46, { message: 'the sprite file holds the new colour' });
  await app.screenshot(join(app.dirs.root, 'atari7800-sprite.png'));

  await click(workshop, 'Export sprite include');
  await click(dialog, 'Export Include');
  const include = join(folder, 'src', 'atari7800-sprites.cbi');
  await waitFor(() => existsSync(include), { message: 'the include written', timeout: 15_000 });
  const written = readFileSync(include, 'utf8');
  assert.equal(written.split('\n')[0], "' @glimby-asset kind=sprites name=atari7800-sprites.cbi target=atari7800");
  assert.match(written, /\tSPRITE_PALETTE_SET 0, \$00, \$46, \$0E\n/);
  assert.match(written, /CONST ATARI7800_SPRITE_SHIP_DATA\(63\) AS U8 =\n {4}\$C2, \$00,\n/);
  await click(workshop, 'Back to code');
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const lines = (document.querySelector('[data-testid="code-editor"] .view-lines')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('atari7800-sprites.cbi') && lines.includes("' @glimby-asset kind=sprites");
      }),
    { message: 'the include open in the editor with its header' },
  );
});
