// Work the user made is never lost, in the real window: a new NES map reopens from the
// explorer after it was painted and closed; the explorer's delete and the project rename ask
// in the workbench's own dialog; a map whose auto-save fails stays listed by the close question;
// a charset saved as "font" keeps its extension; and unsaved
// workshops (a new SID tune with notes, a new shape set) are listed by the project-switch and
// close questions, whose Save asks where to put them.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { answerQuestion, chooseMenu, openProjectFolder, openToolsEntry, replaceFieldText, typeGridText, writeProject } from './workshop-steps.mjs';

let app;
let nesManifest;
let c64Manifest;
before(async () => {
  app = await GlimbyApp.start({ label: 'keep-work' });
  nesManifest = writeProject(app.dirs.root, 'Keep Nes', 'nes');
  c64Manifest = writeProject(app.dirs.root, 'Keep Tunes', 'c64');
  await app.waitForWorkbenchReady();
});
after(async () => app?.stop());

const outputIncludes = (line) => app.browser.execute((line) => (document.querySelector('[data-testid="output-log"]')?.textContent ?? '').includes(line), line);
const manifestOf = (path) => JSON.parse(readFileSync(path, 'utf8'));

async function click(scope, label) {
  const button = await app.browser.$(scope).$(`button=${label}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

// Presses the primary button at the centre of a cell of a canvas that is columns × rows cells.
async function clickCell(selector, columns, rows, x, y) {
  const canvas = await app.browser.$(selector);
  const size = await canvas.getSize();
  await app.browser
    .action('pointer')
    .move({ origin: canvas, x: Math.round(-size.width / 2 + (size.width / columns) * (x + 0.5)), y: Math.round(-size.height / 2 + (size.height / rows) * (y + 0.5)) })
    .down()
    .up()
    .perform();
}

async function treeRow(folderLabel, name) {
  const folder = await app.browser.$(`//*[@data-testid="project-tree"]//button[contains(@class,"tree-folder")][contains(., "${folderLabel}")]`);
  await folder.waitForDisplayed({ timeout: 10_000 });
  if ((await folder.getAttribute('aria-expanded')) !== 'true') await folder.click();
  const row = await app.browser.$(`//*[@data-testid="project-tree"]//*[@role="treeitem"][contains(., "${name}")]`);
  await row.waitForDisplayed({ timeout: 10_000 });
  return row;
}

const NES = '[data-testid="workshop-nesTiles"]';

test('a new NES map with one painted cell is closed and opens again from the explorer', async () => {
  await openProjectFolder(app, nesManifest);
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(NES).waitForDisplayed({ timeout: 15_000 });
  await click(NES, 'New NES tile map');
  await replaceFieldText(app, await app.browser.$('[role="dialog"] input'), 'world');
  await click('[role="dialog"]', 'Create Tile Map');
  const mapPath = join(app.dirs.root, 'Keep Nes', 'tiles', 'world.nestilemap.json');
  await waitFor(() => outputIncludes('Created new NES tile map tiles/world.nestilemap.json'), { message: 'the map created' });

  await click(NES, 'Map canvas');
  await click(NES, 'Fit');
  await (await app.browser.$(NES).$('.metatile-list').$('strong=Solid')).click();
  await clickCell('[data-testid="tilemap-canvas"]', 32, 30, 0, 0);
  // The auto-save writes the painted cell in the map's own form.
  await waitFor(() => existsSync(mapPath) && JSON.parse(readFileSync(mapPath, 'utf8')).layers[0].cells[0] === 'solid', { message: 'the painted cell on disk' });
  const written = JSON.parse(readFileSync(mapPath, 'utf8'));
  assert.equal(written.chrCount, undefined);
  assert.deepEqual(written.profile, { mode: 'chr-2bpp', tileWidth: 8, tileHeight: 8, chrStart: 0, chrCount: 64 });

  await click(NES, 'Back to code');
  await app.browser.$(NES).waitForDisplayed({ reverse: true, timeout: 10_000 });
  await (await treeRow('TILES', 'world.nestilemap.json')).doubleClick();
  await app.browser.$(NES).waitForDisplayed({ timeout: 10_000 });
  await waitFor(() => outputIncludes('Opened tiles/world.nestilemap.json in the Tilemap Editor.'), { message: 'the map reopened' });
  assert.equal(await outputIncludes('Could not open tile map'), false);
  await app.screenshot(join(app.dirs.root, 'nes-map-reopened.png'));
  await click(NES, 'Back to code');
});

test('a map whose auto-save fails is listed by the close question, says so, and its Save tries again', async () => {
  await openToolsEntry(app, 'Tilemap Editor');
  await app.browser.$(NES).waitForDisplayed({ timeout: 15_000 });
  await click(NES, 'New NES tile map');
  await replaceFieldText(app, await app.browser.$('[role="dialog"] input'), 'locked');
  await click('[role="dialog"]', 'Create Tile Map');
  const mapPath = join(app.dirs.root, 'Keep Nes', 'tiles', 'locked.nestilemap.json');
  await waitFor(() => outputIncludes('Created new NES tile map tiles/locked.nestilemap.json'), { message: 'the map created' });
  // A folder in the file's place refuses every write, whoever runs the tests (root writes
  // over a 0444 file).
  rmSync(mapPath);
  mkdirSync(mapPath);

  await click(NES, 'Map canvas');
  await click(NES, 'Fit');
  await (await app.browser.$(NES).$('.metatile-list').$('strong=Solid')).click();
  await clickCell('[data-testid="tilemap-canvas"]', 32, 30, 1, 1);
  const failures = () => app.browser.execute(() => (document.querySelector('[data-testid="output-log"]')?.textContent ?? '').split('Is a directory').length - 1);
  await waitFor(async () => (await failures()) >= 1, { message: 'the failed auto-save in the Output log' });
  await waitFor(async () => (await app.browser.$(NES).getText()).includes('Not saved: the auto-save failed'), { message: 'the failure on the status line' });

  const dialogText = () => app.browser.execute(() => document.querySelector('[data-testid="unsaved-dialog"]')?.textContent ?? null);
  assert.equal((await app.requestClose()).ok, true);
  const closing = await waitFor(dialogText, { message: 'the close question' });
  assert.match(closing, /NES Tilemap Editor.*tiles\/locked\.nestilemap\.json/);
  await app.browser.$('[data-testid="unsaved-dialog"]').waitForDisplayed();
  await app.screenshot(join(app.dirs.root, 'failed-auto-save-close-question.png'));
  // Save writes again; it fails again, says why, and the window stays with the edits.
  const before = await failures();
  await click('[data-testid="unsaved-dialog"]', 'Save');
  await waitFor(async () => (await failures()) > before, { message: 'the second failure in the Output log' });
  await waitFor(async () => (await dialogText()) === null, { message: 'the close question to go' });
  assert.ok(await app.browser.$(NES).isDisplayed());

  // With the file writable again, the workshop's Save puts the painted cell on disk.
  rmSync(mapPath, { recursive: true });
  await click(NES, 'Save NES tile map');
  await waitFor(() => existsSync(mapPath) && JSON.parse(readFileSync(mapPath, 'utf8')).layers[0].cells[33] === 'solid', { message: 'the painted cell on disk' });
  await click(NES, 'Back to code');
  await app.browser.$(NES).waitForDisplayed({ reverse: true, timeout: 10_000 });
});

test('the explorer deletes to the Trash after its own question, and Project ▸ Rename asks in the workbench dialog', async () => {
  const row = await treeRow('TILES', 'world.nestilemap.json');
  const bin = await row.$('button.tree-delete');
  assert.equal(await bin.getAttribute('title'), 'Delete tiles/world.nestilemap.json (moves it to the Trash)');
  await row.moveTo();
  await bin.click();
  const asked = await answerQuestion(app, 'Cancel');
  assert.match(asked, /Move world\.nestilemap\.json to the Trash\?/);
  const mapPath = join(app.dirs.root, 'Keep Nes', 'tiles', 'world.nestilemap.json');
  assert.ok(existsSync(mapPath));

  await row.moveTo();
  await bin.click();
  await answerQuestion(app, 'Delete');
  await waitFor(() => outputIncludes('Moved tiles/world.nestilemap.json to the Trash'), { message: 'the delete reported' });
  await waitFor(() => !manifestOf(nesManifest).assets.tilemaps.includes('tiles/world.nestilemap.json'), { message: 'the map out of the manifest' });

  await chooseMenu(app, 'project', 'Rename project…');
  const field = await app.browser.$('[data-testid="ask-dialog"] input');
  await field.waitForDisplayed();
  assert.equal(await field.getValue(), 'Keep Nes');
  await replaceFieldText(app, field, 'Kept Nes');
  await app.screenshot(join(app.dirs.root, 'rename-question.png'));
  await app.browser.keys(['Enter']);
  await waitFor(() => manifestOf(nesManifest).name === 'Kept Nes', { message: 'the project renamed' });
});

test('a charset saved as "font" is written as charsets/font.c64charset.json and listed', async () => {
  await openProjectFolder(app, c64Manifest);
  await openToolsEntry(app, 'Charset/Tile Editor');
  const workshop = '[data-testid="workshop-charset"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  const folder = join(app.dirs.root, 'Keep Tunes');
  await app.queueDialogAnswers([join(folder, 'charsets', 'font')]);
  await (await app.browser.$(workshop).$('button*=Save')).click();
  const saved = join(folder, 'charsets', 'font.c64charset.json');
  await waitFor(() => existsSync(saved), { message: 'the charset with its extension' });
  assert.equal(existsSync(join(folder, 'charsets', 'font')), false);
  assert.deepEqual(manifestOf(c64Manifest).assets.charsets, ['charsets/font.c64charset.json']);
  assert.equal(JSON.parse(readFileSync(saved, 'utf8')).format, 'glimbystudio-c64-charset');
  await click(workshop, 'Back to code');
});

const SID = '[data-testid="workshop-sidMusic"]';
const SHAPES = '[data-testid="workshop-shapes"]';

async function typeNote(row, note) {
  await typeGridText(app, await app.browser.$(`${SID} input[aria-label="Row ${row} voice 1 note"]`), note);
}

test('a new SID tune and a new shape set, never saved, are asked about at a project switch and at the close, and saved where the user says', async () => {
  await openToolsEntry(app, 'SID Music Workshop');
  await app.browser.$(SID).waitForDisplayed({ timeout: 15_000 });
  await typeNote('00', 'C-4');
  await typeNote('04', 'E-4');
  await waitFor(async () => (await app.browser.$(`${SID} input[aria-label="Row 04 voice 1 note"]`).getValue()) === 'E-4', { message: 'two notes typed' });

  await openToolsEntry(app, 'Portable Shapes');
  await app.browser.$(SHAPES).waitForDisplayed({ timeout: 15_000 });
  await clickCell('[data-testid="pixel-grid-Shape pixels"]', 8, 8, 2, 2);

  const dialogText = () => app.browser.execute(() => document.querySelector('[data-testid="unsaved-dialog"]')?.textContent ?? null);
  // Opening another project asks about both first; Cancel keeps everything.
  await app.queueDialogAnswers([nesManifest]);
  await chooseMenu(app, 'project', 'Open');
  const switching = await waitFor(dialogText, { message: 'the switch question' });
  assert.match(switching, /Save changes before opening/);
  assert.match(switching, /SID Music Workshop/);
  assert.match(switching, /Portable Shapes Editor/);
  await (await app.browser.$('[data-testid="unsaved-dialog"]').$('button=Cancel')).click();
  await waitFor(async () => (await dialogText()) === null, { message: 'the switch question to close' });
  // Still the same project, the shape set still on screen.
  assert.ok(await app.browser.$(SHAPES).isDisplayed());

  assert.equal((await app.requestClose()).ok, true);
  const closing = await waitFor(dialogText, { message: 'the close question' });
  assert.match(closing, /Save changes before closing GlimbyStudio\?/);
  assert.match(closing, /SID Music Workshop.*Not saved yet — you will be asked where to put it/);
  assert.match(closing, /Portable Shapes Editor.*Not saved yet — you will be asked where to put it/);
  assert.match(closing, /Don't Save/);
  await app.browser.$('[data-testid="unsaved-dialog"]').waitForDisplayed();
  await app.screenshot(join(app.dirs.root, 'close-question.png'));

  // Save asks where for each never-saved asset, in the order listed, then the window closes.
  const folder = join(app.dirs.root, 'Keep Tunes');
  const shapesPath = join(folder, 'shapes', 'art.shapes.json');
  const tunePath = join(folder, 'music', 'theme.c64music.json');
  const rows = await app.browser.execute(() => [...document.querySelectorAll('[data-testid="unsaved-dialog"] .documents-unsaved-name')].map((row) => row.textContent));
  await app.queueDialogAnswers(rows.map((row) => (row === 'SID Music Workshop' ? tunePath : shapesPath)));
  // This click closes the window, so the driver may lose the page before it answers.
  await (await app.browser.$('[data-testid="unsaved-dialog"]').$('button=Save')).click().catch(() => {});
  await waitFor(() => existsSync(tunePath) && existsSync(shapesPath), { message: 'both assets saved' });
  const tune = JSON.parse(readFileSync(tunePath, 'utf8'));
  assert.deepEqual([tune.patterns[0].rows[0][0].note, tune.patterns[0].rows[4][0].note], ['C-4', 'E-4']);
  assert.equal(JSON.parse(readFileSync(shapesPath, 'utf8')).shapes[0].glyph[2][2], 1);
  await app.waitForWindowClosed();
});
