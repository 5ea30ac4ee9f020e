// The shell's own messages and the --automation test seam that stands in for native
// dialogs, desktop drags and the window manager's close button.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { GlimbyApp, waitFor } from './harness.mjs';

let app;

before(async () => {
  app = await GlimbyApp.start({ label: 'shell' });
  await app.recordShellEvents();
});
after(async () => app?.stop());

test('dialogs take the queued answers in order, shaped for each dialog', async () => {
  assert.deepEqual(await app.queueDialogAnswers([['/p/a.bas', '/p/b.bas'], '/p/out.prg', null, '/p/one.bas']), {
    ok: true,
    value: null,
  });
  assert.deepEqual(await app.invoke('shell.open_file_dialog', { multiple: true, filters: [{ name: 'glimbyBASIC', extensions: ['bas'] }] }), {
    ok: true,
    value: ['/p/a.bas', '/p/b.bas'],
  });
  assert.deepEqual(await app.invoke('shell.save_file_dialog', { defaultPath: '/p/out.prg' }), {
    ok: true,
    value: '/p/out.prg',
  });
  assert.deepEqual(await app.invoke('shell.choose_folder_dialog', { title: 'Projects' }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('shell.open_file_dialog', {}), { ok: true, value: ['/p/one.bas'] });
});

test('shell messages with wrong argument types are rejected', async () => {
  const answer = await app.invoke('shell.open_file_dialog', { multiple: 'yes' });
  assert.equal(answer.ok, false);
  assert.match(answer.error, /shell\.open_file_dialog/);
  assert.match(answer.error, /"multiple"/);
  const guard = await app.invoke('shell.set_close_guard', {});
  assert.equal(guard.ok, false);
});

test('injected drags reach the page as drag events', async () => {
  for (const [kind, x] of [['enter', 10], ['over', 20], ['drop', 30], ['leave', 0]]) {
    assert.equal((await app.injectDrag(kind, ['/p/a.bas', '/p/ü.bas'], x, 5)).ok, true);
  }
  const events = await waitFor(async () => {
    const seen = await app.shellEvents();
    return seen.length >= 4 && seen;
  }, { message: 'drag events' });
  assert.deepEqual(events, [
    { name: 'drag-enter', payload: { paths: ['/p/a.bas', '/p/ü.bas'], x: 10, y: 5 } },
    { name: 'drag-over', payload: { paths: ['/p/a.bas', '/p/ü.bas'], x: 20, y: 5 } },
    { name: 'drag-drop', payload: { paths: ['/p/a.bas', '/p/ü.bas'], x: 30, y: 5 } },
    { name: 'drag-leave', payload: {} },
  ]);
});

test('with the close guard on, a close request goes to the page and the window stays', async () => {
  await app.recordShellEvents();
  assert.deepEqual(await app.invoke('shell.set_close_guard', { guard: true }), { ok: true, value: null });
  assert.equal((await app.requestClose()).ok, true);
  const events = await waitFor(async () => {
    const seen = await app.shellEvents();
    return seen.length > 0 && seen;
  }, { message: 'close-requested' });
  assert.deepEqual(events, [{ name: 'close-requested', payload: {} }]);
  assert.equal(await app.browser.getTitle(), 'GlimbyStudio');
});

test('shell.close_window closes whatever the guard', async () => {
  await app.invoke('shell.set_close_guard', { guard: true });
  // The window may go before the script call returns.
  await app.browser
    .execute(() => {
      window.webkit.messageHandlers.glimby.postMessage({ name: 'shell.close_window', args: {} });
    })
    .catch(() => {});
  await app.waitForWindowClosed();
});
