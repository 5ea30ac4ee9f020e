// The command channel, the content-security rules and the navigation lock, through the
// real window.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { APP_URL, GlimbyApp, fakeXdgOpen, freshHome, waitFor } from './harness.mjs';
import { openProjectFolder, writeProject } from './workshop-steps.mjs';

let app;
let xdgLog;

before(async () => {
  const dirs = freshHome('channel');
  xdgLog = fakeXdgOpen(dirs);
  app = await GlimbyApp.start({ dirs });
});
after(async () => app?.stop());

describe('commands', () => {
  test('a command answers JSON', async () => {
    const file = join(app.dirs.root, 'hello.bas');
    const saved = await app.invoke('save_source_file', { path: file, content: 'PRINT "héllo"\n' });
    assert.deepEqual(saved, { ok: true, value: null });
    assert.equal(readFileSync(file, 'utf8'), 'PRINT "héllo"\n');
    const read = await app.invoke('read_source_file', { path: file });
    assert.deepEqual(read, { ok: true, value: 'PRINT "héllo"\n' });
  });

  test('a failing command answers its error string', async () => {
    const missing = join(app.dirs.root, 'missing.bas');
    const answer = await app.invoke('read_source_file', { path: missing });
    assert.equal(answer.ok, false);
    assert.equal(typeof answer.error, 'string');
    assert.ok(answer.error.includes(missing), answer.error);
  });

  test('bad arguments and unknown names fail with a message', async () => {
    const noPath = await app.invoke('read_source_file', {});
    assert.equal(noPath.ok, false);
    assert.match(noPath.error, /read_source_file/);
    assert.match(noPath.error, /path/);
    const unknown = await app.invoke('format_disk', {});
    assert.deepEqual(unknown, { ok: false, error: 'Unknown command format_disk.' });
  });

  test('commands blocked on files never hold up a quick one', async () => {
    // Each check's compiler waits on a FIFO until the test writes to it: more blocked
    // commands than a small fixed pool would have threads.
    const root = app.dirs.root;
    const fifos = Array.from({ length: 6 }, (_, i) => join(root, `slow-${i}.fifo`));
    for (const fifo of fifos) execFileSync('mkfifo', [fifo]);
    const compiler = join(root, 'slow-compiler', 'glimbybasic');
    mkdirSync(dirname(compiler));
    writeFileSync(
      compiler,
      `#!/bin/sh\nif [ "$1" = --version ]; then echo 'glimbyBASIC 1.4.2 (x64)'; exit 0; fi\n` +
        `name=\${2##*/}; read -r line < "${root}/\${name%.cbs}.fifo"; echo "$line"\n`,
    );
    chmodSync(compiler, 0o755);
    writeFileSync(join(app.dirs.bin, 'vasm6502_oldstyle'), "#!/bin/sh\necho 'vasm 2.0f'\n");
    chmodSync(join(app.dirs.bin, 'vasm6502_oldstyle'), 0o755);
    await app.browser.execute(
      (root, compiler, count) => {
        window.__slow = Array.from({ length: count }, () => 'pending');
        for (let i = 0; i < count; i += 1) {
          const request = { sourcePath: `${root}/slow-${i}.cbs`, content: 'PRINT 1\n', target: 'c64', compilerPath: compiler };
          window.webkit.messageHandlers.glimby
            .postMessage({ name: 'check_source', args: { request } })
            .then((answer) => (window.__slow[i] = answer.stdout.trim()), (error) => (window.__slow[i] = `error: ${error}`));
        }
      },
      root,
      compiler,
      fifos.length,
    );
    const quick = await app.invoke('default_projects_root');
    assert.equal(quick.ok, true);
    assert.deepEqual(await app.browser.execute(() => window.__slow), fifos.map(() => 'pending'));
    fifos.forEach((fifo, i) => writeFileSync(fifo, `released ${i}\n`));
    await waitFor(() => app.browser.execute(() => window.__slow.every((v) => v.startsWith('released'))), {
      message: 'the blocked checks',
    });
  });

  test('the application version', async () => {
    assert.deepEqual(await app.invoke('shell.app_version'), { ok: true, value: '0.1.0' });
  });

  test('a message the core cannot read is answered with what was wrong', async () => {
    const answer = await app.invoke('save_source_file', { path: join(app.dirs.root, 'lone.bas'), content: 'a\uD800b' });
    assert.equal(answer.ok, false);
    assert.match(answer.error, /^The message holds text that is not valid Unicode \(a lone surrogate half\), which the channel cannot carry: parse error at line 1, column \d+/);
    assert.equal(existsSync(join(app.dirs.root, 'lone.bas')), false);
  });

  test('a path holding a NUL is refused, and nothing is written or deleted', async () => {
    const kept = join(app.dirs.root, 'nul');
    writeFileSync(kept, 'keep');
    const saved = await app.invoke('save_source_file', { path: `${kept}\u0000.evil`, content: 'evil' });
    const deleted = await app.invoke('delete_project_file', { path: `${kept}\u0000/anything` });
    for (const answer of [saved, deleted]) assert.equal(answer.error, `A path cannot hold a NUL character: ${kept}\\0${answer === saved ? '.evil' : '/anything'}`);
    assert.equal(readFileSync(kept, 'utf8'), 'keep');
  });

  test('a deleted file goes to the desktop Trash, which says where it came from', async () => {
    const file = join(app.dirs.root, 'trash-me.cbs');
    writeFileSync(file, 'PRINT 1\n');
    const trashed = join(app.dirs.data, 'Trash', 'files', 'trash-me.cbs');
    assert.deepEqual(await app.invoke('delete_project_file', { path: file }), { ok: true, value: trashed });
    assert.equal(existsSync(file), false);
    assert.equal(readFileSync(trashed, 'utf8'), 'PRINT 1\n');
    assert.match(readFileSync(join(app.dirs.data, 'Trash', 'info', 'trash-me.cbs.trashinfo'), 'utf8'), new RegExp(`^\\[Trash Info\\]\nPath=${file}\nDeletionDate=`));
  });
});

