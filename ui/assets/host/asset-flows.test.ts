import { beforeEach, describe, expect, it } from 'vitest';
import { includeHeaderLine } from '../frame/include-header';
import { emptyAssetLists, type AssetLists } from '../frame/workshops';
import { shapesFormat } from '../shapes/shapes-format';
import { newShapeSet, serialiseShapeSet } from '../shapes/shapes-model';
import { assetHost, reportWorkshopStatus, resetAssetHost, setHostServices } from './asset-host';
import { autoSaveAsset, bankReplaceQuestion, createAsset, deleteAsset, exportInclude, loadCharsetSources, loadExportIncludeText, loadExportNames, loadExportSources, openProjectAsset, renameAsset, saveAsset } from './asset-flows';
import { atari7800SpriteHostFormat } from '../atari7800-sprite/atari7800-sprite-host-format';
import { newApiSprite, serialiseAtari7800Sprite } from '../atari7800-sprite/atari7800-sprite-format';
import { charsetHostFormat } from '../charset/charset-host-format';
import { newCharsetAsset } from '../charset/charset-format';
import { newApple2Asset } from '../apple2/apple2-format';
import { apple2HostFormat } from '../apple2/apple2-host-format';
import { spriteHostFormat } from '../c64-sprite/sprite-host-format';
import { newC64Sprite, serialiseC64Sprite } from '../c64-sprite/sprite-format';
import { AutoSaveTimer } from '../../common/auto-save-timer';
import { setFlowDeps } from './flow-deps';
import { slotOf } from './host-state-model';
import type { HostProject, ManifestChange } from './project-port';
import { soundHostFormat } from '../../music/sfx/sfx-host-format';
import { newSound } from '../../music/sfx/sfx-model';
import { writeSound } from '../../music/sfx/sfx-format';
import { songHostFormat } from '../../music/song/song-host-format';

// An in-memory project folder behind the file commands the flows use.
let files: Map<string, string>;
let logs: string[];
let questions: string[];
let answers: boolean[];
let dialogAnswer: string | null;
let manifestWrites: ManifestChange[];
let opened: { path: string; text: string }[];
let project: HostProject | null;

const FOLDER = '/p/game';
const at = (relative: string) => `${FOLDER}/${relative}`;

function makeProject(assets: Partial<AssetLists> = {}): HostProject {
  return {
    manifestPath: `${FOLDER}/game.glimby`,
    folder: FOLDER,
    buildTarget: 'c64',
    targets: ['c64'],
    targetLabel: 'Commodore 64',
    assets: { ...emptyAssetLists(), ...assets },
  };
}

async function invoke<T>(name: string, args: Record<string, unknown>): Promise<T> {
  const path = args.path as string;
  switch (name) {
    case 'read_source_file':
    case 'read_binary_file':
      if (!files.has(path)) throw `${path}: No such file or directory`;
      if (name === 'read_source_file') return files.get(path) as T;
      // What save_binary_file stored comes back as its bytes.
      return (files.get(path)!.startsWith('bytes:') ? files.get(path)!.slice(6).split(',').map(Number) : [...new TextEncoder().encode(files.get(path))]) as T;
    case 'save_source_file':
      if (path.includes('/readonly/')) throw `${path}: Permission denied`;
      files.set(path, args.content as string);
      return null as T;
    case 'save_binary_file':
      if (path.includes('/readonly/')) throw `${path}: Permission denied`;
      files.set(path, `bytes:${(args.bytes as number[]).join(',')}`);
      return null as T;
    case 'rename_project_file':
      files.set(args.nextPath as string, files.get(path)!);
      files.delete(path);
      return null as T;
    case 'delete_project_file':
      files.delete(path);
      return null as T;
    case 'list_project_files':
      return [...files.keys()].map((file) => file.slice(FOLDER.length + 1)) as T;
    case 'file_state':
      return (files.has(path) ? { kind: 'file', size: files.get(path)!.length, modified: 0 } : null) as T;
  }
  throw `unexpected ${name}`;
}

