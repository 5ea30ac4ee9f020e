// Music imports in the real window, on an Amiga project with "Amiga editors" on, as a new user
// would go: a format-1 MIDI file dropped on each music workshop, a ProTracker module and a
// recording dropped on the Music Workshop, with nothing on disk changing until Save; then a
// lane's channel and an envelope level are changed, saved, and found again after reopening;
// a FamiTracker module dropped on the workshop, and one cut short that changes nothing; the
// Import music menu and its file pickers; last a module whose speed changes and a pattern loops,
// and a MIDI file of held notes and drum hits, each laid out as it plays.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';
import { answerQuestion, openProjectFolder, openToolsEntry, writeProject } from './workshop-steps.mjs';

let app;
let folder;
const MUSIC = '[data-testid="workshop-music"]';
const SID = '[data-testid="workshop-sidMusic"]';

// ---- Files as another program would have written them ---------------------------------------

const ascii = (text) => [...text].map((c) => c.charCodeAt(0));
const u32be = (value) => [(value >>> 24) & 0xff, (value >>> 16) & 0xff, (value >>> 8) & 0xff, value & 0xff];

/** Format 1: a tempo track, then a track of four quarter notes (C-4 E-4 G-4 C-5) at 96 ticks a quarter. */
function formatOneMidi() {
  const track = (events) => {
    const body = [...events, 0x00, 0xff, 0x2f, 0x00];
    return [...ascii('MTrk'), ...u32be(body.length), ...body];
  };
  const tempo = track([0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20]);
  const notes = track([60, 64, 67, 72].flatMap((key) => [0, 0x90, key, 100, 0x60, 0x80, key, 0]));
  return Uint8Array.from([...ascii('MThd'), ...u32be(6), 0, 1, 0, 2, 0, 96, ...tempo, ...notes]);
}

/** An M.K. module: one sample, one pattern with an off-table period (430) and a speed command. */
function module() {
  const header = new Uint8Array(1084);
  header.set(ascii('Drop Test'), 0);
  header.set(ascii('bassline'), 20);
  header[20 + 23] = 8; // 8 words of sample data
  header[20 + 25] = 48; // volume
  header[20 + 29] = 1; // loop length 1 word: no loop
  header[950] = 1;
  header[951] = 127;
  header.set(ascii('M.K.'), 1080);
  const pattern = new Uint8Array(64 * 4 * 4);
  const cell = (row, channel, period, sample, effect, parameter) => {
    const at = (row * 4 + channel) * 4;
    pattern.set([(sample & 0xf0) | (period >> 8), period & 0xff, ((sample & 0x0f) << 4) | effect, parameter], at);
  };
  cell(0, 0, 428, 1, 0x0f, 4);
  cell(4, 0, 430, 1, 0, 0);
  cell(8, 1, 214, 1, 0x0c, 32);
  const data = Uint8Array.from({ length: 16 }, (_, i) => (i % 2 ? 0x40 : 0xc0));
  return Uint8Array.from([...header, ...pattern, ...data]);
}

/** 8-bit mono PCM at 8000 Hz, 0.1 s of a square wave. */
function wav() {
  const data = Uint8Array.from({ length: 800 }, (_, i) => (i % 20 < 10 ? 200 : 56));
  const le = (value, size) => Array.from({ length: size }, (_, i) => (value >>> (8 * i)) & 0xff);
  const fmt = [...le(1, 2), ...le(1, 2), ...le(8000, 4), ...le(8000, 4), ...le(1, 2), ...le(8, 2)];
  const chunks = [...ascii('fmt '), ...le(16, 4), ...fmt, ...ascii('data'), ...le(data.length, 4), ...data];
  return Uint8Array.from([...ascii('RIFF'), ...le(4 + chunks.length, 4), ...ascii('WAVE'), ...chunks]);
}

