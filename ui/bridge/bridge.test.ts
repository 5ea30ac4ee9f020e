import { describe, expect, it } from 'vitest';
import { base64OfBytes, compactSaveArguments } from './binary-transfer';
import { errorText, invoke, postToCore, shellMode } from './bridge';

describe('bridge outside the desktop shell', () => {
  it('runs in preview mode and answers from the preview', async () => {
    expect(shellMode).toBe('preview');
    await expect(invoke('default_projects_root')).resolves.toMatch(/Programming$/);
  });

  it('rejects an unknown request with a message string', async () => {
    await expect(invoke('stop_emulator', {})).rejects.toBe('stop_emulator is not available in the browser preview.');
  });

  it('simulates a build with the command line the options give', async () => {
    const request = {
      sourcePath: '/demo/src/main.cbs',
      target: 'nes',
      outputType: 'cart',
      keepAssembly: true,
      compilerOptions: { optimize: 'speed', arrayBase: '0', region: 'REGION_PAL', debug: false, showWarnings: true, timings: false, sizeReport: false },
    };
    await expect(invoke('build_source', { request })).resolves.toEqual({
      success: true,
      command: 'glimbybasic build /demo/src/main.cbs --set target=nes --set output-type=cart --set optimize=speed --set region=REGION_PAL --show-warnings',
      stdout: 'Browser preview: simulated nes build completed.',
      stderr: '',
      artifactPath: '/demo/src/main.prg',
      assemblyPath: '/demo/src/assembly/generated.asm',
    });
  });

  it.each([
    ['plain text', 'disk full', 'disk full'],
    ['an Error', new Error('broken pipe'), 'broken pipe'],
    ['anything else', 42, '42'],
  ])('turns %s into the message text', (_label, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});

describe('the desktop channel', () => {
  it('asks for answers as JSON text and parses them, and passes refusals on as text', async () => {
    const sent: unknown[] = [];
    const channel = {
      postMessage: async (message: unknown) => {
        sent.push(message);
        if ((message as { name: string }).name === 'read_source_file') throw 'nope.txt: No such file or directory';
        return JSON.stringify([{ path: 'src/main.cbs', modified: 1, size: 2 }]);
      },
    };
    await expect(postToCore(channel, 'list_project_file_states', { projectPath: '/p/p.glimby' })).resolves.toEqual([{ path: 'src/main.cbs', modified: 1, size: 2 }]);
    await expect(postToCore(channel, 'read_source_file', { path: 'nope.txt' })).rejects.toBe('nope.txt: No such file or directory');
    expect(sent[0]).toEqual({ name: 'list_project_file_states', args: { projectPath: '/p/p.glimby' }, answer: 'text' });
  });
});

describe('what the channel can carry', () => {
  const deep = (levels: number) => {
    let value: unknown = [];
    for (let i = 0; i < levels; i += 1) value = [value];
    return value;
  };

  it.each([
    ['50,000 levels deep', { path: '/p/a', extra: deep(50_000) }, /^The message to save_source_file is nested deeper than 64 levels \(at args\.extra(\[0\])+\), which the channel cannot carry\.$/],
    ['a lone high surrogate', { path: '/p/a', content: 'a\uD800b' }, /^The message to save_source_file holds text that is not valid Unicode \(a lone surrogate half\) in args\.content, which/],
    ['a lone low surrogate in a list', { path: '/p/a', list: ['ok', '\uDC00'] }, /in args\.list\[1\],/],
    ['a lone surrogate in a key', { ['\uD83D']: 1 }, /holds a key that is not valid Unicode/],
  ])('refuses %s before sending, and sends nothing', async (_label, args, message) => {
    const sent: unknown[] = [];
    const channel = { postMessage: async (m: unknown) => (sent.push(m), 'null') };
    await expect(postToCore(channel, 'save_source_file', args)).rejects.toMatch(message);
    expect(sent).toEqual([]);
  });

  it('passes what it can carry: whole surrogate pairs, 60 levels, long byte lists', async () => {
    const channel = { postMessage: async () => 'null' };
    await expect(postToCore(channel, 'save_source_file', { content: 'emoji 😀', extra: deep(60), bytes: new Array(100_000).fill(7) })).resolves.toBeNull();
  });
});

describe('binary transfers', () => {
  it('writes bytes as base64, the same for lists and typed arrays, in chunks beyond one call', () => {
    expect(base64OfBytes([77, 97, 110])).toBe('TWFu');
    expect(base64OfBytes(Uint8Array.from([0, 1, 2, 255]))).toBe('AAEC/w==');
    const big = Uint8Array.from({ length: 200_003 }, (_, i) => (i * 7) & 255);
    expect(base64OfBytes(big)).toBe(Buffer.from(big).toString('base64'));
  });

  it('sends a save\'s bytes as base64 and leaves a list with anything else in it to the core', () => {
    expect(compactSaveArguments({ path: '/p/a.bin', bytes: [1, 2, 3] })).toEqual({ path: '/p/a.bin', bytes: 'AQID' });
    expect(compactSaveArguments({ path: '/p/a.bin', bytes: Uint8Array.from([1, 2, 3]) })).toEqual({ path: '/p/a.bin', bytes: 'AQID' });
    expect(compactSaveArguments({ path: '/p/a.bin', bytes: [1, 256] })).toEqual({ path: '/p/a.bin', bytes: [1, 256] });
    expect(compactSaveArguments({ path: '/p/a.bin', bytes: 'AQID' })).toEqual({ path: '/p/a.bin', bytes: 'AQID' });
  });
});