beforeEach(() => {
  files = new Map();
  logs = [];
  questions = [];
  answers = [];
  dialogAnswer = null;
  manifestWrites = [];
  opened = [];
  project = makeProject();
  resetAssetHost();
  const ask = async (question: string) => {
    questions.push(question);
    return answers.shift() ?? false;
  };
  setHostServices({ log: (kind, text) => logs.push(`${kind}: ${text}`), ask });
  setFlowDeps({
    invoke,
    log: (kind, text) => logs.push(`${kind}: ${text}`),
    ask,
    saveDialog: async () => dialogAnswer,
    openDocument: (path, text) => opened.push({ path, text }),
    project: () => project,
    updateManifest: async (change) => {
      manifestWrites.push(change);
      if (project && change.assets) project = { ...project, assets: change.assets };
    },
    desktop: () => true,
    activeSourceText: () => null,
    format: async (key) =>
      key === 'shapes'
        ? shapesFormat
        : key === 'charset'
          ? charsetHostFormat
          : key === 'sprites'
            ? spriteHostFormat
            : key === 'sound'
              ? soundHostFormat
              : key === 'music'
                ? songHostFormat
                : key === 'atari7800Sprites'
                  ? atari7800SpriteHostFormat
                  : key === 'appleII'
                    ? apple2HostFormat
                    : null,
  });
});

describe('create', () => {
  it('writes a fresh set named after the typed name, lists it and opens it', async () => {
    expect(await createAsset('shapes', 'Level Tiles')).toBe(true);
    const path = at('shapes/Level Tiles.shapes.json');
    expect(JSON.parse(files.get(path)!)).toMatchObject({ role: 'tiles', shapes: [{ name: 'TILE' }] });
    expect(project!.assets.shapes).toEqual(['shapes/Level Tiles.shapes.json']);
    expect(assetHost.get()).toMatchObject({ open: 'shapes', slots: { shapes: { currentFile: path } } });
    expect(logs).toEqual(['success: Created new shape set shapes/Level Tiles.shapes.json']);
  });

  it('never replaces an existing file: the new set takes the next free name', async () => {
    files.set(at('shapes/art.shapes.json'), 'hand-made');
    project = makeProject({ shapes: ['shapes/art-2.shapes.json'] });
    expect(await createAsset('shapes', 'art.json')).toBe(true);
    expect(files.get(at('shapes/art.shapes.json'))).toBe('hand-made');
    expect(files.has(at('shapes/art-3.shapes.json'))).toBe(true);
    expect(logs).toEqual(['success: Created new shape set shapes/art-3.shapes.json']);
  });

  it.each([
    ['no project', () => (project = null), 'art', 'info: Create or open a project before creating a shape set.'],
    ['a folder separator', () => undefined, 'sub/art', 'error: Shape set names cannot contain folder separators.'],
    ['a backslash', () => undefined, 'sub\\art', 'error: Shape set names cannot contain folder separators.'],
    ['a failed write', () => (project = { ...makeProject(), folder: '/p/readonly' }), 'art', 'error: Could not create shape set: /p/readonly/shapes/art.shapes.json: Permission denied'],
  ])('refuses with %s and writes nothing to the project', async (_case, arrange, name, message) => {
    arrange();
    expect(await createAsset('shapes', name)).toBe(false);
    expect(logs).toEqual([message]);
    expect(manifestWrites).toEqual([]);
    expect(assetHost.get().open).toBeNull();
  });
});

