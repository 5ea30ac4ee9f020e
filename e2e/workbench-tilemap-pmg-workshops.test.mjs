// The NES Tilemap Editor and the Atari Sprite Workshop in the real window, as a new user
// would try them: draw a CHR tile, build a metatile from it, paint two palettes into one
// 2 × 2 group, apply the NES-safe layout, export and see the include open; then turn
// Player 0 into Missile 0 and undo it; and paste rows of text into a C64 map.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { dropFileOn, openProjectFolder, openToolsEntry, pngFile, replaceFieldText, writeProject } from './workshop-steps.mjs';

let app;
before(async () => {
  app = await GlimbyApp.start({ label: 'tilemap-pmg-workshops' });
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

test('a NES background is drawn, repaired and exported, and its include opens', async () => {
  const manifest = writeProject(app.dirs.root, 'Nes Level', 'nes');
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Tilemap Editor');
  const workshop = '[data-testid="workshop-nesTiles"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });

  // A CHR tile: choose pattern 4 on the sheet and paint its top-left pixel.
  await click(workshop, 'CHR tile editor');
  await clickCell('[data-testid="pixel-grid-CHR patterns"]', 16, 16, 4, 0);
  await waitFor(async () => (await text(`${workshop} .workshop-toolbar`)).includes('CHR tile 04'), { message: 'tile 04 chosen' });
  await clickCell('[data-testid="pixel-grid-CHR tile"]', 8, 8, 0, 0);
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Editing tile 04'), { message: 'the pixel painted' });

  // A metatile of that tile in palette 3, made 1 × 1 like the defaults.
  await click(workshop, 'Metatile editor');
  await click(workshop, '+ New metatile');
  await (await app.browser.$(workshop).$('label*=Size').$('select')).selectByVisibleText('1 × 1');
  await (await app.browser.$(workshop).$('label*=Attribute palette').$('select')).selectByVisibleText('Palette 3');
  await (await app.browser.$(workshop).$('button[aria-label^="Cell 1"]')).click();
  await waitFor(async () => (await app.browser.$(workshop).$('button[aria-label^="Cell 1"]').getAttribute('aria-label')) === 'Cell 1: tile 04', { message: 'tile 04 placed' });

  // Two palettes in one 2 × 2 group: Solid (palette 0) beside the new metatile (palette 3).
  await click(workshop, 'Map canvas');
  // Fit brings the whole 32 × 30 map into view, so every cell can be pressed.
  await click(workshop, 'Fit');
  await clickCell('[data-testid="tilemap-canvas"]', 32, 30, 1, 0);
  await (await app.browser.$(workshop).$('.metatile-list').$('strong=Solid')).click();
  await clickCell('[data-testid="tilemap-canvas"]', 32, 30, 0, 0);
  await waitFor(async () => (await text('[data-testid="nes-palette-check"]')).includes('1 groups need fixing'), { message: 'the clash reported' });
  await click('[data-testid="nes-palette-check"]', 'Apply NES-safe layout');
  await waitFor(async () => (await text('[data-testid="nes-palette-check"]')).includes('NES-compatible'), { message: 'the clash repaired' });
  assert.match(await text(`${workshop} .workshop-statusline`), /Fixed 1 NES palette groups · 1 palette variant\(s\) added/);

  await click(workshop, 'Export NES include');
  await click('[role="dialog"]', 'Export .cbi');
  const include = join(dirname(manifest), 'src', 'scrolling-background.cbi');
  await waitFor(() => existsSync(include), { message: 'the include written', timeout: 15_000 });
  const written = readFileSync(include, 'utf8');
  assert.equal(written.split('\n')[0], "' @glimby-asset kind=tilemap name=\"Scrolling Background\" target=nes");
  assert.match(written, /CONST NES_TILEMAP_\w+_CHR_DATA\(1023\) AS U8 = /);
  assert.match(written, /new-metatile-palette-0 \(1x1\) palette 0/);
  await waitFor(async () => (await text('[data-testid="output-log"]')).includes('Created NES tile map include src/scrolling-background.cbi'), { message: 'the export reported' });
  await app.screenshot(join(app.dirs.root, 'nes-tilemap.png'));
  // Back in the code, the include is the open document.
  await click(workshop, 'Back to code');
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const lines = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('scrolling-background.cbi') && lines.includes("' @glimby-asset kind=tilemap");
      }),
    { message: 'the include open in the editor with its header' },
  );
});

