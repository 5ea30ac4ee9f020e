// Steps the workshop tests and benchmarks share: a project folder on disk, opened through
// the Project menu, a Tools-menu entry chosen and a field's text replaced as a user would.
import { mkdirSync, writeFileSync } from 'node:fs';
import { crc32, deflateSync } from 'node:zlib';
import { join } from 'node:path';
import { waitFor } from './harness.mjs';

/** Writes a project folder with a manifest and a main source; returns the manifest's path. */
export function writeProject(root, name, target, files = {}) {
  const folder = join(root, name);
  mkdirSync(join(folder, 'src'), { recursive: true });
  writeFileSync(join(folder, 'src', 'main.cbs'), `' ${name}\n`);
  for (const [relative, text] of Object.entries(files)) {
    mkdirSync(join(folder, relative, '..'), { recursive: true });
    writeFileSync(join(folder, relative), text);
  }
  const manifest = {
    format: 'glimby-project',
    version: 1,
    name,
    target,
    targets: [target],
    main: 'src/main.cbs',
    assets: { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] },
  };
  const path = join(folder, `${name}.glimby`);
  writeFileSync(path, `${JSON.stringify(manifest, null, 2)}\n`);
  return path;
}

export async function chooseMenu(app, group, label) {
  await (await app.browser.$(`button[data-menu-trigger="${group}"]`)).click();
  const item = await app.browser.$(`//div[@role="menu"]//button[.//span[contains(@class,"menu-item-label") and normalize-space()="${label}"]]`);
  await item.waitForClickable();
  await item.click();
}

/**
 * Opens a project through Project → Open, answering the file dialog with the manifest. With
 * `unsaved`, a workshop holds unsaved work: the switch question comes first and is answered
 * with that button ("Don't Save").
 */
export async function openProjectFolder(app, manifestPath, { unsaved } = {}) {
  await app.queueDialogAnswers([manifestPath]);
  await chooseMenu(app, 'project', 'Open');
  if (unsaved) {
    const question = await app.browser.$('[data-testid="unsaved-dialog"]');
    await question.waitForDisplayed({ timeout: 10_000 });
    await (await question.$(`button=${unsaved}`)).click();
  }
  const name = manifestPath.split('/').pop().replace(/\.glimby$/, '');
  await waitFor(
    () => app.browser.execute((name) => !document.querySelector('[data-testid="unsaved-dialog"]') && document.body.textContent.includes(name), name),
    { message: `project ${name} open` },
  );
}

export async function openToolsEntry(app, label) {
  await chooseMenu(app, 'tools', label);
}

/**
 * Replaces the text of a field that starts filled (a dialog's proposed name): selects it all
 * and types over it, then waits until the field holds the text. WebDriver's own clear is not
 * seen by the page's state, so a render in between could put the old text back before the
 * typing, which then went after it.
 */
export async function replaceFieldText(app, field, value) {
  await field.click();
  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Control']);
  await app.browser.keys(['Backspace']);
  await field.addValue(value);
  await waitFor(async () => (await field.getValue()) === value, { message: `the field to read ${value}` });
}

// A tracker grid field takes typed text the way a user types a name into it: Enter opens
// the field, the text is typed, Enter commits it (the piano keys enter notes otherwise).
export async function typeGridText(app, field, text) {
  await field.click();
  await app.browser.keys(['Enter']);
  await waitFor(async () => (await field.getAttribute('readonly')) === null, { message: 'the grid field open for typing' });
  await field.setValue(text);
  await app.browser.keys(['Enter']);
  await waitFor(async () => (await field.getAttribute('readonly')) !== null, { message: 'the grid field committed' });
}

// Keys pressed one at a time at a person's pace (about 60 ms apart), as a musician plays them.
export async function pressKeysSlowly(app, keys) {
  for (const key of keys) {
    await app.browser.keys(key);
    await new Promise((done) => setTimeout(done, 60));
  }
}

// Opens an asset again from the project tree, as a user does: its folder, then a double click on its row.
export async function reopenFromTree(app, folderLabel, fileName) {
  const folder = await app.browser.$(`//*[@data-testid="project-tree"]//button[contains(@class,"tree-folder")][contains(., "${folderLabel}")]`);
  await folder.waitForDisplayed({ timeout: 10_000 });
  if ((await folder.getAttribute('aria-expanded')) !== 'true') await folder.click();
  const row = await app.browser.$(`//*[@data-testid="project-tree"]//*[@role="treeitem"][contains(., "${fileName}")]`);
  await row.waitForDisplayed({ timeout: 10_000 });
  await row.doubleClick();
}

/**
 * Waits for the workbench's question dialog, answers it with the button of that label and
 * waits for it to go; returns the question's text (title and message).
 */
export async function answerQuestion(app, label) {
  const dialog = await app.browser.$('[data-testid="ask-dialog"]');
  await dialog.waitForDisplayed({ timeout: 10_000 });
  const text = await dialog.getText();
  const button = await dialog.$(`button=${label}`);
  await button.waitForClickable();
  await button.click();
  await waitFor(() => app.browser.execute(() => !document.querySelector('[data-testid="ask-dialog"]')), { message: 'the question to close' });
  return text;
}

/** A PNG file of width × height RGB pixels, `rgbAt(x, y)` giving [r, g, b]. */
export function pngFile(width, height, rgbAt) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) raw.set(rgbAt(x, y), y * (width * 3 + 1) + 1 + x * 3);
  }
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

/** Drags a file from the desktop over an element of the page and drops it there, through the shell. */
export async function dropFileOn(app, selector, path, overlayTitle) {
  const place = await app.browser.execute((selector) => {
    const rect = document.querySelector(selector).getBoundingClientRect();
    return { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + Math.min(40, rect.height / 2)) };
  }, selector);
  await app.injectDrag('enter', [path], place.x, place.y);
  if (overlayTitle) {
    const overlay = () => app.browser.execute(() => document.querySelector('[data-testid="drop-overlay"]')?.textContent ?? '');
    await waitFor(async () => (await overlay()).includes(overlayTitle), { message: `the overlay "${overlayTitle}"` });
  }
  await app.injectDrag('drop', [path], place.x, place.y);
}