describe('save', () => {
  const set = newShapeSet('sprites');

  it('asks for a path the first time, lists it, then saves to it without asking', async () => {
    dialogAnswer = at('shapes/ships.shapes.json');
    expect(await saveAsset('shapes', set)).toBe(dialogAnswer);
    expect(files.get(dialogAnswer)).toBe(serialiseShapeSet(set));
    expect(project!.assets.shapes).toEqual(['shapes/ships.shapes.json']);
    dialogAnswer = null;
    expect(await saveAsset('shapes', set)).toBe(at('shapes/ships.shapes.json'));
    expect(logs).toEqual(['success: Saved shape set shapes/ships.shapes.json', 'success: Saved shape set shapes/ships.shapes.json']);
    expect(manifestWrites).toHaveLength(1);
  });

  it('saves outside the project only after the user agrees, and never lists it', async () => {
    dialogAnswer = '/elsewhere/ships.shapes.json';
    expect(await saveAsset('shapes', set)).toBeNull();
    expect(files.size).toBe(0);
    expect(questions[0]).toMatch(/^ships\.shapes\.json is outside \/p\/game, the project folder\.\n\nGlimby Studio records assets/);
    expect(logs).toEqual(['info: ships.shapes.json was not saved. Choose a folder inside /p/game to keep it in the project.']);
    answers = [true];
    expect(await saveAsset('shapes', set)).toBe(dialogAnswer);
    expect(manifestWrites).toEqual([]);
    expect(logs[1]).toBe('success: Saved shape set /elsewhere/ships.shapes.json outside the project, so the project does not list it.');
  });

  it('keeps the asset and reports a failed write', async () => {
    dialogAnswer = '/p/readonly/x.shapes.json';
    project = null;
    expect(await saveAsset('shapes', set)).toBeNull();
    expect(logs).toEqual(['error: Could not save shape set: /p/readonly/x.shapes.json: Permission denied']);
    expect(slotOf(assetHost.get(), 'shapes').currentFile).toBeNull();
  });

  it.each([
    ['charset', newCharsetAsset('c64'), 'charsets/font', 'charsets/font.c64charset.json'],
    ['charset', newCharsetAsset('atari8'), 'tiles/font.json', 'tiles/font.atari8tiles.json'],
    ['shapes', set, 'shapes/ships.shapes.json', 'shapes/ships.shapes.json'],
    ['appleII', newApple2Asset('lores-sprite'), 'sprites/man', 'sprites/man.apple2lores.json'],
    ['appleII', newApple2Asset('hgr-sprite'), 'sprites/man.apple2graphics.json', 'sprites/man.apple2graphics.json'],
  ] as const)('the %s Save dialog gives a name without its extension the kind\'s one: %s', async (key, asset, typed, written) => {
    dialogAnswer = at(typed);
    expect(await saveAsset(key, asset)).toBe(at(written));
    expect([...files.keys()]).toEqual([at(written)]);
    expect(Object.values(project!.assets).flat()).toEqual([written]);
  });

  it('asks before the added extension would replace another file', async () => {
    files.set(at('shapes/ships.shapes.json'), 'older');
    dialogAnswer = at('shapes/ships');
    expect(await saveAsset('shapes', set)).toBeNull();
    expect(questions).toEqual(['ships.shapes.json already exists. Replace it?']);
    expect(files.get(at('shapes/ships.shapes.json'))).toBe('older');
  });

  it('saves a charset read from a .64c dump as JSON beside it, never over the dump', async () => {
    files.set(at('charsets/font.64c'), 'binary');
    assetHost.update((state) => ({ ...state, slots: { charset: { asset: {}, currentFile: at('charsets/font.64c') } } }));
    expect(await saveAsset('charset', { glyphs: [] })).toBe(at('charsets/font.c64charset.json'));
    expect(files.get(at('charsets/font.64c'))).toBe('binary');
    expect(project!.assets.charsets).toEqual(['charsets/font.c64charset.json']);
  });
});

describe('open from the project tree', () => {
  it('loads a shape set with its path as current file', async () => {
    files.set(at('shapes/art.shapes.json'), serialiseShapeSet(newShapeSet('tiles')));
    await openProjectAsset('shapes/art.shapes.json', 'shapes');
    expect(logs).toEqual(['success: Opened shapes/art.shapes.json in the Portable Shapes Editor.']);
    expect(assetHost.get()).toMatchObject({ open: 'shapes', slots: { shapes: { currentFile: at('shapes/art.shapes.json') } } });
  });

  it.each([
    ['not JSON', 'nope', /^error: Could not open shape set shapes\/bad\.shapes\.json: Invalid portable shapes project file\.$/],
    ['another format', JSON.stringify({ format: 'glimbystudio-c64-sprite', version: 1 }), /Invalid portable shapes project file\.$/],
  ])('reports a file that is %s and changes nothing', async (_case, text, message) => {
    files.set(at('shapes/bad.shapes.json'), text);
    await openProjectAsset('shapes/bad.shapes.json', 'shapes');
    expect(logs).toHaveLength(1);
    expect(logs[0]).toMatch(message);
    expect(assetHost.get().open).toBeNull();
  });

  it('asks before replacing unsaved edits, and keeps them on Cancel', async () => {
    const first = newShapeSet('sprites');
    assetHost.update((state) => ({ ...state, slots: { shapes: { asset: first, currentFile: at('shapes/a.shapes.json') } } }));
    reportWorkshopStatus('shapes', { dirty: true });
    files.set(at('shapes/b.shapes.json'), serialiseShapeSet(newShapeSet('tiles')));
    await openProjectAsset('shapes/b.shapes.json', 'shapes');
    expect(questions).toEqual(['Portable Shapes Editor has unsaved changes. Discard them?']);
    expect(slotOf(assetHost.get(), 'shapes').asset).toBe(first);
  });
});