/** A FamiTracker module (file version $0440): five channels, one instrument, one 32-row frame. */
function famiTrackerModule() {
  const le = (value) => [value & 0xff, (value >>> 8) & 0xff, (value >>> 16) & 0xff, (value >>> 24) & 0xff];
  const text = (value, length) => Array.from({ length }, (_, i) => (i < value.length ? value.charCodeAt(i) : 0));
  const block = (name, version, body) => [...text(name, 16), ...le(version), ...le(body.length), ...body];
  // Per cell: track, channel, pattern, one item: row, note (1 C .. 12 B, 14 halt), octave, instrument, volume (16 none), one effect.
  const cell = (channel, row, note, octave) => [...le(0), ...le(channel), ...le(0), ...le(1), ...le(row), note, octave, 0, 16, 0, 0];
  return Uint8Array.from([
    ...ascii('FamiTracker Module'), ...le(0x0440),
    ...block('PARAMS', 6, [0, ...le(5), ...le(0), ...le(0), ...le(0), ...le(4), ...le(16), ...le(21)]),
    ...block('INFO', 1, [...text('Castle', 32), ...text('Someone', 32), ...text('', 32)]),
    ...block('HEADER', 3, [0, 0, ...[0, 1, 2, 3, 4].flatMap((channel) => [channel, 0])]),
    ...block('INSTRUMENTS', 6, [...le(1), ...le(0), 1, ...le(5), ...new Array(10).fill(0), ...new Array(8 * 12 * 3).fill(0), ...le(4), ...ascii('Lead')]),
    ...block('SEQUENCES', 6, le(0)),
    ...block('FRAMES', 3, [...le(1), ...le(6), ...le(150), ...le(32), 0, 0, 0, 0, 0]),
    ...block('PATTERNS', 4, [...cell(0, 0, 1, 4), ...cell(1, 0, 1, 2), ...cell(0, 4, 14, 0)]),
    ...ascii('END'),
  ]);
}

/** An M.K. module that slows from speed 6 to 3 at row 16 and plays rows 0..3 of its second pattern twice (E60, E61). */
function flowModule() {
  const header = new Uint8Array(1084);
  header.set(ascii('Flow Test'), 0);
  header.set(ascii('square'), 20);
  header[20 + 23] = 8;
  header[20 + 25] = 64;
  header[20 + 29] = 8; // loops over all 8 words
  header[950] = 2;
  header[951] = 127;
  header[953] = 1;
  header.set(ascii('M.K.'), 1080);
  const patterns = new Uint8Array(2 * 64 * 4 * 4);
  const cell = (pattern, row, channel, period, sample, effect, parameter) => {
    const at = pattern * 1024 + (row * 4 + channel) * 4;
    patterns.set([(sample & 0xf0) | (period >> 8), period & 0xff, ((sample & 0x0f) << 4) | effect, parameter], at);
  };
  cell(0, 0, 0, 428, 1, 0, 0);
  cell(0, 1, 0, 404, 1, 0, 0);
  cell(0, 16, 1, 0, 0, 0x0f, 3);
  cell(1, 0, 1, 0, 0, 0x0e, 0x60);
  cell(1, 3, 1, 0, 0, 0x0e, 0x61);
  const data = Uint8Array.from({ length: 16 }, (_, i) => (i < 8 ? 0x40 : 0xc0));
  return Uint8Array.from([...header, ...patterns, ...data]);
}

/** Format 0 at 120 bpm: C-5 held two beats, E-5 a beat at beat 3, four kicks that are never released. */
function heldMidi() {
  const body = [
    0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,
    0x00, 0x90, 72, 100, 0x00, 0x99, 36, 100,
    0x60, 0x99, 36, 100,
    0x60, 0x80, 72, 0, 0x00, 0x99, 36, 100,
    0x60, 0x90, 76, 100, 0x00, 0x99, 36, 100,
    0x60, 0x80, 76, 0,
    0x00, 0xff, 0x2f, 0x00,
  ];
  return Uint8Array.from([...ascii('MThd'), ...u32be(6), 0, 0, 0, 1, 0, 96, ...ascii('MTrk'), ...u32be(body.length), ...body]);
}

// ---- Steps -----------------------------------------------------------------------------------

/** Every file under the project with its size and modification time. */
function diskState() {
  const walk = (dir) =>
    readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) return walk(path);
      const { size, mtimeMs } = statSync(path);
      return [`${path} ${size} ${mtimeMs}`];
    });
  return walk(folder).sort();
}

