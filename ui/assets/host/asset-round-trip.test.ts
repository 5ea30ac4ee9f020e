// Every asset kind through the host's real flows on a real folder: create, edit, save, then
// reopen from disk in a fresh host and compare. The files are written by each kind's own
// format and must be read back by it.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAssetLists, type AssetArray, type FileWorkshopKey } from '../frame/workshops';
import { sidTuneFromJson, sidTuneToJson } from '../../music/sid/sid-tune-format';
import { newNesTileMap } from '../tilemap/nes-tilemap-format';
import { WORKSHOP_FORMATS } from '../workshop-registry';
import { assetHost, resetAssetHost, setHostServices } from './asset-host';
import { createAsset, openProjectAsset, saveAsset } from './asset-flows';
import { convertCharsetDump } from './import-flows';
import { setFlowDeps } from './flow-deps';
import { slotOf } from './host-state-model';
import type { HostProject } from './project-port';

let folder: string;
let project: HostProject;
let logs: string[];

async function invoke<T>(name: string, args: Record<string, unknown>): Promise<T> {
  const path = args.path as string;
  switch (name) {
    case 'read_source_file':
      return readFileSync(path, 'utf8') as T;
    case 'read_binary_file':
      return [...readFileSync(path)] as T;
    case 'save_source_file':
      mkdirSync(dirname(path), { recursive: true });
      writeFileSync(path, args.content as string);
      return null as T;
  }
  throw `unexpected ${name}`;
}

beforeEach(() => {
  folder = mkdtempSync(join(tmpdir(), 'glimby-assets-'));
  logs = [];
  project = {
    manifestPath: join(folder, 'game.glimby'),
    folder,
    buildTarget: 'c64',
    targets: ['c64'],
    targetLabel: 'Commodore 64',
    assets: emptyAssetLists(),
  };
  resetAssetHost();
  const log = (kind: string, text: string) => logs.push(`${kind}: ${text}`);
  setHostServices({ log, ask: async () => true });
  setFlowDeps({
    invoke,
    log,
    ask: async () => true,
    project: () => project,
    updateManifest: async (change) => {
      if (change.assets) project = { ...project, assets: change.assets };
    },
    desktop: () => true,
    activeSourceText: () => null,
    format: async (key) => (WORKSHOP_FORMATS[key] ? WORKSHOP_FORMATS[key]!() : null),
  });
});

afterEach(() => rmSync(folder, { recursive: true, force: true }));

type Asset = Record<string, any>;

interface KindCase {
  key: FileWorkshopKey;
  array: AssetArray;
  name: string;
  options?: unknown;
  /** One edit as the workshop makes it. */
  edit(asset: Asset): Asset;
  /** What the workshop hands its save (the SID workshop passes the tune's JSON object). */
  saved?(asset: Asset): unknown;
}

const paint = (asset: Asset) => ({ ...asset, frames: [[[1, ...asset.frames[0][0].slice(1)], ...asset.frames[0].slice(1)], ...asset.frames.slice(1)] });
const firstCell = (layer: Asset, value: string | number) => ({ ...layer, cells: [value, ...layer.cells.slice(1)] });

const KINDS: KindCase[] = [
  { key: 'sprites', array: 'sprites', name: 'ship', edit: paint },
  { key: 'nesSprites', array: 'sprites', name: 'hero.nessprite.json', edit: paint },
  { key: 'atariSprites', array: 'sprites', name: 'ufo.atari8sprite.json', edit: paint },
  { key: 'atari7800Sprites', array: 'sprites', name: 'knight.atari7800sprite.json', edit: paint },
  { key: 'appleII', array: 'sprites', name: 'man', options: { preset: 'hgr-sprite', mode: 'hires' }, edit: paint },
  {
    key: 'charset',
    array: 'charsets',
    name: 'font',
    // The workshop always saves its palette.
    edit: (set) => ({ ...set, palette: { background: 6, color1: 2, color2: 5, cell: 1 }, glyphs: [set.glyphs[0], [[1, 0, 0, 0, 0, 0, 0, 1], ...set.glyphs[1].slice(1)], ...set.glyphs.slice(2)] }),
  },
  { key: 'shapes', array: 'shapes', name: 'art', edit: (set) => ({ ...set, shapes: [{ ...set.shapes[0], glyph: [[1, 1, 0, 0, 0, 0, 0, 0], ...set.shapes[0].glyph.slice(1)] }] }) },
  { key: 'tiles', array: 'tilemaps', name: 'level', edit: (map) => ({ ...map, layers: [firstCell(map.layers[0], map.metatiles[1].id)] }) },
  { key: 'nesTiles', array: 'tilemaps', name: 'world', edit: (map) => ({ ...map, layers: [firstCell(map.layers[0], 'solid')] }) },
  { key: 'atari7800Tiles', array: 'tilemaps', name: 'maze', edit: (map) => ({ ...map, screens: [firstCell(map.screens[0], 1)] }) },
  {
    key: 'sidMusic',
    array: 'music',
    name: 'intro',
    edit: (tune) => ({ ...tune, name: 'Intro', patterns: [{ ...tune.patterns[0], rows: [[{ note: 'C-4', instrument: 1, effect: '' }, ...tune.patterns[0].rows[0].slice(1)], ...tune.patterns[0].rows.slice(1)] }] }),
    saved: (tune) => sidTuneToJson(sidTuneFromJson(tune)),
  },
  { key: 'sound', array: 'sounds', name: 'laser', options: { target: 'nes' }, edit: (sound) => ({ ...sound, name: 'Laser', steps: [{ ...sound.steps[0], startHz: 880 }] }) },
  { key: 'music', array: 'music', name: 'theme', edit: (song) => ({ ...song, name: 'Theme', bpm: 140 }) },
];

