// The SID preview in the real window: a tune rendered in slices plays through the web view's
// audio element to its end, seeks and pauses, and its play() after the asynchronous render
// is not refused (the window allows autoplay). Driven from the page through the handle the
// page offers WebDriver sessions and loads when asked.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;

before(async () => {
  app = await GlimbyApp.start({ label: 'sid-preview' });
  await app.waitForWorkbenchReady();
  const loaded = await app.browser.executeAsync((done) => {
    window.glimbyLoadAudioTest().then(() => done(typeof window.glimbyAudioTest), (error) => done(`failed: ${error}`));
  });
  assert.equal(loaded, 'object', 'the audio test handle');
});
after(async () => app?.stop());

const status = () => app.browser.execute(() => window.glimbyAudioTest.status());

test('a rendered tune plays after its asynchronous render, seeks, pauses and plays to its end', async (t) => {
  const played = await app.browser.executeAsync((done) => {
    window.glimbyAudioTest.play().then(done, (error) => done(`failed: ${error}`));
  });
  const started = await status();
  assert.equal(played, true, `play answered ${played}; log: ${started.logs.join(' | ')}`);
  assert.equal(started.state, 'song-playing');
  assert.equal(started.paused, false);
  assert.deepEqual(started.logs, []);
  t.diagnostic(`longest gap in the window's timers while rendering: ${started.longestRenderGapMs.toFixed(1)} ms`);

  // The element's clock runs even without a sound device.
  await waitFor(async () => (await status()).time > 0.2, { message: 'playback to move on' });

  await app.browser.execute(() => window.glimbyAudioTest.pause());
  const paused = await status();
  assert.equal(paused.state, 'song-paused');
  assert.equal(paused.paused, true);
  await app.browser.execute(() => window.glimbyAudioTest.seek(2.2));
  const sought = await waitFor(async () => {
    const now = await status();
    return Math.abs(now.time - 2.2) < 0.05 && now;
  }, { message: 'the seek to 2.2 s' });
  assert.equal(sought.paused, true);
  assert.ok(sought.duration > 2.9 && sought.duration < 3.1, `duration ${sought.duration}`);

  await app.browser.executeAsync((done) => {
    window.glimbyAudioTest.resume().then(() => done(true));
  });
  const resumed = await status();
  assert.equal(resumed.state, 'song-playing');
  assert.ok(resumed.time >= 2.2, `resumed at ${resumed.time}`);

  const finished = await waitFor(async () => {
    const now = await status();
    return now.ended === 1 && now.state === 'stopped' && now;
  }, { timeout: 15_000, message: 'the end of the tune' });
  assert.deepEqual(finished.logs, ['info: Song preview paused', 'info: Song preview resumed']);
});