const textOf = (testId) => app.browser.execute((id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? '', testId);

async function clickButton(text, scope = 'body') {
  const button = await app.browser.$(scope).$(`button*=${text}`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
}

/** Drags a file from the desktop over an element of the page and drops it there. */
async function dropOn(selector, path, overlayTitle) {
  const place = await app.browser.execute((selector) => {
    const rect = document.querySelector(selector).getBoundingClientRect();
    return { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + Math.min(40, rect.height / 2)) };
  }, selector);
  await app.injectDrag('enter', [path], place.x, place.y);
  if (overlayTitle) await waitFor(async () => (await textOf('drop-overlay')).includes(overlayTitle), { message: `the overlay "${overlayTitle}"` });
  await app.injectDrag('drop', [path], place.x, place.y);
}

async function waitForStatus(testId, start) {
  return waitFor(
    async () => {
      const text = await textOf(testId);
      return text.startsWith(start) && text;
    },
    { message: `a status line starting "${start}"`, timeout: 15_000 },
  );
}

before(async () => {
  app = await GlimbyApp.start({ label: 'music-import' });
  const manifest = writeProject(app.dirs.root, 'Tracker', 'amiga');
  const text = JSON.parse(readFileSync(manifest, 'utf8'));
  writeFileSync(manifest, `${JSON.stringify({ ...text, targets: ['amiga', 'c64'] }, null, 2)}\n`);
  folder = join(app.dirs.root, 'Tracker');
  const ftm = famiTrackerModule();
  const files = [['tune.mid', formatOneMidi()], ['drop-test.mod', module()], ['hit.wav', wav()], ['castle.ftm', ftm], ['cut.ftm', ftm.subarray(0, ftm.length - 10)], ['flow.mod', flowModule()], ['held.mid', heldMidi()]];
  for (const [name, bytes] of files) writeFileSync(join(app.dirs.root, name), bytes);
  await app.waitForWorkbenchReady();
  await app.browser.execute(() => localStorage.setItem('glimbystudio.tools', JSON.stringify({ amigaEditors: true })));
  await app.browser.refresh();
  await app.waitForWorkbenchReady();
  await openProjectFolder(app, manifest);
});
after(async () => app?.stop());

test('a format-1 MIDI file dropped on either music workshop becomes a new, unsaved song', async () => {
  const before = diskState();
  await openToolsEntry(app, 'SID Music Workshop (Commodore 64)');
  await app.browser.$(SID).waitForDisplayed({ timeout: 15_000 });
  await dropOn(`${SID} .tracker-grid`, join(app.dirs.root, 'tune.mid'), 'Drop to import a tune');
  const sidStatus = await waitForStatus('sid-status', 'Converted tune.mid into a new tune: ');
  assert.match(sidStatus, /Save will ask for a file name/);

  await openToolsEntry(app, 'Music Workshop');
  await app.browser.$(MUSIC).waitForDisplayed({ timeout: 15_000 });
  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'tune.mid'), 'Drop to import music');
  assert.equal(await waitForStatus('music-status', 'Converted tune.mid'), 'Converted tune.mid into a new 1-pattern song. Save will ask for a file name');
  // Four quarter notes, four rows apart, the lowest a single note below 60 going to lane 1.
  const notes = [];
  for (const row of [0, 4, 8, 12]) notes.push(await app.browser.$(`${MUSIC} input[aria-label="Note row ${row} lane 0"]`).getValue());
  assert.deepEqual(notes, ['C-4', 'E-4', 'G-4', 'C-5']);
  assert.deepEqual(diskState(), before);
});

test('a module and a recording dropped on the Music Workshop are converted and reported, and only Save writes', async () => {
  const before = diskState();
  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'drop-test.mod'), 'Drop to import music');
  // The MIDI song was unsaved: the workshop asks before replacing it.
  assert.match(await answerQuestion(app, "Don't Save"), /Music Workshop has unsaved changes\. Save them first\?/);
  const report = await waitForStatus('music-status', 'Imported drop-test.mod: ');
  assert.equal(
    report,
    'Imported drop-test.mod: Converted 1 order(s) into 2 pattern(s), 1 instrument(s) and 1 sample(s). ' +
      "The module's samples are imported (16 bytes), and the exported Amiga player replays them through Paula's DMA. " +
      "The module's own periods and channel volumes are carried on the notes, so a tune tuned off the standard table and a sliced recording's dynamics both survive. " +
      "Some notes sit outside the standard period table; the note column names the nearest note, but each one plays at the module's own period.",
  );
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Song name"]`).getValue(), 'Drop Test');
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Note row 4 lane 0"]`).getValue(), 'C-4');

  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'hit.wav'), 'Drop to import music');
  assert.equal(
    await waitForStatus('music-status', 'Imported hit: '),
    'Imported hit: 800 bytes, 0.10 s at 8000 Hz, one shot. It plays at its recorded speed on middle C (period 443) and transposes from there; notes above A#-5 would need a period Paula cannot fetch.',
  );
  assert.equal(await app.browser.$(`${MUSIC} select[aria-label="Instrument"]`).getValue(), '2');
  await app.screenshot(join(app.dirs.root, 'music-import.png'));
  assert.deepEqual(diskState(), before);

  const songPath = join(folder, 'music', 'drop-test.glimbymusic.json');
  await app.queueDialogAnswers([songPath]);
  await clickButton('Save song', MUSIC);
  await waitFor(() => existsSync(songPath), { message: 'the song on disk' });
  const saved = JSON.parse(readFileSync(songPath, 'utf8'));
  assert.deepEqual(saved.patterns[0].rows[4][0], { note: 'C-4', instrument: 1, effect: '', volume: 48, period: 430 });
  assert.equal(saved.speed, 4);
  assert.deepEqual(saved.amigaSamples.map((sample) => [sample.name, sample.lengthBytes, sample.homePeriod]), [['bassline', 16, undefined], ['hit', 800, 443]]);
});