test('a PNG dropped from the desktop on the NES Tilemap Editor becomes the map, with its report on the canvas', async () => {
  // The background of the test before was never saved: the switch asks, and it goes.
  await openProjectFolder(app, writeProject(app.dirs.root, 'Nes Art', 'nes'), { unsaved: "Don't Save" });
  // A 64 × 48 picture on black: a red and white
  // area, a blue one, and one area of four colours, one more than a palette holds.
  const colours = { black: [0, 0, 0], red: [0xd8, 0x28, 0x00], white: [0xfc, 0xfc, 0xfc], blue: [0x00, 0x78, 0xf8], green: [0x00, 0xb8, 0x00], yellow: [0xf8, 0xb8, 0x00] };
  const rgbAt = (x, y) => {
    if (x < 16 && y < 16) return x === y ? colours.white : colours.red;
    if (x >= 16 && x < 32 && y < 16) return (x + y) % 3 === 0 ? colours.blue : colours.black;
    if (x >= 32 && x < 48 && y >= 16 && y < 32) return [colours.red, colours.blue, colours.green, colours.yellow][(x + y) % 4];
    return colours.black;
  };
  const picture = join(app.dirs.root, 'level art.png');
  writeFileSync(picture, pngFile(64, 48, rgbAt));
  const workshop = '[data-testid="workshop-nesTiles"]';
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await dropFileOn(app, `${workshop} [data-testid="tilemap-canvas"]`, picture, 'Drop to import a picture');
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Imported level art.png: 8 × 6 cells'), { message: 'the picture imported' });
  assert.match(await text(`${workshop} [data-testid="fit-report"]`), /1 area did not fit \(marked in red\).*Area 2, 1 uses 4 colours besides the background; 3 fit\./);
  const mark = await app.browser.execute(() => {
    const canvas = document.querySelector('[data-testid="tilemap-canvas"]').getBoundingClientRect();
    const box = document.querySelector('[data-testid="workshop-nesTiles"] .fit-report-mark').getBoundingClientRect();
    return { left: (box.left - canvas.left) / canvas.width, top: (box.top - canvas.top) / canvas.height, width: box.width / canvas.width };
  });
  // The frame covers the third area across and the second down: 32/64 and 16/48 of the map.
  assert.ok(Math.abs(mark.left - 0.5) < 0.02 && Math.abs(mark.top - 1 / 3) < 0.02 && Math.abs(mark.width - 0.25) < 0.02, JSON.stringify(mark));
  await app.screenshot(join(app.dirs.root, 'nes-picture-import.png'));
  // Back to the code and here again from the Tools menu: the unsaved map is still the one shown.
  await click(workshop, 'Back to code');
  await app.browser.$(workshop).waitForDisplayed({ reverse: true, timeout: 10_000 });
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  assert.match(await text(`${workshop} .workshop-statusline`), /Imported level art\.png: 8 × 6 cells/);
  assert.match(await text(`${workshop} .workshop-toolbar`), /8 × 6 metatiles/);
  // The map out as a PNG at 2×, written through the core where the save dialog says.
  const exported = join(app.dirs.root, 'level-out.png');
  await app.queueDialogAnswers([exported]);
  await click(workshop, 'Export PNG');
  await (await app.browser.$('[role="dialog"][aria-label="Export PNG"]').$('label*=Scale').$('select')).selectByVisibleText('2×');
  await app.screenshot(join(app.dirs.root, 'nes-export-png-dialog.png'));
  await click('[role="dialog"][aria-label="Export PNG"]', 'Export PNG');
  await waitFor(() => existsSync(exported), { message: 'the PNG written', timeout: 15_000 });
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Exported whole map as level-out.png (128 × 96)'), { message: 'the export reported' });
  const png = readFileSync(exported);
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [128, 96]);
  // The Select tool: the top-left 2 × 2 cells (the red area) moved down two rows with the
  // arrow keys, one undo step each.
  const placed = async () => (await text(`${workshop} .workshop-statusline .muted`)).match(/^(\d+) placed/)?.[1];
  const before = await placed();
  await click(workshop, '⬚ Select');
  const canvas = await app.browser.$('[data-testid="tilemap-canvas"]');
  const size = await canvas.getSize();
  const cell = (x, y) => ({ origin: canvas, x: Math.round(-size.width / 2 + (size.width / 8) * (x + 0.5)), y: Math.round(-size.height / 2 + (size.height / 6) * (y + 0.5)) });
  await app.browser.action('pointer').move(cell(0, 0)).down().move({ ...cell(1, 1), duration: 100 }).up().perform();
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Selected 2 × 2 cells'), { message: 'the cells selected' });
  await app.browser.keys(['ArrowDown']);
  await app.browser.keys(['ArrowDown']);
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Moved the selection to 0, 2'), { message: 'the cells moved' });
  assert.equal(await placed(), before);
  // Two undo steps put the cells back, a third takes back the import.
  for (let step = 0; step < 3; step += 1) await click(workshop, '↶ Undo');
  await waitFor(async () => (await text(`${workshop} .workshop-toolbar`)).includes('32 × 30 metatiles'), { message: 'the map back after three Undos' });
});