describe('binary transfers', () => {
  // Bytes go to the core as base64 text and come back as the body of app://localhost/@file.
  test('bytes saved as base64 stream back whole, and a failed read says why', async () => {
    const file = join(app.dirs.root, 'bytes', 'all.bin');
    const bytes = Buffer.from(Array.from({ length: 3 * 65536 + 5 }, (_, i) => (i * 31 + (i >> 8)) & 255));
    assert.deepEqual(await app.invoke('save_binary_file', { path: file, bytes: bytes.toString('base64') }), { ok: true, value: null });
    assert.ok(readFileSync(file).equals(bytes));
    const state = await app.invoke('file_state', { path: file });
    assert.equal(state.value.kind, 'file');
    assert.equal(state.value.size, bytes.length);
    assert.deepEqual(await app.invoke('file_state', { path: join(app.dirs.root, 'bytes', 'none.bin') }), { ok: true, value: null });

    const read = await app.browser.executeAsync((path, done) => {
      fetch(`app://localhost/@file?path=${encodeURIComponent(path)}`).then(async (response) => {
        const body = new Uint8Array(await response.arrayBuffer());
        let sum = 0;
        for (const b of body) sum = (sum * 31 + b) % 1000000007;
        done({ status: response.status, length: body.length, sum });
      }, (failure) => done({ failure: String(failure) }));
    }, file);
    let sum = 0;
    for (const b of bytes) sum = (sum * 31 + b) % 1000000007;
    assert.deepEqual(read, { status: 200, length: bytes.length, sum });

    const missing = join(app.dirs.root, 'bytes', 'none.bin');
    const failed = await app.browser.executeAsync((path, done) => {
      fetch(`app://localhost/@file?path=${encodeURIComponent(path)}`).then(async (response) => done({ status: response.status, text: await response.text() }));
    }, missing);
    assert.deepEqual(failed, { status: 404, text: `${missing}: No such file or directory` });
  });
});