test('a lane routed to another channel and an edited envelope level survive save and reopen', async () => {
  const songPath = join(folder, 'music', 'drop-test.glimbymusic.json');
  const channel = await app.browser.$(`${MUSIC} select[aria-label="Channel of lane 1"]`);
  await channel.selectByAttribute('value', '3');
  // The field is controlled: select its text and type over it, one key per call.
  await app.browser.$(`${MUSIC} input[aria-label="Envelope level 1"]`).click();
  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Control']);
  for (const key of '40') await app.browser.keys([key]);
  await clickButton('Save song', MUSIC);
  await waitFor(() => JSON.parse(readFileSync(songPath, 'utf8')).laneChannels?.[1] === 3, { message: 'the routing saved' });
  const saved = JSON.parse(readFileSync(songPath, 'utf8'));
  assert.deepEqual(saved.laneChannels, [0, 3, 2, 3]);
  assert.deepEqual(saved.instruments[1].envelope.levels, [64, 40, 64, 64]);

  await clickButton('Back to code', MUSIC);
  await app.browser.$(MUSIC).waitForDisplayed({ reverse: true, timeout: 10_000 });
  const musicFolder = await app.browser.$('//*[@data-testid="project-tree"]//button[contains(@class,"tree-folder")][contains(., "MUSIC")]');
  await musicFolder.waitForDisplayed({ timeout: 10_000 });
  if ((await musicFolder.getAttribute('aria-expanded')) !== 'true') await musicFolder.click();
  const row = await app.browser.$('//*[@data-testid="project-tree"]//*[@role="treeitem"][contains(., "drop-test.glimbymusic.json")]');
  await row.waitForDisplayed({ timeout: 10_000 });
  await row.doubleClick();
  await app.browser.$(MUSIC).waitForDisplayed({ timeout: 10_000 });
  await waitFor(async () => (await app.browser.$(`${MUSIC} input[aria-label="Song name"]`).getValue()) === 'Drop Test', { message: 'the song reopened' });
  assert.equal(await app.browser.$(`${MUSIC} select[aria-label="Channel of lane 1"]`).getValue(), '3');
  await app.browser.$(`${MUSIC} select[aria-label="Instrument"]`).selectByAttribute('value', '2');
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Envelope level 1"]`).getValue(), '40');
});

test('a module dropped on the project tree is imported into the project and handed to the Music Workshop', async () => {
  await dropOn('[data-testid="project-tree"]', join(app.dirs.root, 'drop-test.mod'), null);
  const copy = join(folder, 'music', 'drop-test.mod');
  await waitFor(() => existsSync(copy), { message: 'the module copied into music/' });
  assert.deepEqual(readFileSync(copy), readFileSync(join(app.dirs.root, 'drop-test.mod')));
  await waitForStatus('music-status', 'Imported drop-test.mod: Converted 1 order(s) into 2 pattern(s)');
  await app.browser.$(MUSIC).waitForDisplayed({ timeout: 10_000 });
  await waitFor(() => JSON.parse(readFileSync(join(folder, 'Tracker.glimby'), 'utf8')).assets.music.includes('music/drop-test.mod'), { message: 'the module in the manifest' });
});

test('a FamiTracker module dropped on the Music Workshop becomes a new song; a cut one changes nothing', async () => {
  const before = diskState();
  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'castle.ftm'), 'Drop to import music');
  // The module imported from the tree is an unsaved song: the workshop asks before replacing it.
  await answerQuestion(app, "Don't Save");
  assert.equal(
    await waitForStatus('music-status', 'Converted castle.ftm'),
    'Converted castle.ftm into a new 1-pattern song · The FamiTracker DPCM channel was ignored because Music Workshop currently has four portable lanes.',
  );
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Song name"]`).getValue(), 'Castle');
  const cells = [];
  for (const [row, lane] of [[0, 0], [0, 1], [4, 0]]) cells.push(await app.browser.$(`${MUSIC} input[aria-label="Note row ${row} lane ${lane}"]`).getValue());
  // FamiTracker's pulse channels sound an octave above the triangle: its C-4 on a pulse is C-5 here.
  assert.deepEqual(cells, ['C-5', 'C-3', 'OFF']);

  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'cut.ftm'), 'Drop to import music');
  assert.equal(
    await waitForStatus('music-status', 'Could not convert FamiTracker module: '),
    "Could not convert FamiTracker module: The FamiTracker module's PATTERNS block claims to be larger than the file.",
  );
  assert.match(await app.browser.execute((selector) => document.querySelector(selector).textContent, MUSIC), /Import failed/);
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Song name"]`).getValue(), 'Castle');
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Note row 0 lane 0"]`).getValue(), 'C-5');
  assert.deepEqual(diskState(), before);
});