test('Player 0 turned into Missile 0 comes back whole with one Undo', async () => {
  const manifest = writeProject(app.dirs.root, 'Pm Game', 'atari800');
  // The map of the test before is back to blank after its Undos: nothing is unsaved, nothing is asked.
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Sprite Workshop');
  const workshop = '[data-testid="workshop-atariSprites"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  const data = () => app.browser.$(`${workshop} textarea[aria-label="PMG scanline data"]`).getValue();

  await clickCell('[data-testid="pixel-grid-PMG pixels"]', 8, 16, 0, 0);
  await clickCell('[data-testid="pixel-grid-PMG pixels"]', 8, 16, 7, 1);
  await waitFor(async () => (await data()).startsWith('$80, $01, $00'), { message: 'two player pixels' });

  await click(workshop, 'M0');
  await waitFor(async () => (await data()).startsWith('$03, $03, $00'), { message: 'the missile rows' });
  assert.match(await text(`${workshop} .workshop-toolbar`), /1 × 16 missile rows/);
  assert.match(await text('[data-testid="atari-status-line"]'), /Missile 0 · colour register \$D012/);

  await click(workshop, '↶ Undo');
  await waitFor(async () => (await data()).startsWith('$80, $01, $00'), { message: 'the player back as drawn' });
  assert.match(await text(`${workshop} .workshop-toolbar`), /8 × 16 player pixels/);
  await app.screenshot(join(app.dirs.root, 'atari-sprite.png'));
});

test('rows pasted into a C64 map land only when every line is right', async () => {
  const manifest = writeProject(app.dirs.root, 'Platformer', 'c64');
  // The drawing of the test before was never saved: the switch asks, and it goes.
  await openProjectFolder(app, manifest, { unsaved: "Don't Save" });
  await openToolsEntry(app, 'Tilemap Editor');
  const workshop = '[data-testid="workshop-tiles"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await click(workshop, 'Import rows from text');
  const dialog = '.import-rows-dialog';
  // Pasted as a whole, as from the clipboard: typed keys would lose the line breaks.
  const paste = (value) =>
    app.browser.execute(
      (selector, pasted) => {
        const field = document.querySelector(selector);
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, pasted);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      },
      `${dialog} textarea`,
      value,
    );
  const floor = 'X'.repeat(40);
  await paste(`${'.'.repeat(40)}\n${'.'.repeat(39)}\n${floor}`);
  const summary = () => text('[data-testid="import-rows-summary"]');
  await waitFor(async () => (await summary()).includes('Line 2 is not 40 characters, so nothing was landed. Each row must be exactly 40.'), { message: 'the short line refused' });
  assert.equal(await app.browser.$(dialog).$('button=Import rows').isEnabled(), false);

  await paste(`${'.'.repeat(40)}\n${floor}`);
  await replaceFieldText(app, await app.browser.$(dialog).$('label*=Starting row').$('input'), '24');
  await waitFor(async () => (await summary()).includes('Ready: 2 row(s), rows 24-25.40 tile(s) written, 40 cell(s) cleared.'), { message: 'the rows ready' });
  await click(dialog, 'Import rows');
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Imported 2 row(s) (rows 24-25) into main'), { message: 'the rows imported' });
  assert.match(await text(`${workshop} .workshop-statusline`), /40 placed/);
  await click(workshop, '↶ Undo');
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('0 placed'), { message: 'the import undone' });
});

test('a NES sprite pixel of value 3 lands in both bit planes', async () => {
  const manifest = writeProject(app.dirs.root, 'Nes Sprites', 'nes');
  // The map import of the test before was undone: nothing is unsaved, nothing is asked.
  await openProjectFolder(app, manifest);
  await openToolsEntry(app, 'Sprite Workshop');
  const workshop = '[data-testid="workshop-nesSprites"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await (await app.browser.$(workshop).$('[role="radiogroup"][aria-label="Pixel value"]').$('button*=3 ·')).click();
  await clickCell('[data-testid="pixel-grid-NES pixels"]', 8, 8, 0, 0);
  const data = () => app.browser.$(`${workshop} textarea[aria-label="NES tile data"]`).getValue();
  await waitFor(async () => (await data()) === '$80, $00, $00, $00, $00, $00, $00, $00, $80, $00, $00, $00, $00, $00, $00, $00', { message: 'both planes set' });
  await click(workshop, '↶ Undo');
  await waitFor(async () => !(await data()).includes('$80'), { message: 'the pixel undone' });
});

