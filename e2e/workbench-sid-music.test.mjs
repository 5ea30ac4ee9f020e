// The SID Music Workshop in the real window: on a C64 project a tune is created, notes are
// typed, the song plays, the tune is saved and its player include exported and opened with
// its header; a .sid file dropped on the workshop is converted, and its exact player is
// exported twice, the second time over the first without a refusal; a GoatTracker song comes
// in at its own tempo; a tune with nothing to play is refused at export.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { answerQuestion, pressKeysSlowly, reopenFromTree, replaceFieldText, typeGridText } from './workshop-steps.mjs';

let app;
let folder;

before(async () => {
  app = await GlimbyApp.start({ label: 'sid-music' });
  folder = join(app.dirs.root, 'Tune Game');
  mkdirSync(join(folder, 'src'), { recursive: true });
  writeFileSync(join(folder, 'src', 'main.cbs'), 'PRINT "HI"\n');
  writeFileSync(
    join(folder, 'tune-game.glimby'),
    `${JSON.stringify(
      {
        format: 'glimby-project',
        version: 1,
        name: 'Tune Game',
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
  await app.queueDialogAnswers([[join(folder, 'tune-game.glimby')]]);
  await app.browser.keys(['Control', 'o']);
  await app.browser.keys(['Control']);
  await waitFor(() => outputIncludes('Tune Game'), { message: 'the project to open', timeout: 15_000 });
});
after(async () => app?.stop());

const WORKSHOP = '[data-testid="workshop-sidMusic"]';

function outputText() {
  return app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');
}

async function outputIncludes(text) {
  return (await outputText()).includes(text);
}

function statusText() {
  return app.browser.execute(() => document.querySelector('[data-testid="sid-status"]')?.textContent ?? '');
}

function transportText() {
  return app.browser.execute(() => document.querySelector('[data-testid="sid-transport-status"]')?.textContent ?? '');
}

async function clickButton(text, scope = 'body') {
  const button = await app.browser.$(scope).$(`button=${text}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

async function openWorkshopFromTools() {
  await app.browser.$('[data-menu-trigger="tools"]').click();
  await clickButton('SID Music Workshop', '.menu-popover');
  await app.browser.$(WORKSHOP).waitForDisplayed({ timeout: 15_000 });
}

async function typeNote(row, text) {
  await typeGridText(app, await app.browser.$(`${WORKSHOP} input[aria-label="Row ${row} voice 1 note"]`), text);
}

function includeOpenWithHeader(name, header) {
  return app.browser.execute(
    (name, header) => {
      const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
      const text = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
      return active.includes(name) && text.includes(header);
    },
    name,
    header,
  );
}

/**
 * A PSID whose player at $1000 plays a C major scale on voice 1 over and over: a note every
 * 6 frames, its gate on for 4 of them. Init at $1000, play at $101B, the frequency table at
 * $1100 (low bytes) and $1108 (high bytes).
 */
function scalePsid() {
  const code = [
    0xa9, 0x00, 0x85, 0xf0, 0x85, 0xf1, 0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0xa9, 0x09, 0x8d, 0x05, 0xd4,
    0xa9, 0xa0, 0x8d, 0x06, 0xd4, 0xa9, 0x08, 0x8d, 0x03, 0xd4, 0x60,
    0xa6, 0xf1, 0xa5, 0xf0, 0xd0, 0x14, 0xbd, 0x00, 0x11, 0x8d, 0x00, 0xd4, 0xbd, 0x08, 0x11, 0x8d,
    0x01, 0xd4, 0xa9, 0x41, 0x8d, 0x04, 0xd4, 0x4c, 0x3e, 0x10, 0xc9, 0x04, 0xd0, 0x05, 0xa9, 0x40,
    0x8d, 0x04, 0xd4, 0xe6, 0xf0, 0xa5, 0xf0, 0xc9, 0x06, 0xd0, 0x0a, 0xa9, 0x00, 0x85, 0xf0, 0xe8,
    0x8a, 0x29, 0x07, 0x85, 0xf1, 0x60,
  ];
  const image = new Array(0x110).fill(0);
  image.splice(0, code.length, ...code);
  [60, 62, 64, 65, 67, 69, 71, 72].forEach((midi, i) => {
    const frequency = Math.round((440 * 2 ** ((midi - 69) / 12) * 16777216) / 985248);
    image[0x100 + i] = frequency & 0xff;
    image[0x108 + i] = frequency >> 8;
  });
  const header = Buffer.alloc(124);
  header.write('PSID', 0, 'latin1');
  header.writeUInt16BE(2, 4);
  header.writeUInt16BE(124, 6);
  header.writeUInt16BE(0x1000, 8);
  header.writeUInt16BE(0x1000, 10);
  header.writeUInt16BE(0x101b, 12);
  header.writeUInt16BE(1, 14);
  header.writeUInt16BE(1, 16);
  header.write('Scale', 22, 'latin1');
  header.write('Tester', 54, 'latin1');
  header.write('2026', 86, 'latin1');
  header.writeUInt16BE(0x14, 118);
  return Buffer.concat([header, Buffer.from(image)]);
}

test('a tune is typed, played, saved and exported, and its include opens with its header', async () => {
  await openWorkshopFromTools();
  await clickButton('New tune', WORKSHOP);
  const nameField = await app.browser.$('[role="dialog"][aria-label="New SID tune"] input');
  await replaceFieldText(app, nameField, 'intro');
  await clickButton('Create tune', '[role="dialog"]');
  const tunePath = join(folder, 'music', 'intro.c64music.json');
  await waitFor(() => existsSync(tunePath), { message: 'the new tune on disk' });
  await waitFor(() => outputIncludes('Created new SID tune music/intro.c64music.json'), { message: 'the create reported' });
  assert.deepEqual(JSON.parse(readFileSync(join(folder, 'tune-game.glimby'), 'utf8')).assets.music, ['music/intro.c64music.json']);

  await typeNote('00', 'c4');
  await typeNote('04', 'E-4');
  await typeNote('08', 'h4');
  await app.browser.$(`${WORKSHOP} input[aria-label="Row 00 voice 1 effect"]`).click();
  await waitFor(async () => (await app.browser.$(`${WORKSHOP} input[aria-label="Row 00 voice 1 note"]`).getValue()) === 'C-4', { message: 'the typed note stored as C-4' });
  // "h4" is not a note: the field shows its old, empty value again.
  assert.equal(await app.browser.$(`${WORKSHOP} input[aria-label="Row 08 voice 1 note"]`).getValue(), '');

  await clickButton('▶ Play song', WORKSHOP);
  await waitFor(async () => /^Pattern 00 · row [0-9A-F]{2}$/.test(await transportText()), { message: 'the song to play', timeout: 20_000 });
  await app.screenshot(join(app.dirs.root, 'sid-workshop-playing.png'));
  await clickButton('■ Stop', WORKSHOP);
  await waitFor(async () => (await transportText()) === 'MOS 6581 preview · PAL tuning', { message: 'the preview to stop' });

  await clickButton('Save tune', WORKSHOP);
  await waitFor(() => outputIncludes('Saved SID tune music/intro.c64music.json'), { message: 'the save reported' });
  const saved = JSON.parse(readFileSync(tunePath, 'utf8'));
  assert.deepEqual(
    saved.patterns[0].rows.slice(0, 5).map((row) => row[0].note),
    ['C-4', null, null, null, 'E-4'],
  );

  await clickButton('Export .cbi include', WORKSHOP);
  const includeField = await app.browser.$('[role="dialog"][aria-label="Create player include"] input[aria-label="Include file name"]');
  assert.equal(await includeField.getValue(), 'intro.cbi');
  await waitFor(async () => (await app.browser.$('[data-testid="sid-existing-includes"]').getText()) === 'No .cbi in src/ carries a GlimbyStudio music marker yet.', {
    message: 'the existing includes listed',
  });
  await clickButton('Create .cbi', '[role="dialog"]');
  const includePath = join(folder, 'src', 'intro.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the include on disk' });
  const header = '\' @glimby-asset kind=music name="New SID Tune" target=c64';
  assert.equal(readFileSync(includePath, 'utf8').split('\n')[0], header);
  await waitFor(() => outputIncludes('Created intro.cbi in the project src folder'), { message: 'the export reported' });

  await clickButton('Back to code', WORKSHOP);
  await waitFor(() => includeOpenWithHeader('intro.cbi', header), { message: 'the include open in the editor with its header' });
});

test('a dropped .sid file is converted, and its exact player exports twice', async () => {
  const sidPath = join(app.dirs.root, 'scale.sid');
  writeFileSync(sidPath, scalePsid());
  await openWorkshopFromTools();
  const place = await app.browser.execute((selector) => {
    const rect = document.querySelector(`${selector} .tracker-grid`).getBoundingClientRect();
    return { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + 40) };
  }, WORKSHOP);
  await app.injectDrag('enter', [sidPath], place.x, place.y);
  await waitFor(
    () => app.browser.execute(() => document.querySelector('[data-testid="drop-overlay"]')?.textContent ?? '').then((text) => text.includes('Drop to import a tune')),
    { message: 'the tune drop overlay' },
  );
  await app.injectDrag('drop', [sidPath], place.x, place.y);
  const converted = await waitFor(
    async () => {
      const text = await statusText();
      return text.startsWith('Converted scale.sid') && text;
    },
    { message: 'the conversion', timeout: 20_000 },
  );
  assert.equal(
    converted,
    "Converted scale.sid into a new tune: 1 pattern · 1 instrument from 2.9s of the tune's own player. Save will ask for a file name · The tune loops every 2.9 seconds; the import contains one loop.",
  );
  assert.equal(await app.browser.$(`${WORKSHOP} input[aria-label="Row 01 voice 1 note"]`).getValue(), 'D-4');

  const exactPath = join(folder, 'src', 'scale-exact.cbi');
  for (const round of [1, 2]) {
    await clickButton('Export .cbi include', WORKSHOP);
    const includeField = await app.browser.$('[role="dialog"][aria-label="Create player include"] input[aria-label="Include file name"]');
    assert.equal(await includeField.getValue(), 'scale.cbi');
    await clickButton('Export the exact player', '[role="dialog"]');
    await waitFor(async () => (await outputText()).split('Created scale-exact.cbi in the project src folder').length - 1 === round, {
      message: `exact export ${round}`,
    });
    // Asked in the page: a handle taken while the dialog goes can be stale before it is used.
    await waitFor(() => app.browser.execute(() => !document.querySelector('[role="dialog"][aria-label="Create player include"]')), { message: 'the export dialog to close' });
  }
  assert.doesNotMatch(await outputText(), /not generated output/);
  const exact = readFileSync(exactPath, 'utf8').split('\n');
  assert.equal(exact[0], "' @glimby-asset kind=music name=Scale target=c64");
  assert.equal(exact[1], "' Generated by GlimbyStudio SID Music Workshop - exact register player");
  assert.equal(exact[2], "' Scale: 144 frames (2.9s at 50 a second),");
  await app.screenshot(join(app.dirs.root, 'sid-workshop-imported.png'));
});

test('a file handed to the import picker is read like a drop: an unreadable one shows its error and changes nothing', async () => {
  const junkPath = join(app.dirs.root, 'junk.sid');
  writeFileSync(junkPath, 'not a tune at all');
  const firstNote = () => app.browser.$(`${WORKSHOP} input[aria-label="Row 01 voice 1 note"]`).getValue();
  const noteBefore = await firstNote();
  // The Import menu's items open the desktop's file chooser on this picker; the test hands
  // the picker its file directly, as the chooser would.
  await app.browser.$('[data-testid="sid-file-picker"]').addValue(junkPath);
  // The imported tune is unsaved: the workshop asks before replacing it.
  assert.match(await answerQuestion(app, "Don't Save"), /SID Music Workshop has unsaved changes\. Save them first\?/);
  const banner = await waitFor(
    () => app.browser.execute((selector) => document.querySelector(`${selector} .sid-banner[role="alert"]`)?.textContent ?? '', WORKSHOP).then((text) => text.startsWith('Could not read junk.sid: ') && text),
    { message: 'the import error banner' },
  );
  assert.match(banner, /^Could not read junk\.sid: .+/);
  assert.equal(await firstNote(), noteBefore);
});

test('a GoatTracker song comes in at its own tempo, with what the tune cannot hold named', async () => {
  // dojo.sng, one of GoatTracker's example songs: tempo 12 from its first row, 8 later on.
  const songPath = join(app.dirs.root, 'dojo.sng');
  writeFileSync(songPath, readFileSync(new URL('../../shared/fixtures/goattracker-sid/dojo.sng', import.meta.url)));
  await app.browser.$('[data-testid="sid-file-picker"]').addValue(songPath);
  // The tune on screen is the unsaved .sid import: the workshop asks before replacing it.
  await answerQuestion(app, "Don't Save");
  const converted = await waitFor(
    async () => {
      const text = await statusText();
      return text.startsWith('Converted dojo.sng') && text;
    },
    { message: 'the GoatTracker conversion', timeout: 20_000 },
  );
  assert.match(converted, /The song changes its GoatTracker tempo as it plays \(to [0-9, ]+ frames a row\); the Workshop holds one tempo, so the import keeps the starting tempo of 12 frames a row \(240 ms at 50 Hz\) throughout\./);
  assert.equal(await app.browser.$(`${WORKSHOP} input[aria-label="Speed"]`).getValue(), '12');
  await app.screenshot(join(app.dirs.root, 'sid-workshop-goattracker.png'));
});

test('the same song packed to .sid comes in on the one row length that holds both of its tempos, and says so', async () => {
  // dojo.sid, GoatTracker's packing of dojo.sng: 12 frames a row at first, 8 later on.
  const sidPath = join(app.dirs.root, 'dojo.sid');
  writeFileSync(sidPath, readFileSync(new URL('../../shared/fixtures/goattracker-sid/dojo.sid', import.meta.url)));
  await app.browser.$('[data-testid="sid-file-picker"]').addValue(sidPath);
  // The GoatTracker song on screen is unsaved: the workshop asks before replacing it.
  await answerQuestion(app, "Don't Save");
  const converted = await waitFor(
    async () => {
      const text = await statusText();
      return text.includes('dojo.sid') && text.includes('row length') && text;
    },
    { message: 'the .sid import', timeout: 30_000 },
  );
  assert.match(converted, /The tune changes its row length as it plays \([0-9.]+s and [0-9.]+s in\); the Workshop plays every row for the same time, so the import uses 8 frames a row throughout and puts each note on the row nearest its time, up to 4 frames from where it played\./);
  assert.equal(await app.browser.$(`${WORKSHOP} input[aria-label="Speed"]`).getValue(), '8');
  await app.screenshot(join(app.dirs.root, 'sid-workshop-row-length.png'));
});

test('a tune whose order plays no enabled pattern is refused at export with the reason, and nothing is written', async () => {
  // Pattern 1 is the only one enabled, but the order plays pattern 0 alone.
  const tunePath = join(app.dirs.root, 'silent.c64music.json');
  const rows = Array.from({ length: 4 }, () => [{ note: 'C-4', instrument: 0, effect: '' }, { note: null, instrument: 0, effect: '' }, { note: null, instrument: 0, effect: '' }]);
  writeFileSync(
    tunePath,
    JSON.stringify({
      format: 'glimbystudio-sid-music',
      version: 1,
      name: 'Silent',
      patterns: [{ id: 0, name: 'Pattern 00', rows }, { id: 1, name: 'Pattern 01', rows }],
      order: [0],
      patternEnabled: [1],
    }),
  );
  await app.browser.$('[data-testid="sid-file-picker"]').addValue(tunePath);
  await answerQuestion(app, "Don't Save");
  await waitFor(async () => (await statusText()).includes('silent.c64music.json'), { message: 'the tune to load' });

  await clickButton('Export .cbi include', WORKSHOP);
  const includeField = await app.browser.$('[role="dialog"][aria-label="Create player include"] input[aria-label="Include file name"]');
  await includeField.waitForDisplayed();
  await waitFor(async () => (await app.browser.$('[data-testid="sid-existing-includes"]').getText()).length > 0, { message: 'the existing includes listed' });
  const name = await includeField.getValue();
  await clickButton('Create .cbi', '[role="dialog"]');
  const alert = await app.browser.$('[role="dialog"] .asset-dialog-error[role="alert"]');
  await alert.waitForDisplayed();
  assert.equal(await alert.getText(), 'Add an enabled pattern with rows before exporting.');
  assert.equal(existsSync(join(folder, 'src', name)), false, `${name} is not written`);
  await clickButton('Cancel', '[role="dialog"]');
});

test('a tune too long to preview whole asks first in the workbench dialog, and Cancel renders nothing', async () => {
  // Twenty plays of a 64-row pattern at speed 6: 154 s, more than the 64 MB of buffers allowed.
  const tunePath = join(app.dirs.root, 'long.c64music.json');
  const rows = Array.from({ length: 64 }, (_, row) => [{ note: row % 8 === 0 ? 'C-4' : null, instrument: 1, effect: '' }, { note: null, instrument: 1, effect: '' }, { note: null, instrument: 1, effect: '' }]);
  writeFileSync(
    tunePath,
    JSON.stringify({ format: 'glimbystudio-sid-music', version: 1, name: 'Long', speed: 6, patterns: [{ id: 0, name: 'Pattern 00', rows }], order: Array(20).fill(0), patternEnabled: [0] }),
  );
  await app.browser.$('[data-testid="sid-file-picker"]').addValue(tunePath);
  // The tune before was opened from outside, so it is a new unsaved tune: the import asks first.
  await answerQuestion(app, "Don't Save");
  await waitFor(async () => (await statusText()).includes('long.c64music.json'), { message: 'the long tune to load' });

  await clickButton('▶ Play song', WORKSHOP);
  const asked = await answerQuestion(app, 'Cancel');
  assert.match(asked, /^This preview is long/);
  assert.match(asked, /CancelPlay$/);
  assert.match(asked, /This song is 2\.6 minutes long - about \d+ MB of preview buffers\. It can play the first 2 minutes\./);
  assert.doesNotMatch(await statusText(), /Rendering/);
  assert.equal(await app.browser.execute(() => document.querySelector('audio') === null || document.querySelector('audio').paused), true);
});

test('a melody played on the keyboard into a new tune, its last note undone, is saved and reopened as played', async () => {
  await openWorkshopFromTools();
  await clickButton('New tune', WORKSHOP);
  await replaceFieldText(app, await app.browser.$('[role="dialog"][aria-label="New SID tune"] input'), 'melody');
  await clickButton('Create tune', '[role="dialog"]');
  // The long tune before was opened from outside, a new unsaved tune: the workshop asks first.
  await answerQuestion(app, "Don't Save");
  const tunePath = join(folder, 'music', 'melody.c64music.json');
  await waitFor(() => existsSync(tunePath), { message: 'the new tune on disk' });

  const cell = (row) => app.browser.$(`${WORKSHOP} input[aria-label="Row ${row} voice 1 note"]`);
  await (await cell('00')).click();
  // Numpad * lifts the octave to 5; Z X C V: C-5 D-5 E-5 F-5, one row apart.
  await pressKeysSlowly(app, ['\uE024', 'z', 'x', 'c', 'v']);
  await waitFor(async () => (await (await cell('03')).getValue()) === 'F-5', { message: 'the fourth note entered' });
  assert.equal(await app.browser.$(`${WORKSHOP} input[aria-label="Octave"]`).getValue(), '5');
  await clickButton('↶ Undo', WORKSHOP);
  await waitFor(async () => (await (await cell('03')).getValue()) === '', { message: 'the last note undone' });
  await app.screenshot(join(app.dirs.root, 'sid-keyboard-melody.png'));

  await clickButton('Save tune', WORKSHOP);
  await waitFor(() => JSON.parse(readFileSync(tunePath, 'utf8')).patterns[0].rows[0][0].note === 'C-5', { message: 'the melody saved' });
  const saved = JSON.parse(readFileSync(tunePath, 'utf8')).patterns[0].rows;
  assert.deepEqual(saved.slice(0, 4).map((row) => row[0].note), ['C-5', 'D-5', 'E-5', null]);
  // Undo reaches past the save: the second note goes too.
  await (await cell('01')).click();
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(async () => (await (await cell('02')).getValue()) === '', { message: 'undo after the save' });
  await app.browser.keys(['Control', 'y']);
  await app.browser.keys(['Control']);
  await waitFor(async () => (await (await cell('02')).getValue()) === 'E-5', { message: 'redo after the save' });
  // F7 plays the pattern from the cursor's row: the transport never shows row 00.
  await (await cell('02')).click();
  await app.browser.keys(['F7']);
  const playing = await waitFor(async () => {
    const text = await transportText();
    return /^Pattern 00 · row [0-9A-F]{2}$/.test(text) && text;
  }, { message: 'the pattern playing from the cursor', timeout: 20_000 });
  assert.notEqual(playing, 'Pattern 00 · row 00');
  assert.notEqual(playing, 'Pattern 00 · row 01');
  await clickButton('■ Stop', WORKSHOP);

  await clickButton('Back to code', WORKSHOP);
  await app.browser.$(WORKSHOP).waitForDisplayed({ reverse: true, timeout: 10_000 });
  await reopenFromTree(app, 'MUSIC', 'melody.c64music.json');
  await app.browser.$(WORKSHOP).waitForDisplayed({ timeout: 10_000 });
  await waitFor(async () => (await (await cell('02')).getValue()) === 'E-5', { message: 'the melody reopened' });
  const shown = [];
  for (const row of ['00', '01', '02', '03']) shown.push(await (await cell(row)).getValue());
  assert.deepEqual(shown, ['C-5', 'D-5', 'E-5', '']);
});
