// The Atari 7800 workshops in the real window, as a new user would try them: paint two
// palettes into a row of a tile map and watch the display-list budget and its alert,
// change palette 1's colour 2 and find it in the manifest and in another 7800 file, then
// export the include and see it open; then find that colour in the sprite workshop, draw a
// kernel object there, change a colour from that side, and export the sprite include.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { dropFileOn, openProjectFolder, openToolsEntry, pngFile, reopenFromTree, replaceFieldText, writeProject } from './workshop-steps.mjs';

let app;
before(async () => {
  app = await GlimbyApp.start({ label: 'atari7800' });
  await app.waitForWorkbenchReady();
});
after(async () => app?.stop());

const workshop = '[data-testid="workshop-atari7800Tiles"]';
const text = (selector) => app.browser.execute((s) => document.querySelector(s)?.textContent ?? '', selector);
const readJson = (path) => {
  try {
    return JSON.parse(readFileSync(path, 'utf8'));
  } catch {
    return null;
  }
};

async function click(scope, label) {
  const button = await app.browser.$(scope).$(`button=${label}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

async function clickCell(selector, columns, rows, x, y) {
  const canvas = await app.browser.$(selector);
  await canvas.scrollIntoView({ block: 'center' });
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

// A second tile map of the project, which the workshop never opens.
const otherMap = {
  format: 'glimbystudio-atari7800-tilemap',
  version: 1,
  target: 'atari7800',
  name: 'other',
  profile: { mode: 'maria-320a', columns: 40, rows: 24, tileWidth: 8, tileHeight: 8 },
  palettes: [[0, 36, 14], [0, 142, 14], [0, 30, 14], [0, 206, 14], [0, 78, 14], [0, 14, 14], [0, 52, 14], [0, 10, 14]],
  tiles: [{ name: 'Blank', pixels: Array.from({ length: 8 }, () => Array(8).fill(0)), palette: 0, collision: 'empty' }],
  stamps: [],
  screens: [{ name: 'one', width: 1, height: 1, cells: [null], markers: [] }],
};

let manifest;

test('two palettes in a row cost display-list bytes, and a row over 26 raises the alert', async () => {
  manifest = writeProject(app.dirs.root, 'Maria Game', 'atari7800', { 'tiles/other.atari7800tilemap.json': `${JSON.stringify(otherMap, null, 2)}\n` });
  const listed = JSON.parse(readFileSync(manifest, 'utf8'));
  listed.assets.tilemaps = ['tiles/other.atari7800tilemap.json'];
  writeFileSync(manifest, `${JSON.stringify(listed, null, 2)}\n`);
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });

  await click(workshop, 'New tile map');
  await click('[role="dialog"]', 'Create Tile Map');
  const file = join(dirname(manifest), 'tiles', 'level.atari7800tilemap.json');
  await waitFor(() => existsSync(file), { message: 'the new map written', timeout: 15_000 });

  // Fit brings the whole 40 × 24 area into view, so every cell can be pressed.
  await click(workshop, 'Fit');
  await (await app.browser.$(workshop).$('button[aria-label="Tile 3, Checker, palette 1"]')).click();
  const busiest = async () => (await text('[data-testid="a7800-budget"]')).match(/Busiest row display-list bytes(\d+ \/ 26)/)?.[1];
  assert.equal(await busiest(), '10 / 26');
  await clickCell('[data-testid="a7800-map-canvas"]', 40, 24, 0, 0);
  // Checker (palette 1) then 39 empty cells (palette 0): 5 + 10 bytes.
  await waitFor(async () => (await busiest()) === '15 / 26', { message: 'two runs counted' });
  assert.match(await text('[data-testid="a7800-budget-status"]'), /Within budget/);

  await clickCell('[data-testid="a7800-map-canvas"]', 40, 24, 2, 0);
  await clickCell('[data-testid="a7800-map-canvas"]', 40, 24, 4, 0);
  await waitFor(async () => (await busiest()) === '35 / 26', { message: 'six runs counted' });
  assert.match(await text('[data-testid="a7800-budget"]'), /Row 1 needs 35 of 26 display-list bytes for its palette runs; merge palettes or split the run\./);
  assert.match(await text('[data-testid="a7800-budget-status"]'), /1 warning\(s\)screen-1 row 1 needs 35 display-list bytes/);
  const gutter = await app.browser.$(`${workshop} .a7800-gutter-row.is-over`);
  assert.equal(await gutter.getAttribute('title'), 'Row 1: 35 of 26 display-list bytes');
  await waitFor(() => readJson(file)?.screens[0].cells.slice(0, 5).join(',') === '3,,3,,3', { message: 'the row auto-saved' });
  await app.screenshot(join(app.dirs.root, 'atari7800-tilemap-budget.png'));

  await click(workshop, '↶ Undo');
  await waitFor(async () => (await busiest()) === '25 / 26', { message: 'the last cell undone' });
});

test("palette 1's colour 2 changes the project table and the other 7800 file", async () => {
  await (await app.browser.$(`${workshop} button[aria-label="Palette 1 colour 2"]`)).click();
  await (await app.browser.$(`${workshop} [role="dialog"][aria-label="MARIA colours"] button[aria-label="$44 · Pink 4"]`)).click();
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Set palette 1 colour 2 to $44'), { message: 'the colour set' });
  await waitFor(() => readJson(manifest)?.atari7800ColourRam?.[1]?.join(',') === '0,0,68,14', { message: 'the manifest holds the new row' });
  const other = join(dirname(manifest), 'tiles', 'other.atari7800tilemap.json');
  await waitFor(() => readJson(other)?.palettes?.[1]?.join(',') === '0,68,14', { message: 'the other file holds the new row' });
  const current = join(dirname(manifest), 'tiles', 'level.atari7800tilemap.json');
  await waitFor(() => readJson(current)?.palettes?.[1]?.join(',') === '0,68,14', { message: 'the open map saved with the new row' });
  // Palette 1 draws the run bar and the checker tiles in the new colour.
  const bar = await app.browser.$(`${workshop} .a7800-run[title*="palette 1"]`);
  assert.equal((await bar.getCSSProperty('background-color')).parsed.hex.toUpperCase(), '#821F3F');
});

test('the include exports and opens in the editor', async () => {
  await click(workshop, 'Export tile map include');
  const dialog = '[role="dialog"]';
  await waitFor(async () => (await text(dialog)).includes('The include defines LEVEL_MAP and is installed with LEVEL_MAP_INSTALL.'), { message: 'the note names the symbol' });
  await click(dialog, 'Export .cbi');
  const include = join(dirname(manifest), 'src', 'level-map.cbi');
  await waitFor(() => existsSync(include), { message: 'the include written', timeout: 15_000 });
  const written = readFileSync(include, 'utf8');
  assert.equal(written.split('\n')[0], "' @glimby-asset kind=tilemap name=level-map.cbi target=atari7800");
  assert.match(written, /\n {4}\$00, \$24, \$0E, \$00, \$44, \$0E, /);
  assert.match(written, /CONST LEVEL_MAP_SCREEN_1_SPAN_DATA\(\d+\) AS U8 =\n {4}0, 0, 1, 1, 0, 1, 1, 0, 0, 2, 1, 1, 0, 3, 37, 0, /);
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Exported level-map.cbi'), { message: 'the export reported' });
  await click(workshop, 'Back to code');
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const lines = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('level-map.cbi') && lines.includes("' @glimby-asset kind=tilemap");
      }),
    { message: 'the include open in the editor with its header' },
  );
});

test('a PNG dropped on the tile map workshop becomes tiles of the current screen', async () => {
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  // 24 × 16 on black: a white diagonal in the first and last cells of each row.
  const picture = join(app.dirs.root, 'hall art.png');
  writeFileSync(picture, pngFile(24, 16, (x, y) => ((x < 8 || x >= 16) && x % 8 === y % 8 ? [255, 255, 255] : [0, 0, 0])));
  await dropFileOn(app, `${workshop} .tilemap-scroll`, picture, 'Drop to import a picture');
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Imported hall art.png into'), { message: 'the picture imported' });
  assert.match(await text(`${workshop} .workshop-statusline`), /3 × 2 tiles/);
  assert.match(await text(`${workshop} .workshop-toolbar`), /3 × 2 of 40 × 24 tiles/);
  await app.browser.$(`${workshop} [data-testid="picture-preview"]`).waitForDisplayed();
  // One undo step puts the screen back.
  await click(workshop, '↶ Undo');
  await waitFor(async () => !(await text(`${workshop} .workshop-toolbar`)).includes('3 × 2 of 40'), { message: 'the screen back' });
});

test('the sprite workshop shows the new colour, draws a 160A object, shares its own colour edit, and exports', async () => {
  const sprites = '[data-testid="workshop-atari7800Sprites"]';
  await openToolsEntry(app, 'Sprite Workshop');
  await app.browser.$(sprites).waitForDisplayed({ timeout: 15_000 });
  // The tile map's edit of palette 1 is already in the sprite workshop's table.
  await app.browser.$(`${sprites} button[aria-label="Palette 1 colour 2 $44 · Pink 4"]`).waitForExist({ timeout: 10_000 });

  // A new kernel object, 16 × 16 in 160A, using palette 1.
  await click(sprites, 'New Sprite');
  const dialog = '[role="dialog"]';
  await replaceFieldText(app, await app.browser.$(dialog).$('input'), 'ship');
  await (await app.browser.$$(`${dialog} select`)[1]).selectByVisibleText('160A - 2:1 pixels, 2 bits a pixel');
  await click(dialog, 'Create Sprite');
  await app.browser.$(dialog).waitForExist({ reverse: true, timeout: 15_000 });
  await waitFor(async () => (await text(`${sprites} .workshop-toolbar`)).includes('160A · 2 MARIA byte(s) across (8 cells)'), { message: 'the 160A object shown' });
  const spriteFile = join(dirname(manifest), 'sprites', 'ship.atari7800sprite.json');
  await (await app.browser.$(sprites).$('button[title="Use shared palette 1"]')).click();
  // The pens read palette 1: value 2 is the tile map's new $44.
  await click(sprites, '3 · $0E');
  // The canvas is 8 MARIA pixels across: pixel 0 in value 3 and pixel 3 in value 2 pack to $C2.
  const grid = '[data-testid="pixel-grid-MARIA pixels"]';
  await clickCell(grid, 8, 16, 0, 0);
  await click(sprites, '2 · $44');
  await clickCell(grid, 8, 16, 3, 0);
  const data = () => app.browser.$(`${sprites} textarea[aria-label="Kernel row data"]`).getValue();
  await waitFor(async () => (await data()).startsWith('$C2, $00, $00'), { message: 'the first row packed' });
  // The window's shared history takes the last pixel back and gives it again.
  await click(sprites, '↶ Undo');
  await waitFor(async () => (await data()).startsWith('$C0, $00, $00'), { message: 'the last pixel undone' });
  await click(sprites, '↷ Redo');
  await waitFor(async () => (await data()).startsWith('$C2, $00, $00'), { message: 'the pixel redone' });
  assert.match(await text('[data-testid="atari7800-status-line"]'), /Art fills 4 of 8 cells · 8 of 16 screen px · 1 of 16 lines/);
  await waitFor(() => readJson(spriteFile)?.frames[0][0].slice(0, 8).join() === '3,3,0,0,0,0,2,2', { message: 'the art auto-saved' });

  // An edit here reaches the manifest and the tile map file the workshops do not show.
  await (await app.browser.$(`${sprites} button[aria-label^="Palette 0 colour 2 "]`)).click();
  await (await app.browser.$(`${sprites} [role="dialog"][aria-label="MARIA colours"] button[aria-label="$46 · Pink 6"]`)).click();
  await waitFor(async () => (await text('[data-testid="atari7800-status-line"]')).includes('Set shared palette 0 colour 2 to $46'), { message: 'the colour set' });
  await waitFor(() => readJson(manifest)?.atari7800ColourRam?.[0]?.[2] === 0x46, { message: 'the manifest holds the new colour' });
  const other = join(dirname(manifest), 'tiles', 'other.atari7800tilemap.json');
  await waitFor(() => readJson(other)?.palettes?.[0]?.join(',') === '0,70,14', { message: 'the other tile map holds the new colour' });
  await waitFor(() => readJson(spriteFile)?.palettes?.[0]?.[1] === 0x46, { message: 'the sprite file holds the new colour' });
  await app.screenshot(join(app.dirs.root, 'atari7800-sprite.png'));

  await click(sprites, 'Export sprite include');
  await click(dialog, 'Export Include');
  const include = join(dirname(manifest), 'src', 'atari7800-sprites.cbi');
  await waitFor(() => existsSync(include), { message: 'the sprite include written', timeout: 15_000 });
  const written = readFileSync(include, 'utf8');
  assert.equal(written.split('\n')[0], "' @glimby-asset kind=sprites name=atari7800-sprites.cbi target=atari7800");
  assert.match(written, /\tSPRITE_PALETTE_SET 0, \$00, \$46, \$0E\n\tSPRITE_PALETTE_SET 1, \$00, \$44, \$0E\n/);
  assert.match(written, /CONST ATARI7800_SPRITE_SHIP_PALETTE = 1\n/);
  assert.match(written, /CONST ATARI7800_SPRITE_SHIP_DATA\(63\) AS U8 =\n {4}\$C2, \$00,\n/);
  await click(sprites, 'Back to code');
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const lines = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('atari7800-sprites.cbi') && lines.includes("' @glimby-asset kind=sprites");
      }),
    { message: 'the sprite include open in the editor with its header' },
  );
});

test('a block of map cells copied with the Select tool pastes elsewhere, the arrows move it, and Undo takes it back', async () => {
  const canvas = '[data-testid="a7800-map-canvas"]';
  const file = join(dirname(manifest), 'tiles', 'level.atari7800tilemap.json');
  const status = () => text(`${workshop} .workshop-statusline`);
  // The cells of a w × h block of screen-1 on disk, row by row, '.' for empty.
  const block = (x, y, w, h) => {
    const screen = readJson(file)?.screens[0];
    if (!screen) return null;
    return Array.from({ length: h }, (_, dy) => Array.from({ length: w }, (_, dx) => screen.cells[(y + dy) * screen.width + x + dx] ?? '.').join('')).join('/');
  };
  // The map again from the project tree: row 1 holds Checker, empty, Checker from the
  // first case; Solid goes under its gap.
  await reopenFromTree(app, 'TILES', 'level.atari7800tilemap.json');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await waitFor(async () => (await text('[data-testid="a7800-budget"]')).includes('Busiest row display-list bytes25 / 26'), { message: 'the saved map loaded' });
  // Fit brings the whole canvas into view, so a drag's offsets fall on the cells meant.
  await click(workshop, 'Fit');
  await (await app.browser.$(workshop).$('button[aria-label="Tile 1, Solid, palette 0"]')).click();
  await clickCell(canvas, 40, 24, 1, 1);
  await waitFor(() => block(0, 0, 3, 2) === '3.3/.1.', { message: 'the source block saved' });

  await click(workshop, '⬚ Select');
  const box = await app.browser.$(canvas);
  await box.scrollIntoView({ block: 'center' });
  const size = await box.getSize();
  const cell = (x, y) => ({ origin: box, x: Math.round(-size.width / 2 + (size.width / 40) * (x + 0.5)), y: Math.round(-size.height / 2 + (size.height / 24) * (y + 0.5)) });
  await app.browser.action('pointer').move(cell(0, 0)).down().move({ ...cell(1, 1), duration: 100 }).move({ ...cell(2, 1), duration: 100 }).up().perform();
  await waitFor(async () => (await status()).includes('Selected 3 × 2 cells'), { message: 'the block selected' });
  await app.browser.keys(['Control', 'c']);
  await app.browser.keys(['Control']);
  await waitFor(async () => /Copied 3 × 2 cells/.test(await status()), { message: 'the block copied' });
  assert.match(await status(), /Copied 3 × 2 cells, also on the clipboard as a PNG/);

  // A click elsewhere marks where the paste lands; Ctrl+V puts the block there.
  await clickCell(canvas, 40, 24, 6, 4);
  await waitFor(async () => (await status()).includes('Selected 1 × 1 cells'), { message: 'the paste place chosen' });
  await app.browser.keys(['Control', 'v']);
  await app.browser.keys(['Control']);
  await waitFor(async () => (await status()).includes('Pasted 3 × 2 cells at 6, 4'), { message: 'the block pasted' });
  await waitFor(() => block(5, 4, 5, 2) === '.3.3./..1..', { message: 'the pasted block saved' });
  // The canvas has the focus, but with a selection held the arrows move the block, not the cursor.
  const cursor = await app.browser.$(`${workshop} .a7800-cursor`);
  const cursorAt = await cursor.getCSSProperty('left');
  await app.browser.keys(['ArrowRight']);
  await waitFor(async () => (await status()).includes('Moved the selection to 7, 4'), { message: 'the block moved by the arrow' });
  await waitFor(() => block(5, 4, 5, 2) === '..3.3/...1.', { message: 'the moved block saved' });
  assert.equal((await cursor.getCSSProperty('left')).value, cursorAt.value);
  await app.screenshot(join(app.dirs.root, 'atari7800-tilemap-selection.png'));

  // One Undo per change: the arrow step, then the paste; the source block stays.
  await click(workshop, '↶ Undo');
  await waitFor(() => block(5, 4, 5, 2) === '.3.3./..1..', { message: 'the arrow step undone' });
  await click(workshop, '↶ Undo');
  await waitFor(() => block(5, 4, 5, 2) === '...../.....', { message: 'the paste undone' });
  assert.equal(block(0, 0, 3, 2), '3.3/.1.');
  await click(workshop, '✎ Paint');
});