describe('include export', () => {
  const text = `${includeHeaderLine('shapes', 'art', 'portable')}CONST SHAPES_ART_COUNT = 1\n`;

  it('writes a new include and opens it as a document', async () => {
    expect(await exportInclude('shapes', ' art ', text)).toBe(at('src/art.cbi'));
    expect(files.get(at('src/art.cbi'))).toBe(text);
    expect(opened).toEqual([{ path: at('src/art.cbi'), text }]);
    expect(logs).toEqual(['success: Created portable shapes include src/art.cbi']);
  });

  it('refuses to overwrite hand-written source, leaving it as it was', async () => {
    files.set(at('src/main.cbi'), 'PRINT "HI"\n');
    expect(await exportInclude('shapes', 'main', text)).toBeNull();
    expect(files.get(at('src/main.cbi'))).toBe('PRINT "HI"\n');
    expect(logs).toEqual(['error: src/main.cbi is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.']);
    expect(opened).toEqual([]);
  });

  it('asks before replacing its own earlier export, and writes identical text without asking', async () => {
    files.set(at('src/art.cbi'), `${includeHeaderLine('shapes', 'art', 'portable')}OLD\n`);
    expect(await exportInclude('shapes', 'art', text)).toBeNull();
    expect(questions).toEqual(['Replace the generated portable shapes include src/art.cbi?']);
    answers = [true];
    expect(await exportInclude('shapes', 'art', text)).toBe(at('src/art.cbi'));
    expect(await exportInclude('shapes', 'art', text)).toBe(at('src/art.cbi'));
    expect(questions).toHaveLength(2);
  });

  it.each([
    ['another kind', includeHeaderLine('charset', 'font', 'c64'), "error: src/x.cbi is a generated portable shapes include's file, but it holds other generated output. Choose a different name."],
    ['another machine', includeHeaderLine('shapes', 'art', 'c64'), 'error: src/x.cbi is a generated portable shapes include for a different machine, and this export is for portable. Choose a different name.'],
  ])('refuses generated output of %s', async (_case, existing, message) => {
    files.set(at('src/x.cbi'), existing);
    expect(await exportInclude('shapes', 'x', text)).toBeNull();
    expect(logs).toEqual([message]);
  });

  it.each(['../escape', 'a//b', '', 'a\\b', '.'])('refuses the name %j', async (name) => {
    expect(await exportInclude('shapes', name, text)).toBeNull();
    expect(logs).toEqual(['error: Portable shapes include names must stay inside src/.']);
    expect([...files.keys()]).toEqual([]);
  });

  it('refuses a sprite include name without -sprites.cbi and writes into subfolders', async () => {
    const sprites = `${includeHeaderLine('sprites', 'p', 'c64')}X\n`;
    expect(await exportInclude('sprites', 'player', sprites)).toBeNull();
    expect(logs).toEqual(['error: Sprite include names must end in -sprites.cbi and stay inside src/.']);
    expect(await exportInclude('sprites', 'game/player-sprites', sprites)).toBe(at('src/game/player-sprites.cbi'));
  });

  it('lists the generated includes of its own kind only, sorted', async () => {
    files.set(at('src/zed.cbi'), text);
    files.set(at('src/Alpha.cbi'), text);
    files.set(at('src/font.cbi'), includeHeaderLine('charset', 'f', 'c64'));
    files.set(at('src/main.cbi'), 'PRINT 1');
    files.set(at('shapes/art.cbi'), text);
    expect(await loadExportNames('shapes')).toEqual(['Alpha.cbi', 'zed.cbi']);
  });
});

