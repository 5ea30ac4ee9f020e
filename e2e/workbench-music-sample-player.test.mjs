// The Music Workshop on an Amiga project, as a new user would go: turn on the Amiga editors,
// design a waveform for an instrument, type a few notes, and export. The Amiga sample player
// opens in the editor with its music header, and the sample bank lands beside it in src/.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { openProjectFolder, openToolsEntry, writeProject, typeGridText } from './workshop-steps.mjs';

let app;
let folder;

before(async () => {
  app = await GlimbyApp.start({ label: 'music-sample-player' });
  const manifest = writeProject(app.dirs.root, 'Harbour', 'amiga');
  folder = join(app.dirs.root, 'Harbour');
  await app.waitForWorkbenchReady();
  await openProjectFolder(app, manifest);
});
after(async () => app?.stop());

const outputText = () => app.browser.execute(() => document.querySelector('[data-testid="output-log"]')?.textContent ?? '');
const textOf = (testId) => app.browser.execute((id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? '', testId);

async function clickButton(text, scope = 'body') {
  const button = await app.browser.$(scope).$(`button*=${text}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

async function turnOnAmigaEditors() {
  await app.browser.keys(['Control', ',']);
  const dialog = '[role="dialog"][aria-labelledby="settings-title"]';
  await app.browser.$(dialog).waitForDisplayed({ timeout: 10_000 });
  await clickButton('Toolchain', dialog);
  const box = await app.browser.$('//label[contains(., "Enable the Amiga asset editors")]/input[@type="checkbox"]');
  await box.waitForClickable({ timeout: 10_000 });
  if (!(await box.isSelected())) await box.click();
  await clickButton('Save settings', dialog);
  await app.browser.$(dialog).waitForDisplayed({ reverse: true, timeout: 10_000 });
}

test('a designed waveform and a few notes export as the sample player with its bank beside it', async () => {
  await turnOnAmigaEditors();
  await openToolsEntry(app, 'Music Workshop');
  const workshop = '[data-testid="workshop-music"]';
  await app.browser.$(workshop).waitForDisplayed({ timeout: 15_000 });

  // Instrument 1 is selected in a new song: its Paula sample becomes a designed square wave.
  await clickButton('New waveform', workshop);
  // The shape buttons of a designed waveform ("Chip square" also holds the word).
  const square = await app.browser.$(workshop).$('button=square');
  await square.waitForClickable({ timeout: 10_000 });
  await square.click();
  const type = async (label, text) => typeGridText(app, await app.browser.$(`${workshop} input[aria-label="${label}"]`), text);
  await type('Note row 0 lane 0', 'c-4');
  await type('Note row 4 lane 0', 'G-4');
  await type('Note row 8 lane 0', 'off');
  await type('Note row 0 lane 1', 'C-3');
  await waitFor(async () => (await textOf('music-generated')).includes('CONST MUSIC_EVENT_COUNT AS U16 = 4'), { message: 'four events in the generated view' });
  const shown = await textOf('music-generated');
  assert.match(shown, /Four-voice Paula DMA player/);
  // Typed notes take the selected instrument, now on sample 1; the OFF is a rest on voice 0.
  assert.match(shown, /' what the player does, as row:voice=sample: 0:0=1 0:1=1 4:0=1 8:0=OFF\n/);
  await app.screenshot(join(app.dirs.root, 'music-sample-player.png'));

  await clickButton('Export player include', workshop);
  const nameField = await app.browser.$('.asset-dialog input');
  await nameField.waitForDisplayed({ timeout: 10_000 });
  assert.equal(await nameField.getValue(), 'new-song-player.cbi');
  await clickButton('Export .cbi', '.asset-dialog');
  await app.browser.$('.asset-dialog').waitForDisplayed({ reverse: true, timeout: 10_000 });

  const includePath = join(folder, 'src', 'new-song-player.cbi');
  const bankPath = join(folder, 'src', 'new-song-samples.bin');
  await waitFor(() => existsSync(includePath) && existsSync(bankPath), { message: 'the player and its bank on disk' });
  const include = readFileSync(includePath, 'utf8');
  assert.equal(include.split('\n')[0], "' @glimby-asset kind=music name=\"New Song\" target=amiga");
  assert.match(include, /\n@INCLUDE_FILE MUSIC_SAMPLE_BANK_0 "new-song-samples.bin" OFFSET 0 COUNT 32\n/);
  assert.match(include, /\nCONST MUSIC_EVENT_SAMPLES\(3\) AS U8 =\n {4}1, 1, 1, 0\n/);
  // One cycle of 32 bytes a note: C-4 at period 424, C-3 an octave down, G-4 a fifth up.
  assert.match(include, /\nCONST MUSIC_EVENT_PERIODS\(3\) AS U16 =\n {4}424, 847, 283, 0\n/);
  assert.ok(include.endsWith('ENDPROC'), 'the include ends with its last ENDPROC');
  // The bank is the designed cycle: 32 signed bytes of a square wave built from harmonics.
  const bank = [...readFileSync(bankPath)].map((byte) => (byte << 24) >> 24);
  assert.equal(bank.length, 32);
  assert.ok(bank.slice(1, 16).every((value) => value > 0) && bank.slice(17).every((value) => value < 0), `a square cycle: ${bank}`);
  assert.ok(bank.includes(127) && bank.includes(-127));

  await waitFor(async () => (await outputText()).includes('src/new-song-player.cbi'), { message: 'the export reported' });
  await waitFor(
    () =>
      app.browser.execute(() => {
        const active = document.querySelector('[data-testid="document-tab"][aria-selected="true"]')?.textContent ?? '';
        const text = (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ');
        return active.includes('new-song-player.cbi') && text.includes("' @glimby-asset kind=music");
      }),
    { message: 'the player open in the editor with its music header' },
  );
  // Back in the code view: the include in the editor, and both files under src/ in the tree.
  await clickButton('Back to code', workshop);
  await app.browser.$(workshop).waitForDisplayed({ reverse: true, timeout: 10_000 });
  const srcFolder = await app.browser.$('//*[@data-testid="project-tree"]//button[contains(@class,"tree-folder")][contains(., "SRC")]');
  await srcFolder.waitForDisplayed({ timeout: 10_000 });
  if ((await srcFolder.getAttribute('aria-expanded')) !== 'true') await srcFolder.click();
  for (const file of ['new-song-player.cbi', 'new-song-samples.bin']) {
    await app.browser.$(`//*[@data-testid="project-tree"]//*[@role="treeitem"][contains(., "${file}")]`).waitForDisplayed({ timeout: 10_000 });
  }
  await app.screenshot(join(app.dirs.root, 'music-sample-player-include.png'));
});
