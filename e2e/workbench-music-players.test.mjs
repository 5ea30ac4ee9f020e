// The Music Workshop's dedicated players in the real window, on a CoCo project, as a new user
// would go: a few notes in two lanes, the CoCo player picked in the export dialog with its note,
// and the include written to src/ and opened with its music header.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { openProjectFolder, openToolsEntry, writeProject } from './workshop-steps.mjs';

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
  const type = async (label, text) => {
    const field = await app.browser.$(`${workshop} input[aria-label="${label}"]`);
    await field.setValue(text);
    await app.browser.keys('Tab');
  };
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
  await openProjectFolder(app, writeProject(app.dirs.root, 'Prosystem', 'atari7800'));
  const project = join(app.dirs.root, 'Prosystem');
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  for (const [label, note] of [
    ['Note row 0 lane 0', 'C-4'],
    ['Note row 0 lane 2', 'G-4'],
  ]) {
    const field = await app.browser.$(`${workshop} input[aria-label="${label}"]`);
    await field.setValue(note);
    await app.browser.keys('Tab');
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