describe('rename and delete', () => {
  beforeEach(() => {
    files.set(at('shapes/art.shapes.json'), serialiseShapeSet(newShapeSet('tiles')));
    project = makeProject({ shapes: ['shapes/art.shapes.json'] });
    assetHost.update((state) => ({ ...state, open: 'shapes', mounted: ['shapes'], slots: { shapes: { asset: {}, currentFile: at('shapes/art.shapes.json') } } }));
  });

  it('renames in place, follows the current file and rewrites the manifest entry', async () => {
    await renameAsset('shapes/art.shapes.json', 'shapes', ' ships.shapes.json ', async () => null);
    expect(files.has(at('shapes/ships.shapes.json'))).toBe(true);
    expect(project!.assets.shapes).toEqual(['shapes/ships.shapes.json']);
    expect(slotOf(assetHost.get(), 'shapes').currentFile).toBe(at('shapes/ships.shapes.json'));
    expect(logs).toEqual(['success: Renamed shapes/art.shapes.json to shapes/ships.shapes.json']);
  });

  it.each([
    ['', []],
    ['art.shapes.json', []],
    ['sub/x.shapes.json', []],
    ['..', ['error: ".." cannot be a file name. Choose another name.']],
    ['.', ['error: "." cannot be a file name. Choose another name.']],
  ])('leaves the file alone for %j', async (name, messages) => {
    await renameAsset('shapes/art.shapes.json', 'shapes', name, async () => null);
    expect(files.has(at('shapes/art.shapes.json'))).toBe(true);
    expect(logs).toEqual(messages);
    expect(manifestWrites).toEqual([]);
  });

  it('deleting the open asset closes its workshop and no other', async () => {
    assetHost.update((state) => ({ ...state, slots: { ...state.slots, sprites: { asset: {}, currentFile: at('sprites/a.c64sprite.json') } } }));
    await deleteAsset('shapes/art.shapes.json', 'shapes');
    expect(files.has(at('shapes/art.shapes.json'))).toBe(false);
    expect(project!.assets.shapes).toEqual([]);
    expect(assetHost.get().open).toBeNull();
    expect(slotOf(assetHost.get(), 'sprites').currentFile).toBe(at('sprites/a.c64sprite.json'));
    expect(logs).toEqual(['info: The deleted shape set was closed in the Portable Shapes Editor.', 'success: Moved shapes/art.shapes.json to the Trash']);
  });
});

describe('charset and sprite flows', () => {
  it('creates a tile set when the Tile Editor asks for one, whatever the build target', async () => {
    expect(await createAsset('charset', 'walls', { variant: 'atari8' })).toBe(true);
    expect(JSON.parse(files.get(at('tiles/walls.atari8tiles.json'))!)).toMatchObject({ format: 'glimbystudio-atari8-tiles', target: 'atari8' });
    expect(logs).toEqual(['success: Created new tile set tiles/walls.atari8tiles.json']);
    expect(await createAsset('charset', 'font')).toBe(true);
    expect(files.has(at('charsets/font.c64charset.json'))).toBe(true);
  });

  it('reads an include under src/ for the range adoption, and nothing outside it', async () => {
    files.set(at('src/font.cbi'), 'CHARSET_INSTALL_RANGE 32, 16, ADDR X');
    files.set(at('secret.cbi'), 'x');
    expect(await loadExportIncludeText(' font.cbi ')).toBe('CHARSET_INSTALL_RANGE 32, 16, ADDR X');
    expect(await Promise.all(['', '../secret.cbi', '..\\secret.cbi', 'sub/font.cbi', 'missing.cbi'].map(loadExportIncludeText))).toEqual([null, null, null, null, null]);
  });

  it('writes a pending auto-save to its own file before another asset loads into the workshop', async () => {
    const first = at('sprites/a.c64sprite.json');
    const second = at('sprites/b.c64sprite.json');
    files.set(first, serialiseC64Sprite(newC64Sprite()));
    files.set(second, serialiseC64Sprite(newC64Sprite()));
    project = makeProject({ sprites: ['sprites/a.c64sprite.json', 'sprites/b.c64sprite.json'] });
    await openProjectAsset('sprites/a.c64sprite.json', 'sprites');
    const edited = { ...newC64Sprite(), spriteColor: 1 };
    const timer = new AutoSaveTimer({ delayMs: 350, save: (asset: unknown) => autoSaveAsset('sprites', asset, first) });
    timer.setBaseline('loaded');
    timer.change(edited, 'edited');
    await openProjectAsset('sprites/b.c64sprite.json', 'sprites');
    expect(JSON.parse(files.get(first)!).spriteColor).toBe(1);
    expect(JSON.parse(files.get(second)!).spriteColor).toBe(7);
    expect(slotOf(assetHost.get(), 'sprites').currentFile).toBe(second);
  });
});

