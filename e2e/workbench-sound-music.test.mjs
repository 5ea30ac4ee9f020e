// The Sound Editor and the Music Workshop in the real window, on an NES project, as a new
// user would go: a starter sound is applied and heard to its end, saved and exported as an
// SFX player that opens with its header; then a song gets notes in two lanes, is played,
// saved, opened again from the project tree unchanged, and exported as a portable player;
// Open music refuses a song over its pattern limit and one nested too deep, keeping the open song.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { openProjectFolder, openToolsEntry, pressKeysSlowly, reopenFromTree, replaceFieldText, typeGridText, writeProject } from './workshop-steps.mjs';

let app;
let folder;

before(async () => {
  app = await GlimbyApp.start({ label: 'sound-music' });
  const manifest = writeProject(app.dirs.root, 'Zapper', 'nes');
  folder = join(app.dirs.root, 'Zapper');
  await app.waitForWorkbenchReady();
  await openProjectFolder(app, manifest);
});
after(async () => app?.stop());

const outputText = () => app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');
const outputIncludes = async (text) => (await outputText()).includes(text);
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

test('a starter sound plays to its end, is saved and exported as an SFX player that opens with its header', async () => {
  await openToolsEntry(app, 'Sound Editor');
  const editor = '[data-testid="workshop-sound"]';
  await app.browser.$(editor).waitForDisplayed({ timeout: 15_000 });
  await clickButton('Player shot', editor);
  await waitFor(async () => (await textOf('sound-preview-status')) === 'Playing APU preview', { message: 'the preview to start' });
  assert.match(await textOf('sound-sequence'), /APU\.SOUND 0, 372, 1, 10/);
  // The step's drawings follow the applied starter: its sweep is named and both lines are drawn,
  // both over the 110 ms step's own length.
  assert.match(await textOf('step-drawings'), /Amplitude.*Pitch 300 → 1100 Hz/s);
  const drawn = await app.browser.execute(() => [...document.querySelectorAll('[data-testid="step-drawings"] polyline')].map((line) => line.getAttribute('points').split(' ').length));
  assert.deepEqual(drawn, [111, 111]);
  assert.match(await textOf('step-drawings'), /110 ms/);
  // 110 ms and 1.2 s of tail: the preview ends by itself and the editor says so.
  await waitFor(async () => (await textOf('sound-preview-status')) === 'Select a step, shape it, then audition the full effect', { message: 'the preview to end', timeout: 10_000 });
  await app.screenshot(join(app.dirs.root, 'sound-editor.png'));

  const soundPath = join(folder, 'sound', 'shot.nessound.json');
  await app.queueDialogAnswers([soundPath]);
  await clickButton('Save sound', editor);
  await waitFor(() => existsSync(soundPath), { message: 'the sound on disk' });
  const saved = JSON.parse(readFileSync(soundPath, 'utf8'));
  assert.equal(saved.format, 'glimbystudio-sound');
  assert.equal(saved.preset, 'Player shot');
  assert.equal(saved.apiTarget, 'nes');
  assert.deepEqual(saved.steps, [{ durationMs: 110, channel: 'pulse1', startHz: 300, endHz: 1100, volume: 0.68, duty: 0.25, noiseMode: 'white' }]);
  await waitFor(() => outputIncludes('Saved sound asset sound/shot.nessound.json'), { message: 'the save reported' });
  assert.deepEqual(JSON.parse(readFileSync(join(folder, 'Zapper.glimby'), 'utf8')).assets.sounds, ['sound/shot.nessound.json']);

  // Another starter is one edit: Undo takes the saved sound back, Redo the new starter.
  const sequence = await textOf('sound-sequence');
  await clickButton('Alien explosion', editor);
  await waitFor(async () => (await textOf('sound-sequence')) !== sequence, { message: 'the other starter applied' });
  await clickButton('↶ Undo', editor);
  await waitFor(async () => (await textOf('sound-sequence')) === sequence, { message: 'the starter undone' });
  await clickButton('↷ Redo', editor);
  await waitFor(async () => (await textOf('sound-sequence')) !== sequence, { message: 'the starter redone' });
  await clickButton('↶ Undo', editor);
  await waitFor(async () => (await textOf('sound-sequence')) === sequence, { message: 'undone again' });

  await clickButton('Export SFX player', editor);
  await app.browser.$('.asset-dialog input[type="checkbox"]').waitForExist({ timeout: 10_000 });
  await clickButton('Export .cbi', '.asset-dialog');
  const includePath = join(folder, 'src', 'sfx_player.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the include on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=sfx name=\"New SFX\" target=nes");
  assert.match(include, /PROC SFX_PLAY_NEW_SFX\n/);
  await waitFor(() => activeDocumentShows('sfx_player.cbi', "' @glimby-asset kind=sfx"), { message: 'the include open with its header' });
});

test('Open sound reads a sound file handed to its picker, and refuses a broken one with the reason', async () => {
  await openToolsEntry(app, 'Sound Editor');
  const editor = '[data-testid="workshop-sound"]';
  await app.browser.$(editor).waitForDisplayed({ timeout: 15_000 });
  const saved = JSON.parse(readFileSync(join(folder, 'sound', 'shot.nessound.json'), 'utf8'));
  const zapPath = join(app.dirs.root, 'zap.nessound.json');
  writeFileSync(zapPath, JSON.stringify({ ...saved, steps: [{ ...saved.steps[0], durationMs: 200, startHz: 800, endHz: 200 }] }));
  const brokenPath = join(app.dirs.root, 'broken.json');
  writeFileSync(brokenPath, '{ "format": "glimbystudio-sound", "steps": ');
  // "Open sound" opens the desktop's file chooser on this picker; the test hands the picker
  // its file directly, as the chooser would.
  const picker = app.browser.$('[data-testid="sound-open-input"]');
  await picker.addValue(zapPath);
  await waitFor(async () => (await textOf('sound-status')) === 'Loaded zap.nessound.json', { message: 'the sound loaded' });
  assert.match(await textOf('sound-sequence'), /Step 1 · 200 ms\nAPU\.SOUND 0, 139,/);

  await picker.addValue(brokenPath);
  const refused = await waitFor(async () => {
    const text = await textOf('sound-status');
    return text.startsWith('Could not load sound: ') && text;
  }, { message: 'the broken file refused' });
  assert.ok(refused.length > 'Could not load sound: '.length);
  assert.match(await textOf('sound-sequence'), /Step 1 · 200 ms\nAPU\.SOUND 0, 139,/);
});

test('a song written in two lanes plays, saves, reopens unchanged and exports a portable player', async () => {
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  const type = async (label, text) => typeGridText(app, await app.browser.$(`${workshop} input[aria-label="${label}"]`), text);
  await type('Note row 0 lane 0', 'c-4');
  await type('Note row 4 lane 0', 'E-4');
  await type('Note row 0 lane 1', 'C-3');
  await type('Note row 8 lane 1', 'G-2');
  await waitFor(async () => (await textOf('music-generated')).includes('CONST MUSIC_EVENT_COUNT AS U16 = 4'), { message: 'four notes in the generated view' });

  await clickButton('Play song', workshop);
  await waitFor(async () => (await textOf('music-progress')) === 'Playing the song', { message: 'the song to play' });
  await app.screenshot(join(app.dirs.root, 'music-workshop.png'));
  await clickButton('Stop', workshop);

  const songPath = join(folder, 'music', 'theme.glimbymusic.json');
  await app.queueDialogAnswers([songPath]);
  await clickButton('Save song', workshop);
  await waitFor(() => existsSync(songPath), { message: 'the song on disk' });
  const savedText = readFileSync(songPath, 'utf8');
  const song = JSON.parse(savedText);
  assert.deepEqual(
    [song.patterns[0].rows[0][0].note, song.patterns[0].rows[4][0].note, song.patterns[0].rows[0][1].note, song.patterns[0].rows[8][1].note],
    ['C-4', 'E-4', 'C-3', 'G-2'],
  );

  // Back to code asks nothing (the song is saved); the tree opens it again as it was.
  await clickButton('Back to code', workshop);
  await app.browser.$(workshop).waitForDisplayed({ reverse: true, timeout: 10_000 });
  const musicFolder = await app.browser.$('//*[@data-testid="project-tree"]//button[contains(@class,"tree-folder")][contains(., "MUSIC")]');
  await musicFolder.waitForDisplayed({ timeout: 10_000 });
  if ((await musicFolder.getAttribute('aria-expanded')) !== 'true') await musicFolder.click();
  const row = await app.browser.$('//*[@data-testid="project-tree"]//*[@role="treeitem"][contains(., "theme.glimbymusic.json")]');
  await row.waitForDisplayed({ timeout: 10_000 });
  await row.doubleClick();
  await app.browser.$(workshop).waitForDisplayed({ timeout: 10_000 });
  await waitFor(() => outputIncludes('Opened music/theme.glimbymusic.json in the Music Workshop.'), { message: 'the song reopened' });
  assert.equal(await app.browser.$(`${workshop} input[aria-label="Note row 8 lane 1"]`).getValue(), 'G-2');
  await app.queueDialogAnswers([]);
  await clickButton('Save song', workshop);
  await waitFor(() => outputIncludes('Saved song music/theme.glimbymusic.json'), { message: 'the second save' });
  assert.equal(readFileSync(songPath, 'utf8'), savedText);

  await clickButton('Export player include', workshop);
  const nameField = await app.browser.$('.asset-dialog input');
  assert.equal(await nameField.getValue(), 'new-song-player.cbi');
  await clickButton('Export .cbi', '.asset-dialog');
  const includePath = join(folder, 'src', 'new-song-player.cbi');
  await waitFor(() => existsSync(includePath), { message: 'the player on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=music name=\"New Song\" target=nes");
  assert.match(include, /CONST MUSIC_EVENT_COUNT AS U16 = 4\n/);
  assert.match(include, /CONST MUSIC_EVENT_NOTES\(3\) AS U8 =\n {4}NOTE_C4, NOTE_C3, NOTE_E4, NOTE_G2\n/);
  await waitFor(() => activeDocumentShows('new-song-player.cbi', 'MUSIC_INIT'), { message: 'the player open in the editor' });
});

test('a melody played on the keyboard into the Music Workshop, its last note undone, is saved and reopened as played', async () => {
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  await clickButton('New song', workshop);
  await replaceFieldText(app, await app.browser.$('[role="dialog"][aria-label="New song"] input'), 'melody.glimbymusic.json');
  await clickButton('Create song', '[role="dialog"]');
  const songPath = join(folder, 'music', 'melody.glimbymusic.json');
  await waitFor(() => existsSync(songPath), { message: 'the new song on disk' });

  const cell = (row) => app.browser.$(`${workshop} input[aria-label="Note row ${row} lane 0"]`);
  await (await cell(0)).click();
  // Z C B Q: C-4, E-4, G-4 and the upper row's C-5, each moving the cursor one row down.
  await pressKeysSlowly(app, ['z', 'c', 'b', 'q']);
  await waitFor(async () => (await (await cell(3)).getValue()) === 'C-5', { message: 'the fourth note entered' });
  await app.browser.keys(['Control', 'z']);
  await app.browser.keys(['Control']);
  await waitFor(async () => (await (await cell(3)).getValue()) === '', { message: 'the last note undone' });
  await app.screenshot(join(app.dirs.root, 'music-keyboard-melody.png'));
  // While the song plays, the grid marks the row that sounds.
  await clickButton('Play song', workshop);
  await waitFor(() => app.browser.execute((scope) => document.querySelector(`${scope} .tracker-row.is-playing`) !== null, workshop), {
    message: 'the playing row marked',
    timeout: 20_000,
  });
  await clickButton('Stop', workshop);

  await clickButton('Save song', workshop);
  await waitFor(() => JSON.parse(readFileSync(songPath, 'utf8')).patterns[0].rows[0][0].note === 'C-4', { message: 'the melody saved' });
  const saved = JSON.parse(readFileSync(songPath, 'utf8')).patterns[0].rows;
  assert.deepEqual(saved.slice(0, 4).map((row) => row[0].note), ['C-4', 'E-4', 'G-4', null]);

  await clickButton('Back to code', workshop);
  await app.browser.$(workshop).waitForDisplayed({ reverse: true, timeout: 10_000 });
  await reopenFromTree(app, 'MUSIC', 'melody.glimbymusic.json');
  await app.browser.$(workshop).waitForDisplayed({ timeout: 10_000 });
  await waitFor(async () => (await (await cell(2)).getValue()) === 'G-4', { message: 'the melody reopened' });
  const shown = [];
  for (const row of [0, 1, 2, 3]) shown.push(await (await cell(row)).getValue());
  assert.deepEqual(shown, ['C-4', 'E-4', 'G-4', '']);
});

test('Open music refuses a song of 40,000 patterns and one nested 200,000 deep, each with one sentence, and keeps the open song', async () => {
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });
  const picker = app.browser.$('[data-testid="music-open-input"]');
  await picker.addValue(join(folder, 'music', 'theme.glimbymusic.json'));
  await waitFor(async () => (await textOf('music-status')) === 'Opened theme.glimbymusic.json', { message: 'the saved song opened' });

  const header = { format: 'glimbystudio-music', version: 1, name: 'Hostile' };
  const hugePath = join(app.dirs.root, 'huge.glimbymusic.json');
  writeFileSync(hugePath, JSON.stringify({ ...header, patterns: Array.from({ length: 40_000 }, () => ({})) }));
  const deepPath = join(app.dirs.root, 'deep.glimbymusic.json');
  writeFileSync(deepPath, JSON.stringify(header).replace(/}$/, `,"patterns":${'['.repeat(200_000)}${']'.repeat(200_000)}}`));

  await picker.addValue(hugePath);
  await waitFor(async () => (await textOf('music-status')) === 'Could not open huge.glimbymusic.json: A Music Workshop song holds at most 256 patterns; this file has 40000.', {
    message: 'the 40,000-pattern song refused with its count',
  });
  await picker.addValue(deepPath);
  await waitFor(
    async () => (await textOf('music-status')) === 'Could not open deep.glimbymusic.json: This Music Workshop project file nests its values deeper than the 6 levels its format has.',
    { message: 'the deep song refused by its nesting' },
  );
  await app.screenshot(join(app.dirs.root, 'music-refused.png'));
  // The song on screen is still the saved one: its notes are where they were.
  assert.equal(await app.browser.$(`${workshop} input[aria-label="Note row 8 lane 1"]`).getValue(), 'G-2');
});