describe('content-security rules', () => {
  let server;
  let origin;
  const requests = [];

  before(async () => {
    server = createServer((request, response) => {
      requests.push(request.url);
      const types = { '/foreign.js': 'text/javascript', '/foreign.css': 'text/css', '/foreign.png': 'image/png' };
      response.writeHead(200, { 'Content-Type': types[request.url] ?? 'text/plain', 'Access-Control-Allow-Origin': '*' });
      if (request.url === '/foreign.js') response.end('window.__foreignScriptRan = true;');
      else if (request.url === '/foreign.css') response.end('body { --foreign-style: applied; }');
      else response.end(Buffer.from(PNG_1X1, 'base64'));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    origin = `http://127.0.0.1:${server.address().port}`;
  });
  after(() => new Promise((done) => server.close(done)));

  test('another origin\'s script, style and image are blocked; inline styles and data: images work', async () => {
    const result = await app.browser.executeAsync(
      (origin, png, done) => {
        const violations = [];
        document.addEventListener('securitypolicyviolation', (event) =>
          violations.push({ uri: event.blockedURI, directive: event.effectiveDirective || event.violatedDirective }),
        );
        const settle = (element) =>
          new Promise((resolve) => {
            element.addEventListener('load', () => resolve('load'));
            element.addEventListener('error', () => resolve('error'));
            setTimeout(() => resolve('timeout'), 3000);
          });
        const script = document.createElement('script');
        script.src = `${origin}/foreign.js`;
        const style = document.createElement('link');
        style.rel = 'stylesheet';
        style.href = `${origin}/foreign.css`;
        const image = document.createElement('img');
        image.src = `${origin}/foreign.png`;
        const inline = document.createElement('div');
        inline.setAttribute('style', 'color: rgb(1, 2, 3)');
        const dataImage = document.createElement('img');
        dataImage.src = `data:image/png;base64,${png}`;
        const waits = [settle(script), settle(style), settle(image), settle(dataImage)];
        document.head.append(script, style);
        document.body.append(image, inline, dataImage);
        Promise.all(waits).then(([scriptEnd, styleEnd, imageEnd, dataEnd]) =>
          setTimeout(
            () =>
              done({
                scriptEnd,
                styleEnd,
                imageEnd,
                dataEnd,
                dataWidth: dataImage.naturalWidth,
                scriptRan: window.__foreignScriptRan === true,
                foreignStyle: getComputedStyle(document.body).getPropertyValue('--foreign-style').trim(),
                inlineColor: getComputedStyle(inline).color,
                violations,
              }),
            100,
          ),
        );
      },
      origin,
      PNG_1X1,
    );
    assert.equal(result.scriptRan, false);
    assert.equal(result.scriptEnd, 'error');
    assert.equal(result.foreignStyle, '');
    assert.equal(result.imageEnd, 'error');
    for (const [file, directive] of [
      ['foreign.js', /script-src|default-src/],
      ['foreign.css', /style-src/],
      ['foreign.png', /img-src/],
    ]) {
      const hit = result.violations.find((v) => v.uri.includes(file));
      assert.ok(hit, `no violation reported for ${file}: ${JSON.stringify(result.violations)}`);
      assert.match(hit.directive, directive);
    }
    assert.deepEqual(requests, [], 'the policy, not the network, must stop them');
    assert.equal(result.inlineColor, 'rgb(1, 2, 3)');
    assert.equal(result.dataEnd, 'load');
    assert.equal(result.dataWidth, 1);
  });

  test('fetch to another origin is blocked', async () => {
    const outcome = await app.browser.executeAsync((origin, done) => {
      fetch(`${origin}/foreign.js`).then(
        () => done('loaded'),
        () => done('blocked'),
      );
    }, origin);
    assert.equal(outcome, 'blocked');
    assert.deepEqual(requests, []);
  });
});

describe('navigation', () => {
  test('web links go to the user\'s browser as one argument; the page stays', async () => {
    const link = "https://example.org/docs?a=1&b=$(touch${IFS}/tmp/glimby-pwned);x'y";
    await app.browser.execute((link) => {
      const anchor = document.createElement('a');
      anchor.href = link;
      document.body.append(anchor);
      anchor.click();
    }, link);
    const calls = await waitFor(() => existsSync(xdgLog) && readFileSync(xdgLog, 'utf8').trim(), {
      message: 'xdg-open',
    });
    const normalised = await app.browser.execute((link) => new URL(link).href, link);
    assert.deepEqual(JSON.parse(calls.split('\n')[0]), [normalised]);
    assert.equal(await app.browser.getUrl(), APP_URL);
    assert.equal(existsSync('/tmp/glimby-pwned'), false);
  });

  test('other schemes are refused', async () => {
    writeFileSync(xdgLog, '');
    for (const target of ['file:///etc/hostname', 'app://elsewhere/index.html', 'data:text/html,<p>x</p>']) {
      await app.browser.execute((target) => {
        window.location.href = target;
      }, target);
      await new Promise((done) => setTimeout(done, 300));
      assert.equal(await app.browser.getUrl(), APP_URL, target);
    }
    assert.equal(readFileSync(xdgLog, 'utf8'), '');
  });

  test('messages from any other page are refused', async () => {
    await app.browser.url('about:blank');
    const answer = await app.invoke('default_projects_root');
    assert.equal(answer.ok, false);
    await app.browser.url(APP_URL);
    await app.waitForPage();
    assert.equal((await app.invoke('default_projects_root')).ok, true);
  });
});

describe('paths as they are', () => {
  // The file system holds the name's bytes; the page sees them with U+FFFD for the byte that
  // is not UTF-8, and the commands find the file again by that spelling.
  test('a source whose name is not valid UTF-8 opens in the editor and saves to its own file', async () => {
    await app.browser.url(APP_URL);
    await app.waitForWorkbenchReady();
    const manifestPath = writeProject(app.dirs.root, 'Odd Names', 'c64');
    const odd = Buffer.concat([Buffer.from(join(app.dirs.root, 'Odd Names', 'src', 'caf')), Buffer.from([0xff]), Buffer.from('.cbs')]);
    writeFileSync(odd, 'PRINT "odd name"\n');
    await openProjectFolder(app, manifestPath);
    const tab = await app.browser.$('//div[@data-testid="document-tab"][.//span[contains(@class,"documents-tab-name") and text()="caf\uFFFD.cbs"]]');
    await tab.waitForExist({ timeout: 15_000 });
    await tab.click();
    await waitFor(
      () => app.browser.execute(() => (document.querySelector('[data-testid="code-editor"] .cm-content')?.textContent ?? '').replace(/\u00a0/g, ' ').includes('PRINT "odd name"')),
      { message: 'the odd-named file in the editor' },
    );
    const editor = await app.browser.$('[data-testid="code-editor"] .cm-content');
    await editor.click();
    await app.browser.keys(['Control', 'End']);
    await app.browser.keys(['Control']);
    for (const key of 'PRINT 2') await app.browser.keys([key]);
    await app.browser.keys(['Control', 's']);
    await app.browser.keys(['Control']);
    await waitFor(() => readFileSync(odd, 'utf8').includes('PRINT 2'), { message: 'the save to reach the file with the odd name' });
    await app.screenshot(join(app.dirs.root, 'odd-name.png'));
    assert.equal(existsSync(join(app.dirs.root, 'Odd Names', 'src', 'caf\uFFFD.cbs')), false);
  });
});

const PNG_1X1 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