test('a PNG dropped on the NES Sprite Workshop becomes its frames, the frame with a fourth colour framed in red', async () => {
  // The NES Sprite Workshop of the test before. Frame 1: a red second row on transparency
  // (black here, the top-left colour); frame 2: four colours, one more than a sprite has.
  const rgbAt = (x, y) => (x < 8 ? (y === 1 ? [0xd8, 0x28, 0x00] : [0, 0, 0]) : [[0xd8, 0x28, 0x00], [0xfc, 0xfc, 0xfc], [0x00, 0x78, 0xf8], [0x00, 0xb8, 0x00]][(x + y) % 4]);
  const picture = join(app.dirs.root, 'hero frames.png');
  writeFileSync(picture, pngFile(16, 8, rgbAt));
  const workshop = '[data-testid="workshop-nesSprites"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await dropFileOn(app, '[data-testid="pixel-grid-NES pixels"]', picture, 'Drop to import a picture');
  await waitFor(async () => (await text(workshop)).includes('Imported hero frames.png as 2 frames'), { message: 'the frames imported' });
  assert.match(await text(`${workshop} [data-testid="fit-report"]`), /1 area did not fit.*Frame 2 uses more than the 3 colours a sprite shows\./);
  await app.browser.$(`${workshop} [data-testid="fit-report-marks"] .fit-report-mark`).waitForDisplayed();
  await app.screenshot(join(app.dirs.root, 'nes-sprite-picture.png'));
  const data = () => app.browser.$(`${workshop} textarea[aria-label="NES tile data"]`).getValue();
  await waitFor(async () => (await data()).startsWith('$00, $FF, $00, $00, $00, $00, $00, $00, $00'), { message: 'frame 1 holds the red row in plane 0' });
});

test('a PNG dropped on the C64 Tilemap Editor is drawn in the glyphs of its charset source', async () => {
  // A charset whose glyph $01 is a diagonal, listed in the project as its only source.
  const glyphs = Array.from({ length: 256 }, (_, n) => Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (n === 1 && x === y ? 1 : 0))));
  const charset = { format: 'glimbystudio-c64-charset', version: 1, target: 'c64', mode: 'standard', palette: { background: 6, color1: 2, color2: 3, cell: 1 }, glyphs };
  const manifestPath = writeProject(app.dirs.root, 'Charset Map', 'c64', { 'charsets/font.c64charset.json': `${JSON.stringify(charset, null, 2)}\n` });
  const manifest = JSON.parse(readFileSync(manifestPath, 'utf8'));
  manifest.assets.charsets = ['charsets/font.c64charset.json'];
  writeFileSync(manifestPath, `${JSON.stringify(manifest, null, 2)}\n`);
  // The frames dropped in the test before were never saved: the switch asks, and they go.
  await openProjectFolder(app, manifestPath, { unsaved: "Don't Save" });
  await openToolsEntry(app, 'Tilemap Editor');
  const workshop = '[data-testid="workshop-tiles"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  // 24 × 8 on C64 blue: the diagonal in white, a blank cell, then the diagonal with one pixel more.
  const blue = [0x35, 0x28, 0x79];
  const white = [0xff, 0xff, 0xff];
  const picture = join(app.dirs.root, 'c64 level.png');
  writeFileSync(picture, pngFile(24, 8, (x, y) => ((x < 8 && x === y) || (x >= 16 && (x - 16 === y || (x === 23 && y === 0))) ? white : blue)));
  await dropFileOn(app, `${workshop} [data-testid="tilemap-canvas"]`, picture, 'Drop to import a picture');
  await waitFor(async () => (await text(`${workshop} .workshop-statusline`)).includes('Imported c64 level.png: 3 × 1 cells'), { message: 'the picture imported' });
  assert.match(await text(`${workshop} [data-testid="fit-report"]`), /Cell 2, 0 has no glyph of its own in the charset; glyph \$01 is nearest, 1 pixel off\./);
  assert.match(await text(`${workshop} .workshop-statusline`), /2 placed/);
});