describe('Atari 7800 sprite flows', () => {
  const table = Array.from({ length: 8 }, (_, p) => [0, p, 0x44, 0x0e]);

  it("creates a kernel sprite with the project's palette table", async () => {
    project = { ...makeProject(), buildTarget: 'atari7800', atari7800ColourRam: table };
    expect(await createAsset('atari7800Sprites', 'ship', { output: 'kernel', mode: '320B', cellCols: 2, cellRows: 2 })).toBe(true);
    expect(JSON.parse(files.get(at('sprites/ship.atari7800sprite.json'))!)).toMatchObject({ output: 'kernel', mode: '320B', depth: 2, palettes: table.map((row) => row.slice(1)) });
  });

  it('offers the open sprite itself for export, and the others with the project table', async () => {
    files.set(at('sprites/rock.atari7800sprite.json'), serialiseAtari7800Sprite(newApiSprite()));
    project = { ...makeProject({ sprites: ['sprites/rock.atari7800sprite.json'] }), buildTarget: 'atari7800', atari7800ColourRam: table };
    const current = newApiSprite();
    const sources = await loadExportSources('atari7800Sprites', current);
    expect(sources.map((source) => source.name)).toEqual(['sprite', 'rock.atari7800sprite.json']);
    expect(sources[0].project).toBe(current);
    expect((sources[1].project as { palettes: number[][] }).palettes[3]).toEqual([3, 0x44, 0x0e]);
  });
});