describe('every asset kind opens again after the host saved it', () => {
  it.each(KINDS)('$key', async ({ key, array, name, options, edit, saved }) => {
    expect(await createAsset(key, name, options)).toBe(true);
    const relative = project.assets[array][0];
    const path = join(folder, relative);
    const created = slotOf(assetHost.get(), key).asset as Asset;
    const edited = edit(created);
    expect(edited).not.toEqual(created);
    expect(await saveAsset(key, saved ? saved(edited) : edited)).toBe(path);

    // A fresh host, as after a restart: the file alone carries the asset.
    resetAssetHost();
    await openProjectAsset(relative, array);
    expect(logs.filter((line) => line.startsWith('error'))).toEqual([]);
    const reopened = slotOf(assetHost.get(), key);
    expect(reopened.currentFile).toBe(path);
    expect(reopened.asset).toEqual(key === 'sidMusic' ? sidTuneFromJson(edited) : edited);
  });
});

describe('NES tile maps', () => {
  // What this version wrote before: the in-memory map itself, chrCount at the top, no profile.
  const oldForm = () => ({ ...newNesTileMap('old.nestilemap.json'), chrCount: 32 });

  it('opens a map written in the old form and writes the full form on its next save', async () => {
    const path = join(folder, 'tiles/old.nestilemap.json');
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, `${JSON.stringify(oldForm(), null, 2)}\n`);
    project = { ...project, assets: { ...project.assets, tilemaps: ['tiles/old.nestilemap.json'] } };
    await openProjectAsset('tiles/old.nestilemap.json', 'tilemaps');
    expect(logs).toEqual(['success: Opened tiles/old.nestilemap.json in the Tilemap Editor.']);
    const map = slotOf(assetHost.get(), 'nesTiles').asset as Asset;
    expect(map.chrCount).toBe(32);

    await saveAsset('nesTiles', map);
    const written = JSON.parse(readFileSync(path, 'utf8'));
    expect(written.chrCount).toBeUndefined();
    expect(written.profile).toEqual({ mode: 'chr-2bpp', tileWidth: 8, tileHeight: 8, chrStart: 0, chrCount: 32 });
  });

  it('names the NES tile map when the explorer refuses a broken one', async () => {
    const path = join(folder, 'tiles/broken.nestilemap.json');
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, JSON.stringify({ ...oldForm(), tiles: [] }));
    await openProjectAsset('tiles/broken.nestilemap.json', 'tilemaps');
    expect(logs).toEqual(['error: Could not open tile map tiles/broken.nestilemap.json: Invalid NES tile map project file.']);
    expect(existsSync(path)).toBe(true);
  });
});

describe('imports', () => {
  it('writes a .64c dump as a charset file its reader takes back, glyph for glyph', async () => {
    const dump = join(folder, 'font.64c');
    // A load address, then two glyphs: a top bar, then a left column.
    writeFileSync(dump, Uint8Array.from([0x00, 0x30, 0xff, 0, 0, 0, 0, 0, 0, 0, ...Array(8).fill(0x80)]));
    const charset = await WORKSHOP_FORMATS.charset!();
    const read = charset.parse(await convertCharsetDump(dump), dump) as Asset;
    expect(read.glyphs[0][0]).toEqual([1, 1, 1, 1, 1, 1, 1, 1]);
    expect(read.glyphs[1].map((row: number[]) => row[0])).toEqual(Array(8).fill(1));
    expect(read.glyphs[2].flat().some(Boolean)).toBe(false);
  });
});
