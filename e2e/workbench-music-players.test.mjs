// The Music Workshop's dedicated players in the real window, on a CoCo project, as a new user
// would go: a few notes in two lanes, the CoCo player picked in the export dialog with its note,
// and the include written to src/ and opened with its music header.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { chooseMenu, openProjectFolder, openToolsEntry, typeGridText, writeProject } from './workshop-steps.mjs';

let app;
let folder;

before(async () => {
  app = await GlimbyApp.start({ label: 'music-players' });
  const manifest = writeProject(app.dirs.root, 'Tandy', 'coco');
  folder = join(app.dirs.root, 'Tandy');
  await app.waitForWorkbenchReady();
  await openProjectFolder(app, manifest);
});
after(async () => app?.stop());

const textOf = (testId) => app.browser.execute((id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? '', testId);

async function clickButton(text, scope = 'body') {
  const button = await app.browser.$(scope).$(`button*=${text}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

async function activeDocumentShows(name, text) {
  return app.browser.execute(
    (name, text) => {
      const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
      const shown = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
      return active.includes(name) && shown.includes(text);
    },
    name,
    text,
  );
}

test('a CoCo song exports the single-voice player, which opens with its music header', async () => {
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  const type = async (label, text) => typeGridText(app, await app.browser.$(`${workshop} input[aria-label="${label}"]`), text);
  await type('Note row 0 lane 0', 'C-4');
  await type('Note row 0 lane 1', 'E-4');
  await type('Note row 4 lane 1', 'G-4');

  // The Generated target view shows the CoCo player once it is chosen there.
  await app.browser.$(`${workshop} select[aria-label="Generated target"]`).selectByAttribute('value', 'coco');
  await waitFor(async () => (await textOf('music-generated')).includes("' what each entry plays, as speed-tick offsets: 0=NOTE_C4 24=NOTE_G4"), {
    message: 'the CoCo player in the generated view',
  });

  await clickButton('Export player include', workshop);
  const player = await app.browser.$('.asset-dialog select[aria-label="Player"]');
  await player.waitForDisplayed({ timeout: 10_000 });
  assert.equal(await player.getValue(), 'portable');
  assert.equal(await textOf('music-player-note'), 'PLAY_NOTE_SHAPE per lane. On a CoCo this blocks and blips.');
  await player.selectByAttribute('value', 'coco');
  await waitFor(async () => (await textOf('music-player-note')) === 'Held notes on one DAC voice, non-blocking. Right for a Color Computer.', {
    message: 'the CoCo note',
  });
  await app.screenshot(join(app.dirs.root, 'music-players-export.png'));
  await clickButton('Export .cbi', '.asset-dialog');

  const includePath = join(folder, 'src', 'new-song-player.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the player on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=music name=\"New Song\" target=coco");
  assert.match(include, /\nCONST MUSIC_ENTRY_COUNT AS U16 = 2\n/);
  assert.match(include, /\nCONST MUSIC_ENTRY_NOTE\(1\) AS U8 =\n {4}NOTE_C4, NOTE_G4\n/);
  assert.ok(include.endsWith('ENDPROC\n'));
  await waitFor(() => activeDocumentShows('new-song-player.cbi', "' @glimby-asset kind=music"), { message: 'the player open with its header' });
});

// The workshop stays open across the project switch; its view must leave the CoCo choice behind.
test('an Atari 7800 project exports the two-voice TIA player by default', async () => {
  // The CoCo song was never saved: the switch asks first, and Save puts it where the user says.
  const manifest = writeProject(app.dirs.root, 'Prosystem', 'atari7800');
  const songPath = join(folder, 'music', 'coco.glimbymusic.json');
  await app.queueDialogAnswers([manifest, songPath]);
  await chooseMenu(app, 'project', 'Open');
  const question = await app.browser.$('[data-testid="unsaved-dialog"]');
  await question.waitForDisplayed({ timeout: 10_000 });
  assert.match(await question.getText(), /Music Workshop/);
  await (await question.$('button=Save')).click();
  await waitFor(() => existsSync(songPath), { message: 'the CoCo song saved' });
  await waitFor(() => app.browser.execute(() => document.body.textContent.includes('Prosystem')), { message: 'project Prosystem open' });
  const project = join(app.dirs.root, 'Prosystem');
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  for (const [label, note] of [
    ['Note row 0 lane 0', 'C-4'],
    ['Note row 0 lane 2', 'G-4'],
  ]) {
    await typeGridText(app, await app.browser.$(`${workshop} input[aria-label="${label}"]`), note);
  }
  await waitFor(async () => (await textOf('music-generated')).includes("' 1 note(s) were dropped where a row asked one voice for two."), {
    message: 'the TIA player in the generated view',
  });

  await app.screenshot(join(app.dirs.root, 'music-players-7800.png'));
  await clickButton('Export player include', workshop);
  const player = await app.browser.$('.asset-dialog select[aria-label="Player"]');
  await player.waitForDisplayed({ timeout: 10_000 });
  assert.equal(await player.getValue(), 'atari7800');
  assert.match(await textOf('music-player-note'), /^Two TIA voices, in tune/);
  await clickButton('Export .cbi', '.asset-dialog');
  const includePath = join(project, 'src', 'new-song-player.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the TIA player on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=music name=\"New Song\" target=atari7800");
  assert.match(include, /\nCONST MUSIC_VOICES AS U8 = 2\n/);
  assert.match(include, /\n' 1 note\(s\) were dropped where a row asked one voice for two\.\n/);
  await waitFor(() => activeDocumentShows('new-song-player.cbi', "' @glimby-asset kind=music"), { message: 'the TIA player open with its header' });
});
