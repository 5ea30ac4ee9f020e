// The harness itself: an app that cannot start fails the start at once, with its own
// words, instead of leaving WebDriver's session request to time out.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GlimbyApp, freshHome } from './harness.mjs';

test('an app that dies at start fails the start fast with its standard error', async () => {
  const dirs = freshHome('harness');
  const started = Date.now();
  await assert.rejects(
    GlimbyApp.start({ dirs, env: { DISPLAY: ':65000' } }),
    (error) => {
      assert.match(error.message, /exited before its session started/);
      assert.match(error.message, /The display cannot be opened\./);
      return true;
    },
  );
  assert.ok(Date.now() - started < 30_000, `took ${Date.now() - started} ms`);
});
