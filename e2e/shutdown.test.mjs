// Closing the window while commands are still running (a search, a check whose compiler
// takes its time) ends the process cleanly, and the check folder it leaves behind is
// removed by the next check in that folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { APP_BINARY, GlimbyApp, freshHome, waitFor } from './harness.mjs';

let app;
let compilerPid;
after(async () => {
  if (compilerPid) {
    try {
      process.kill(compilerPid);
    } catch {
      // Already gone.
    }
  }
  if (app) app.browser = undefined; // the session ended with the window
  await app?.stop();
});

function script(path, body) {
  writeFileSync(path, `#!/bin/sh\n${body}\n`);
  chmodSync(path, 0o755);
  return path;
}

test('the window closes during a search and a check: exit 0, and the next check sweeps up', async () => {
  const dirs = freshHome('shutdown');
  // The wrapper reports the app's exit status on the driver's standard error.
  const wrapper = script(join(dirs.bin, 'studio'), `trap '' TERM\n"${APP_BINARY}" "$@"\necho "studio exited with $?" >&2`);
  const pidFile = join(dirs.root, 'compiler.pid');
  const slowCompiler = script(
    join(dirs.bin, 'glimbybasic'),
    `if [ "$1" = --version ]; then echo 'glimbyBASIC 1.4.2 (x64)'; exit 0; fi\necho $$ > '${pidFile}'\nexec sleep 60`,
  );
  script(join(dirs.bin, 'vasm6502_oldstyle'), "echo 'vasm 2.0f'");
  const project = join(dirs.root, 'project');
  for (let d = 0; d < 30; d += 1) {
    mkdirSync(join(project, 'src', `d${d}`), { recursive: true });
    for (let f = 0; f < 100; f += 1) {
      writeFileSync(join(project, 'src', `d${d}`, `f${f}.cbs`), 'PRINT "hello world"\n'.repeat(200));
    }
  }
  writeFileSync(join(project, 'p.glimby'), '{}');

  app = await GlimbyApp.start({ dirs, binary: wrapper });
  await app.browser.execute(
    (project, compiler) => {
      const post = (name, args) => window.webkit.messageHandlers.glimby.postMessage({ name, args }).catch(() => {});
      post('check_source', { request: { sourcePath: `${project}/main.cbs`, content: 'PRINT 1\n', compilerPath: compiler } });
      for (let i = 0; i < 6; i += 1) {
        post('search_project_files', { projectPath: `${project}/p.glimby`, query: 'world', matchCase: false, extensions: [] });
      }
    },
    project,
    slowCompiler,
  );
  await waitFor(() => {
    try {
      compilerPid = Number(readFileSync(pidFile, 'utf8'));
      return compilerPid > 0;
    } catch {
      return false;
    }
  }, { message: 'the check to start its compiler', timeout: 30_000 });
  const checkFolders = () => readdirSync(project).filter((name) => name.startsWith('.glimbystudio-check-'));
  assert.equal(checkFolders().length, 1);

  await app.requestClose().catch(() => {}); // the session ends with the window
  const line = await waitFor(() => app.driver.errors().match(/studio exited with (\d+)/), {
    message: 'the app to exit',
    timeout: 30_000,
  });
  assert.equal(line[1], '0', app.driver.errors());

  // The compiler outlived the app, and so did its check folder; the next check removes it.
  mkdirSync(join(dirs.root, 'quick'));
  const quickCompiler = script(join(dirs.root, 'quick', 'glimbybasic'), "echo 'glimbyBASIC 1.4.2 (x64)'");
  execFileSync(APP_BINARY, [
    'invoke',
    'check_source',
    JSON.stringify({ request: { sourcePath: join(project, 'main.cbs'), content: 'PRINT 1\n', compilerPath: quickCompiler } }),
  ], { env: { ...app.env, PATH: dirs.bin } });
  assert.deepEqual(checkFolders(), []);
});
