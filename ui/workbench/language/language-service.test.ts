import { beforeEach, describe, expect, it, vi } from 'vitest';

const core = vi.hoisted(() => ({ calls: [] as Array<[string, unknown]>, fail: new Set<string>() }));
vi.mock('../../bridge/bridge', () => ({
  invoke: async (name: string, args: { compilerPath: string; target: string }) => {
    core.calls.push([name, args]);
    if (core.fail.has(args.compilerPath)) throw 'glimbyBASIC was not found. Configure it in Toolchain settings first.';
    return [`${args.compilerPath}/include/api/all.cbi`, `${args.compilerPath}/include/targets/${args.target}/all.cbi`, '/gone.cbi'];
  },
}));

const { apiSources } = await import('./language-service');
const { loadProjectSources } = await import('./source-loading');
const { source } = await import('./source-fixture');

beforeEach(() => {
  core.calls = [];
});

describe('API sources', () => {
  const read = vi.fn(async (path: string) => {
    if (path === '/gone.cbi') throw new Error('missing');
    return `@EXPORT PROC From_${path.length}`;
  });

  it('are fetched once per compiler and target, skipping unreadable files', async () => {
    const first = await apiSources('/opt/a', 'c64', read);
    expect(first.map((s) => [s.id, s.name])).toEqual([
      ['compiler-api:/opt/a/include/api/all.cbi', 'all.cbi'],
      ['compiler-api:/opt/a/include/targets/c64/all.cbi', 'all.cbi'],
    ]);
    expect(first[0].modelPath).toBe('glimbystudio://compiler-api/%2Fopt%2Fa%2Finclude%2Fapi%2Fall.cbi/all.cbi');
    await apiSources('/opt/a', 'c64', read);
    await apiSources('/opt/a', 'nes', read);
    expect(core.calls.map(([, args]) => args)).toEqual([
      { compilerPath: '/opt/a', target: 'c64' },
      { compilerPath: '/opt/a', target: 'nes' },
    ]);
  });

  it('remember a failure as an empty list', async () => {
    core.fail.add('/missing');
    expect(await apiSources('/missing', 'c64', read)).toEqual([]);
    expect(await apiSources('/missing', 'c64', read)).toEqual([]);
    expect(core.calls).toHaveLength(1);
  });
});

describe('closed project sources', () => {
  const files: Record<string, string> = {
    '/p/main.cbs': '',
    '/p/a.cbi': 'INCLUDE "b.cbi"',
    '/p/b.cbi': 'PROC B',
    '/p/c.cbi': 'PROC C',
  };
  const closed = () => ['a.cbi', 'b.cbi', 'c.cbi'].map((name) => ({ ...source(`/p/${name}`, '', name) }));

  it('reads only what the current source can reach, afresh on every request', async () => {
    const reads: string[] = [];
    const read = async (path: string) => {
      reads.push(path);
      return files[path];
    };
    const current = source('/p/main.cbs', 'INCLUDE "a.cbi"', 'main.cbs');
    const loaded = await loadProjectSources(current, [], closed(), {}, 'includes', read);
    expect(loaded.map((s) => [s.name, s.content])).toEqual([
      ['a.cbi', 'INCLUDE "b.cbi"'],
      ['b.cbi', 'PROC B'],
    ]);
    files['/p/b.cbi'] = 'PROC B2';
    const again = await loadProjectSources(current, [], closed(), {}, 'includes', read);
    expect(again[1].content).toBe('PROC B2');
    expect(reads).toEqual(['/p/a.cbi', '/p/b.cbi', '/p/a.cbi', '/p/b.cbi']);
    expect((await loadProjectSources(current, [], closed(), {}, 'everything', read)).map((s) => s.name)).toEqual(['a.cbi', 'b.cbi', 'c.cbi']);
  });
});
