// The portable shapes editor in the real window: a project is opened, the Tools menu opens
// the editor, a set is created, drawn, undone and redone, saved and exported, the include
// opens with its header, and an export over hand-written source is refused with the file
// left as it was.
// An imported .64c dump is converted and opens in the charset workshop.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { replaceFieldText } from './workshop-steps.mjs';

let app;
let folder;
const handWritten = 'REM hand-written\nPRINT "KEEP ME"\n';

before(async () => {
  app = await GlimbyApp.start({ label: 'shapes' });
  folder = join(app.dirs.root, 'Shapes Game');
  mkdirSync(join(folder, 'src'), { recursive: true });
  writeFileSync(join(folder, 'src', 'main.cbs'), 'PRINT "HI"\n');
  writeFileSync(join(folder, 'src', 'main.cbi'), handWritten);
  writeFileSync(
    join(folder, 'shapes-game.glimby'),
    `${JSON.stringify(
      {
        format: 'glimby-project',
        version: 1,
        name: 'Shapes Game',
        target: 'c64',
        targets: ['c64'],
        main: 'src/main.cbs',
        assets: { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] },
      },
      null,
      2,
    )}\n`,
  );
  await app.waitForWorkbenchReady();
  await app.queueDialogAnswers([[join(folder, 'shapes-game.glimby')]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => outputIncludes('Shapes Game'), { message: 'the project to open', timeout: 15_000 });
});
after(async () => app?.stop());

function outputText() {
  return app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');
}

async function outputIncludes(text) {
  return (await outputText()).includes(text);
}

async function clickButton(text, scope = 'body') {
  const button = await app.browser.$(scope).$(`button=${text}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

async function openShapesFromTools() {
  await app.browser.$('[data-menu-trigger="tools"]').click();
  await clickButton('Portable Shapes', '.menu-popover');
  await app.browser.$('[data-testid="workshop-shapes"]').waitForDisplayed({ timeout: 15_000 });
}

// Clicks the centre of a cell of the 8 × 8 drawing grid.
async function drawCell(x, y) {
  const grid = await app.browser.$('[data-testid="pixel-grid-Shape pixels"]');
  const size = await grid.getSize();
  const cell = size.width / 8;
  await app.browser
    .action('pointer')
    .move({ origin: grid, x: Math.round(-size.width / 2 + cell * (x + 0.5)), y: Math.round(-size.height / 2 + cell * (y + 0.5)) })
    .down()
    .up()
    .perform();
}

test('a shape set is created, drawn, saved and exported, and its include opens with its header', async () => {
  await openShapesFromTools();
  await clickButton('New Shape Set', '[data-testid="workshop-shapes"]');
  const nameField = await app.browser.$('[role="dialog"][aria-label="New Shape Set"] input');
  await replaceFieldText(app, nameField, 'ships');
  await clickButton('Create Shape Set', '[role="dialog"]');
  const setPath = join(folder, 'shapes', 'ships.shapes.json');
  await waitFor(() => existsSync(setPath), { message: 'the new set on disk' });
  await waitFor(() => outputIncludes('Created new shape set shapes/ships.shapes.json'), { message: 'the create reported' });
  const manifest = JSON.parse(readFileSync(join(folder, 'shapes-game.glimby'), 'utf8'));
  assert.deepEqual(manifest.assets.shapes, ['shapes/ships.shapes.json']);

  await drawCell(0, 0);
  await drawCell(7, 1);
  await waitFor(async () => (await app.browser.$('[data-testid="shapes-activity"]').getText()).includes('2 lit'), { message: 'two lit pixels' });
  // Undo and redo, from the toolbar and from the keyboard, one stroke at a time.
  const litAfter = async (step, lit) => {
    await step();
    await waitFor(async () => (await app.browser.$('[data-testid="shapes-activity"]').getText()).includes(`${lit} lit`), { message: `${lit} lit pixels` });
  };
  await litAfter(() => clickButton('↶ Undo', '[data-testid="workshop-shapes"]'), 1);
  await litAfter(() => app.browser.keys(['Control', 'z']).then(() => app.browser.keys(['Control'])), 0);
  await litAfter(() => clickButton('↷ Redo', '[data-testid="workshop-shapes"]'), 1);
  await litAfter(() => app.browser.keys(['Control', 'Shift', 'z']).then(() => app.browser.keys(['Control', 'Shift'])), 2);
  await app.screenshot(join(app.dirs.root, 'shapes-workshop.png'));
  await clickButton('Save shape set', '[data-testid="workshop-shapes"]');
  await waitFor(() => JSON.parse(readFileSync(setPath, 'utf8')).shapes[0].glyph[1][7] === 1, { message: 'the drawing saved' });
  const saved = JSON.parse(readFileSync(setPath, 'utf8'));
  assert.deepEqual(saved.shapes[0].glyph[0], [1, 0, 0, 0, 0, 0, 0, 0]);

  await clickButton('Export shapes include', '[data-testid="workshop-shapes"]');
  const includeField = await app.browser.$('.asset-dialog input');
  assert.equal(await includeField.getValue(), 'ships.cbi');
  await clickButton('Export .cbi', '.asset-dialog');
  const includePath = join(folder, 'src', 'ships.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the include on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=shapes name=ships target=portable");
  assert.match(include, /CONST SHAPES_SHIPS_SPRITE\[7\] AS U8 = %\n\tX\.\.\.\.\.\.\.\n\t\.\.\.\.\.\.\.X\n/);
  await waitFor(() => outputIncludes('Created portable shapes include src/ships.cbi'), { message: 'the export reported' });

  await clickButton('Back to code', '[data-testid="workshop-shapes"]');
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const text = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('ships.cbi') && text.includes("' @glimby-asset kind=shapes name=ships target=portable");
      }),
    { message: 'the include open in the editor with its header' },
  );
  await app.screenshot(join(app.dirs.root, 'shapes-include.png'));
});

test('an export over hand-written source is refused and the file stays as it was', async () => {
  await openShapesFromTools();
  await clickButton('Export shapes include', '[data-testid="workshop-shapes"]');
  // The dialog renders again when the list of existing includes arrives: type once it has, as a
  // user reading the list would, and export only once the field holds the new name.
  await waitFor(async () => (await app.browser.$('.asset-dialog').getText()).includes('generated include(s) can be replaced'), { message: 'the existing includes listed' });
  const includeField = await app.browser.$('.asset-dialog input');
  // The field holds the proposed name: select it and type over it, as a user does.
  await replaceFieldText(app, includeField, 'main');
  await clickButton('Export .cbi', '.asset-dialog');
  await waitFor(
    () => outputIncludes('src/main.cbi is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.'),
    { message: 'the refusal in the Output log' },
  );
  assert.equal(readFileSync(join(folder, 'src', 'main.cbi'), 'utf8'), handWritten);
  await clickButton('Cancel', '.asset-dialog');
});

test('an imported .64c dump lands converted in charsets/ and opens in the charset workshop', async () => {
  // Load address $3000, then two glyphs: a full block and an empty one.
  const dump = join(app.dirs.root, 'font.64c');
  writeFileSync(dump, Buffer.from([0x00, 0x30, ...Array(8).fill(0xff), ...Array(8).fill(0x00)]));
  await app.queueDialogAnswers([[dump]]);
  await app.browser.$('[data-menu-trigger="file"]').click();
  const item = await app.browser.$('//button[contains(@class, "menu-item")][.//span[@class="menu-item-label" and text()="Import into project…"]]');
  await item.waitForClickable();
  await item.click();
  await waitFor(() => outputIncludes('Imported 1 project file.'), { message: 'the import line' });
  const converted = join(folder, 'charsets', 'font.c64charset.json');
  assert.equal(JSON.parse(readFileSync(converted, 'utf8')).format, 'glimbystudio-c64-charset');
  assert.ok(!existsSync(join(folder, 'charsets', 'font.64c')), 'the dump itself is not copied');
  const manifest = JSON.parse(readFileSync(join(folder, 'shapes-game.glimby'), 'utf8'));
  assert.deepEqual(manifest.assets.charsets, ['charsets/font.c64charset.json']);
  const workshop = await app.browser.$('[data-testid="workshop-charset"]');
  await workshop.waitForDisplayed({ timeout: 15_000 });
  await waitFor(async () => (await workshop.$('.workshop-file').getText()) === 'font.c64charset.json', { message: 'the converted file in the heading' });
  await app.screenshot(join(app.dirs.root, 'imported-charset.png'));
});
