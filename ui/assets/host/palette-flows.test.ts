import { beforeEach, describe, expect, it } from 'vitest';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import { emptyAssetLists } from '../frame/workshops';
import { resetAssetHost, assetHost } from './asset-host';
import { setFlowDeps } from './flow-deps';
import { changeSharedPalettes, loadSharedPalettes, sharedPalettes } from './palette-flows';
import type { HostProject, ManifestChange } from './project-port';

let files: Map<string, string>;
let logs: string[];
let writes: ManifestChange[];
let project: HostProject;

const at = (relative: string) => `/p/${relative}`;

beforeEach(() => {
  files = new Map();
  logs = [];
  writes = [];
  project = {
    manifestPath: '/p/game.glimby',
    folder: '/p',
    buildTarget: 'atari7800',
    targets: ['atari7800'],
    targetLabel: 'Atari 7800',
    assets: { ...emptyAssetLists(), sprites: ['sprites/nes.nessprite.json', 'sprites/ship.atari7800sprite.json'], tilemaps: ['tiles/bad.atari7800tilemap.json'] },
  };
  resetAssetHost();
  setFlowDeps({
    project: () => project,
    log: (kind, text) => logs.push(`${kind}: ${text}`),
    updateManifest: async (change) => void writes.push(change),
    invoke: async <T,>(name: string, args: Record<string, unknown>) => {
      const path = args.path as string;
      if (name === 'read_source_file') {
        if (!files.has(path)) throw `${path}: No such file or directory`;
        return files.get(path) as T;
      }
      files.set(path, args.content as string);
      return null as T;
    },
  });
});

describe('shared Atari 7800 palettes', () => {
  it('adopts from Atari 7800 assets only, never from an NES sprite', async () => {
    files.set(at('sprites/nes.nessprite.json'), JSON.stringify({ palettes: [[1, 1, 1]] }));
    files.set(at('sprites/ship.atari7800sprite.json'), JSON.stringify({ palettes: [[50, 51, 52]], palette: 0 }));
    await loadSharedPalettes();
    expect(sharedPalettes.get()[0]).toEqual([0, 50, 51, 52]);
    expect(writes).toHaveLength(1);
    expect(logs).toEqual(["info: Adopted the Atari 7800 palette table from the project's assets into game.glimby."]);
  });

  it('keeps the defaults and writes nothing when no asset qualifies', async () => {
    files.set(at('sprites/nes.nessprite.json'), JSON.stringify({ palettes: [[1, 1, 1]] }));
    await loadSharedPalettes();
    expect(sharedPalettes.get()).toEqual(defaultPaletteTable());
    expect(writes).toEqual([]);
  });

  it('pushes a change into every Atari 7800 asset but the ones open, reporting failures and going on', async () => {
    files.set(at('sprites/ship.atari7800sprite.json'), JSON.stringify({ name: 'ship', palettes: [] }));
    const table = defaultPaletteTable().map((row, index) => (index === 0 ? [0, 9, 9, 9] : row));
    await changeSharedPalettes(table);
    expect(JSON.parse(files.get(at('sprites/ship.atari7800sprite.json'))!)).toEqual({ name: 'ship', palettes: table.map((row) => row.slice(1)) });
    expect(writes).toEqual([{ atari7800ColourRam: table }]);
    expect(logs).toEqual([expect.stringMatching(/^error: Could not update the palette copy in bad\.atari7800tilemap\.json: /)]);

    files.set(at('sprites/ship.atari7800sprite.json'), 'live copy');
    assetHost.update((state) => ({ ...state, slots: { atari7800Sprites: { asset: {}, currentFile: at('sprites/ship.atari7800sprite.json') } } }));
    await changeSharedPalettes(defaultPaletteTable());
    expect(files.get(at('sprites/ship.atari7800sprite.json'))).toBe('live copy');
  });

  it.each([
    ['nested 200,000 deep', `{"palettes":${'['.repeat(200_000)}${']'.repeat(200_000)}}`, 'This Atari 7800 asset file nests its values deeper than the 5 levels its format has.'],
    ['not JSON', '{"palettes": [', 'Invalid Atari 7800 asset project file.'],
  ])('reports a copy %s in one sentence and leaves it as it was', async (_case, text, reason) => {
    files.set(at('tiles/bad.atari7800tilemap.json'), text);
    files.set(at('sprites/ship.atari7800sprite.json'), JSON.stringify({ palettes: [] }));
    await changeSharedPalettes(defaultPaletteTable());
    expect(logs).toEqual([`error: Could not update the palette copy in bad.atari7800tilemap.json: ${reason}`]);
    expect(files.get(at('tiles/bad.atari7800tilemap.json'))).toBe(text);
  });

  it('writes no palette copy outside the project folder, reporting each such entry and going on', async () => {
    const outside = ['../other/evil.atari7800tilemap.json', '/etc/x.atari7800tilemap.json', 'tiles/../../up.atari7800tilemap.json', 'C:/win.atari7800tilemap.json'];
    project.assets = { ...project.assets, sprites: ['sprites/ship.atari7800sprite.json'], tilemaps: outside };
    files.set(at('sprites/ship.atari7800sprite.json'), JSON.stringify({ palettes: [] }));
    for (const path of ['/other/evil.atari7800tilemap.json', '/etc/x.atari7800tilemap.json', '/up.atari7800tilemap.json']) files.set(path, '{"palettes":[]}');
    const before = new Map(files);
    await changeSharedPalettes(defaultPaletteTable());
    expect(logs).toEqual(['evil', 'x', 'up', 'win'].map((name) => `error: Could not update the palette copy in ${name}.atari7800tilemap.json: the file is outside the project folder, so its copy is left as it was`));
    for (const [path, text] of before) if (path !== at('sprites/ship.atari7800sprite.json')) expect(files.get(path)).toBe(text);
    expect(JSON.parse(files.get(at('sprites/ship.atari7800sprite.json'))!).palettes).toHaveLength(8);
  });
});
