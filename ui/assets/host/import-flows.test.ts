import { beforeEach, describe, expect, it } from 'vitest';
import type { AssetFormat } from '../frame/workshop-contract';
import { emptyAssetLists } from '../frame/workshops';
import { shapesFormat } from '../shapes/shapes-format';
import { newShapeSet, serialiseShapeSet } from '../shapes/shapes-model';
import { assetHost, resetAssetHost, setHostServices } from './asset-host';
import { setFlowDeps } from './flow-deps';
import { slotOf } from './host-state-model';
import { CHARSET_IMPORT_FILTER, convertCharsetDump, importCharsetFile, loadImportedAssets, openAssetFilesFromOutside } from './import-flows';
import type { HostProject } from './project-port';

let files: Map<string, string>;
let logs: string[];
let project: HostProject | null;
let manifestWrites: number;
let dialogAnswer: string[] | null;
let dialogsAsked: unknown[];

// A charset format whose binary reader turns a dump into { bytes }.
const charsetFormat: AssetFormat = {
  parse: (text) => JSON.parse(text),
  serialise: (asset) => `${JSON.stringify(asset, null, 2)}\n`,
  binary: { extensions: ['.64c'], parse: (bytes) => ({ bytes: [...bytes] }) },
  fresh: () => ({}),
};

beforeEach(() => {
  files = new Map([
    ['/outside/art.shapes.json', serialiseShapeSet(newShapeSet('tiles'))],
    ['/outside/font.64c', 'AB'],
    ['/outside/broken.shapes.json', '{'],
  ]);
  logs = [];
  manifestWrites = 0;
  dialogAnswer = null;
  dialogsAsked = [];
  project = { manifestPath: '/p/g.glimby', folder: '/p', buildTarget: 'c64', targets: ['c64'], targetLabel: 'Commodore 64', assets: emptyAssetLists() };
  resetAssetHost();
  setHostServices({ log: (kind, text) => logs.push(`${kind}: ${text}`), ask: async () => true });
  setFlowDeps({
    project: () => project,
    log: (kind, text) => logs.push(`${kind}: ${text}`),
    updateManifest: async (change) => {
      manifestWrites += 1;
      if (project && change.assets) project = { ...project, assets: change.assets };
    },
    activeSourceText: () => null,
    openDialog: async (options) => {
      dialogsAsked.push(options);
      return dialogAnswer;
    },
    format: async (key) => (key === 'shapes' ? shapesFormat : key === 'charset' ? charsetFormat : null),
    invoke: async <T,>(name: string, args: Record<string, unknown>) => {
      const path = args.path as string;
      if (name === 'read_source_file' || name === 'read_binary_file') {
        if (!files.has(path)) throw `${path}: No such file or directory`;
        return (name === 'read_source_file' ? files.get(path) : [...new TextEncoder().encode(files.get(path))]) as T;
      }
      if (name === 'file_state') return (files.has(path) ? { kind: 'file', size: 0, modified: 0 } : null) as T;
      if (name === 'copy_project_file') files.set(args.nextPath as string, files.get(path)!);
      if (name === 'save_source_file') files.set(path, args.content as string);
      return null as T;
    },
  });
});