test('Import music lists every reader, and a file chosen in its pickers converts like a drop', async () => {
  const before = diskState();
  await clickButton('Import music', MUSIC);
  const items = await app.browser.execute((selector) => [...document.querySelectorAll(`${selector} [role="menu"] [role="menuitem"]`)].map((item) => item.textContent), MUSIC);
  assert.deepEqual(items, [
    'MIDI .mid/.midi',
    'ProTracker module .mod · four channels',
    'Sample as instrument .wav/.8svx · Amiga project',
    'FamiTracker text .txt · Export Text',
    'FamiTracker module .ftm · binary',
  ]);
  await clickButton('Import music', MUSIC);
  await waitFor(() => app.browser.execute((selector) => !document.querySelector(`${selector} [role="menu"]`), MUSIC), { message: 'the menu to close' });

  // A menu item opens the desktop's file chooser on its hidden picker; the test hands the
  // picker its file directly, as the chooser would.
  await app.browser.$(`${MUSIC} input[type="file"][accept=".mid,.midi"]`).addValue(join(app.dirs.root, 'tune.mid'));
  // Each import replaces an unsaved song: the workshop asks first.
  await answerQuestion(app, "Don't Save");
  assert.equal(await waitForStatus('music-status', 'Converted tune.mid'), 'Converted tune.mid into a new 1-pattern song. Save will ask for a file name');
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Note row 4 lane 0"]`).getValue(), 'E-4');

  await app.browser.$('[data-testid="music-famitracker-module-input"]').addValue(join(app.dirs.root, 'castle.ftm'));
  await answerQuestion(app, "Don't Save");
  await waitForStatus('music-status', 'Converted castle.ftm into a new 1-pattern song');
  assert.equal(await app.browser.$(`${MUSIC} input[aria-label="Song name"]`).getValue(), 'Castle');
  assert.deepEqual(diskState(), before);
});

test('a module that changes speed and loops, and a MIDI file of held notes and drum hits, come in as they play', async () => {
  const before = diskState();
  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'flow.mod'), 'Drop to import music');
  // The FamiTracker song on screen is unsaved: the workshop asks before replacing it.
  await answerQuestion(app, "Don't Save");
  const report = await waitForStatus('music-status', 'Imported flow.mod: ');
  assert.match(report, /The module changes speed or tempo 1 time\(s\) as it plays; each row is placed at its own time on the song's speed 3 at 125 BPM/);
  assert.match(report, /1 pattern loop repeat\(s\) are written out/);
  // Module row 1, at speed 6, starts two rows of speed 3 after row 0.
  const flowCells = [];
  for (const row of [0, 1, 2]) flowCells.push(await app.browser.$(`${MUSIC} input[aria-label="Note row ${row} lane 0"]`).getValue());
  assert.deepEqual(flowCells, ['C-4', '', 'C#4']);

  await dropOn(`${MUSIC} .tracker-grid`, join(app.dirs.root, 'held.mid'), 'Drop to import music');
  await answerQuestion(app, "Don't Save");
  const status = await waitForStatus('music-status', 'Converted held.mid');
  assert.match(status, /4 note\(s\) had no note-off: drum hits stay hits/);
  const cell = (row, lane) => app.browser.$(`${MUSIC} input[aria-label="Note row ${row} lane ${lane}"]`).getValue();
  const melody = [];
  for (const row of [0, 7, 8, 12, 16]) melody.push(await cell(row, 0));
  assert.deepEqual(melody, ['C-5', '', 'OFF', 'E-5', 'OFF']);
  const drums = [];
  for (const row of [0, 1, 4, 5]) drums.push(await cell(row, 3));
  assert.deepEqual(drums, ['C-5', 'OFF', 'C-5', 'OFF']);
  await app.screenshot(join(app.dirs.root, 'music-import-held.png'));
  assert.deepEqual(diskState(), before);
});