describe('sound and song flows', () => {
  it('creates a sound with the extension and defaults of the machine it is made for', async () => {
    expect(await createAsset('sound', 'zap', { target: 'c64' })).toBe(true);
    const path = at('sound/zap.c64sound.json');
    expect(JSON.parse(files.get(path)!)).toMatchObject({ format: 'glimbystudio-sound', apiTarget: 'c64', name: 'New SFX' });
    expect(project!.assets.sounds).toEqual(['sound/zap.c64sound.json']);
    expect(assetHost.get()).toMatchObject({ open: 'sound', slots: { sound: { currentFile: path } } });
  });

  it('opens a sound from the tree for its own machine, and an Amiga sound only with the Amiga editors on', async () => {
    files.set(at('sound/boom.nessound.json'), writeSound(newSound('atari7800')));
    await openProjectAsset('sound/boom.nessound.json', 'sounds');
    expect(assetHost.get()).toMatchObject({ open: 'sound', workshopTarget: 'atari7800' });
    resetAssetHost();
    files.set(at('sound/blip.amigasound.json'), writeSound(newSound('amiga')));
    await openProjectAsset('sound/blip.amigasound.json', 'sounds');
    expect(assetHost.get().open).toBeNull();
    expect(logs.at(-1)).toMatch(/^info: The Sound Editor is switched off for the Amiga/);
  });

  it('reports a sound file it cannot read with its path', async () => {
    files.set(at('sound/bad.nessound.json'), '{ not json');
    await openProjectAsset('sound/bad.nessound.json', 'sounds');
    expect(logs).toEqual(['error: Could not open sound sound/bad.nessound.json: Invalid sound project file.']);
    expect(assetHost.get().open).toBeNull();
  });

  it('writes a song player with its sample bank beside it, and neither when the export is refused', async () => {
    const text = `${includeHeaderLine('music', 'Theme', 'amiga')}PROC MUSIC_INIT\n`;
    const bank = { name: 'theme-samples.bin', bytes: Uint8Array.from([1, 2, 3, 0]) };
    expect(await exportInclude('music', 'music/theme-player', text, { bank })).toBe(at('src/music/theme-player.cbi'));
    expect(files.get(at('src/music/theme-samples.bin'))).toBe('bytes:1,2,3,0');
    files.set(at('src/main.cbi'), 'REM mine\n');
    expect(await exportInclude('music', 'main', text, { bank: { ...bank, name: 'other-samples.bin' } })).toBeNull();
    expect(files.get(at('src/main.cbi'))).toBe('REM mine\n');
    expect(files.has(at('src/other-samples.bin'))).toBe(false);
  });

  it('asks before replacing a sample bank whose bytes differ, and leaves both files when declined', async () => {
    const text = `${includeHeaderLine('music', 'Theme', 'amiga')}PROC MUSIC_INIT\n`;
    const bank = { name: 'theme-samples.bin', bytes: Uint8Array.from([1, 2, 3, 0]) };
    expect(await exportInclude('music', 'theme-player', text, { bank })).toBe(at('src/theme-player.cbi'));
    // The same bytes again: no question.
    expect(await exportInclude('music', 'theme-player', text, { bank })).toBe(at('src/theme-player.cbi'));
    expect(questions).toEqual([]);
    // Another song of the same name: other bytes under the same bank name.
    const other = `${includeHeaderLine('music', 'Theme', 'amiga')}PROC MUSIC_INIT\n' other\n`;
    answers = [true, false];
    expect(await exportInclude('music', 'theme-player', other, { bank: { ...bank, bytes: Uint8Array.from([9, 9]) } })).toBeNull();
    expect(questions[1]).toBe(bankReplaceQuestion('src/theme-samples.bin'));
    expect([files.get(at('src/theme-player.cbi')), files.get(at('src/theme-samples.bin'))]).toEqual([text, 'bytes:1,2,3,0']);
    answers = [true, true];
    expect(await exportInclude('music', 'theme-player', other, { bank: { ...bank, bytes: Uint8Array.from([9, 9]) } })).toBe(at('src/theme-player.cbi'));
    expect([files.get(at('src/theme-player.cbi')), files.get(at('src/theme-samples.bin'))]).toEqual([other, 'bytes:9,9']);
  });

  it('reports a bank it cannot write as an error naming the bank, and writes no include', async () => {
    const text = `${includeHeaderLine('music', 'Theme', 'amiga')}PROC MUSIC_INIT\n`;
    const bank = { name: 'theme-samples.bin', bytes: Uint8Array.from([1, 2]) };
    expect(await exportInclude('music', 'readonly/theme-player', text, { bank })).toBeNull();
    expect(logs).toEqual([`error: Could not write the sample bank src/readonly/theme-samples.bin: ${at('src/readonly/theme-samples.bin')}: Permission denied`]);
    expect(files.has(at('src/readonly/theme-player.cbi'))).toBe(false);
    expect(opened).toEqual([]);
  });
});

describe('charset sources of the C64 tile map', () => {
  it('reads the C64 charsets of the manifest and skips unreadable and Atari ones', async () => {
    const { newCharsetAsset } = await import('../charset/charset-format');
    files.set(at('charsets/font.c64charset.json'), `${JSON.stringify(newCharsetAsset('c64'), null, 2)}\n`);
    files.set(at('charsets/broken.c64charset.json'), '{');
    project = makeProject({ charsets: ['charsets/font.c64charset.json', 'charsets/broken.c64charset.json', 'charsets/gone.c64charset.json', 'tiles/level.atari8tiles.json'] });
    const sources = await loadCharsetSources();
    expect(sources.map((source) => [source.name, source.path])).toEqual([['font.c64charset.json', 'charsets/font.c64charset.json']]);
    expect((sources[0].project as { glyphs: unknown[] }).glyphs).toHaveLength(256);
  });
});