describe('asset files from outside', () => {
  it('copies into the folder under a free name, lists it and opens it there', async () => {
    files.set('/p/shapes/art.shapes.json', 'someone else');
    expect(await openAssetFilesFromOutside(['/outside/art.shapes.json', '/outside/notes.txt'])).toEqual(['/outside/notes.txt']);
    expect(files.get('/p/shapes/art.shapes.json')).toBe('someone else');
    expect(files.get('/p/shapes/art-2.shapes.json')).toBe(files.get('/outside/art.shapes.json'));
    expect(project!.assets.shapes).toEqual(['shapes/art-2.shapes.json']);
    expect(slotOf(assetHost.get(), 'shapes').currentFile).toBe('/p/shapes/art-2.shapes.json');
    expect(logs).toEqual(['success: Added and opened shape set shapes/art-2.shapes.json']);
  });

  it('opens without a current file when no project is open', async () => {
    project = null;
    await openAssetFilesFromOutside(['/outside/art.shapes.json']);
    expect(assetHost.get()).toMatchObject({ open: 'shapes', slots: { shapes: { currentFile: null } } });
    expect(logs).toEqual(['info: Opened shape set. Save a project first to add it to project assets.']);
  });

  it('converts a .64c dump into JSON and never writes the dump', async () => {
    await openAssetFilesFromOutside(['/outside/font.64c']);
    expect(JSON.parse(files.get('/p/charsets/font.c64charset.json')!)).toEqual({ bytes: [65, 66] });
    expect([...files.keys()].filter((path) => path.endsWith('.64c'))).toEqual(['/outside/font.64c']);
    expect(slotOf(assetHost.get(), 'charset').currentFile).toBe('/p/charsets/font.c64charset.json');
  });

  it("gives an import a dump's charset project as JSON text, and the reader's refusal as its failure", async () => {
    expect(await convertCharsetDump('/outside/font.64c')).toBe('{\n  "bytes": [\n    65,\n    66\n  ]\n}\n');
    await expect(convertCharsetDump('/outside/missing.64c')).rejects.toMatch(/No such file/);
  });

  it('loads the files an import placed, reporting the broken one, the shapes editor left on screen', async () => {
    files.set('/p/shapes/art.shapes.json', files.get('/outside/art.shapes.json')!);
    files.set('/p/shapes/broken.shapes.json', '{');
    files.set('/p/charsets/font.64c', 'AB');
    await loadImportedAssets(['shapes/art.shapes.json', 'shapes/broken.shapes.json', 'charsets/font.64c', 'src/main.cbs']);
    expect(logs).toEqual([expect.stringMatching(/^error: Could not import broken\.shapes\.json: /)]);
    expect(slotOf(assetHost.get(), 'charset')).toEqual({ asset: { bytes: [65, 66] }, currentFile: '/p/charsets/font.64c' });
    // The shapes editor comes after the charset editor, so it is the one left on screen.
    expect(assetHost.get()).toMatchObject({ open: 'shapes', slots: { shapes: { currentFile: '/p/shapes/art.shapes.json' } } });
  });
});

describe("the charset workshop's Import", () => {
  it('asks for a charset file and copies a .64c dump into charsets/ as a charset project', async () => {
    dialogAnswer = ['/outside/font.64c'];
    await importCharsetFile();
    expect(dialogsAsked).toEqual([{ purpose: 'importCharset', filters: [CHARSET_IMPORT_FILTER] }]);
    expect(JSON.parse(files.get('/p/charsets/font.c64charset.json')!)).toEqual({ bytes: [65, 66] });
    expect(project!.assets.charsets).toEqual(['charsets/font.c64charset.json']);
    expect(slotOf(assetHost.get(), 'charset').currentFile).toBe('/p/charsets/font.c64charset.json');
  });

  it.each([
    ['c64', '/p/charsets/glyphs.c64charset.json', 'charsets/glyphs.c64charset.json'],
    ['atari8', '/p/tiles/glyphs.atari8tiles.json', 'tiles/glyphs.atari8tiles.json'],
  ])('copies a plain .json of the %s side under its ending, so the project lists it', async (target, copy, listedPath) => {
    files.set('/outside/glyphs.json', JSON.stringify({ target }));
    dialogAnswer = ['/outside/glyphs.json'];
    await importCharsetFile();
    expect(files.get(copy)).toBe(files.get('/outside/glyphs.json'));
    expect(project!.assets.charsets).toEqual([listedPath]);
    expect(assetHost.get()).toMatchObject({ open: 'charset', slots: { charset: { currentFile: copy } } });
    expect(logs).toEqual([`success: Added and opened ${target === 'atari8' ? 'tile set' : 'charset'} ${listedPath}`]);
  });

  it('writes nothing when the dialog is cancelled or the file cannot be read', async () => {
    const before = new Map(files);
    await importCharsetFile();
    files.set('/outside/notes.json', '{ broken');
    before.set('/outside/notes.json', '{ broken');
    dialogAnswer = ['/outside/notes.json'];
    await importCharsetFile();
    expect(files).toEqual(before);
    expect(manifestWrites).toBe(0);
    expect(logs).toEqual([expect.stringMatching(/^error: Could not import charset notes\.json: /)]);
  });
});
