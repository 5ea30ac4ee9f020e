// The Settings dialog in the real window: the live preview that Cancel undoes, and saved
// settings that survive a restart.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;

before(async () => {
  app = await GlimbyApp.start({ label: 'settings' });
  await waitForWorkbench();
});
after(async () => app?.stop());

const waitForWorkbench = () => app.waitForWorkbenchReady();

const rootScale = () =>
  app.browser.execute(() => getComputedStyle(document.documentElement).getPropertyValue('--ui-scale').trim());
const rootAmber = () => app.browser.execute(() => document.documentElement.style.getPropertyValue('--amber'));

async function openSettings() {
  await app.browser.keys(['Control', ',']);
  // The dialog takes the focus in the effect that also starts listening for Escape.
  await waitFor(
    () =>
      app.browser.execute(() => {
        const dialog = document.querySelector('[role="dialog"][aria-labelledby="settings-title"]');
        return Boolean(dialog && dialog.contains(document.activeElement));
      }),
    { message: 'the Settings dialog' },
  );
}

// WebDriver's click gives up on an element it cannot hit yet (webdriverio waits only 5 s
// for that); wait on the same condition, clickable at its centre, with the test's patience.
const click = async (xpath) => {
  const element = await app.browser.$(xpath);
  await waitFor(() => element.isClickable(), { message: `${xpath} to be clickable`, timeout: 20_000 });
  await element.click();
};
// Once the interface size is not 100%, WebKit reports element rectangles inside the zoomed
// grid in other units than the pointer uses, so WebDriver's click cannot aim; those clicks
// are dispatched on the element itself.
const clickInZoomed = async (xpath) => {
  const element = await app.browser.$(xpath);
  await app.browser.execute((target) => target.click(), element);
};

test('a previewed size shows at once and Cancel puts the old one back', async () => {
  await openSettings();
  await click('//button[contains(@class, "preset-button")][contains(., "Large")]');
  await waitFor(async () => (await rootScale()) === '1.3', { message: 'the previewed size' });
  await clickInZoomed('//button[normalize-space(.)="Cancel"]');
  await waitFor(async () => (await rootScale()) === '1', { message: 'the size restored' });
  // Nothing was stored: the record holds at most the projects folder filled in at start.
  const stored = JSON.parse((await app.browser.execute(() => localStorage.getItem('glimbystudio.tools'))) ?? '{}');
  assert.notEqual(stored.uiScale, 1.3);
});

test('dragging on the hue ring turns the highlight to the hue under the pointer', async () => {
  await openSettings();
  const wheel = await app.browser.$('[aria-label="Highlight colour wheel"]');
  await wheel.scrollIntoView();
  // The top of the ring is hue 0: red, keeping the amber's strength and brightness.
  await app.browser
    .action('pointer')
    .move({ origin: wheel, x: 0, y: -83 })
    .down()
    .move({ origin: wheel, x: 1, y: -84 })
    .up()
    .perform();
  const hex = await waitFor(async () => {
    const value = await app.browser.$('.highlight-hex input').getValue();
    return value !== '#F0B44D' && value;
  }, { message: 'a new colour' });
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  assert.ok(r > g && Math.abs(g - b) <= 6, `${hex} is not a red`);
  assert.equal(await rootAmber(), hex.toLowerCase());
  await app.browser.keys(['Escape']);
  await waitFor(async () => (await rootAmber()) === '', { message: 'the preview to go' });
});

test('saved size, colour and ROM folder survive a restart', async () => {
  await openSettings();
  await clickInZoomed('//button[@aria-label="Arcade blue"]');
  await click('//button[contains(@class, "settings-nav-item")][contains(., "Toolchain")]');
  const field = await app.browser.$('#setting-mameRomsPath');
  await waitFor(() => field.isClickable(), { message: 'the ROM folder field to be clickable', timeout: 20_000 });
  await field.setValue('/opt/mame/roms');
  await click('//button[contains(@class, "settings-nav-item")][contains(., "Appearance")]');
  await click('//button[contains(@class, "preset-button")][contains(., "Comfortable")]');
  await clickInZoomed('//button[normalize-space(.)="Save settings"]');
  await waitFor(() => app.browser.execute(() => !document.querySelector('[aria-labelledby="settings-title"]')), {
    message: 'the dialog to close',
  });

  await app.restart();
  await waitForWorkbench();
  await waitFor(async () => (await rootScale()) === '1.15', { message: 'the stored size' });
  assert.equal(await rootAmber(), '#5b9cf5');
  const stored = JSON.parse(await app.browser.execute(() => localStorage.getItem('glimbystudio.tools')));
  assert.equal(stored.mameRomsPath, '/opt/mame/roms');
  assert.equal(stored.uiScale, 1.15);

  await openSettings();
  await clickInZoomed('//button[contains(@class, "settings-nav-item")][contains(., "Toolchain")]');
  assert.equal(await app.browser.$('#setting-mameRomsPath').getValue(), '/opt/mame/roms');
  await app.browser.keys(['Escape']);
});
