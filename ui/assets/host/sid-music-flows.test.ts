import { beforeEach, describe, expect, it } from 'vitest';
import { emptyAssetLists } from '../frame/workshops';
import { sidTuneHostFormat } from '../../music/sid/sid-host-format';
import { exactPlayerText } from '../../music/sid/exact-player';
import { encodeRegisterFrames, streamToHex } from '../../music/sid/register-stream';
import { sidTuneToJson, writeSidTune } from '../../music/sid/sid-tune-format';
import { createDefaultTune } from '../../music/sid/sid-tune';
import { assetHost, reportWorkshopStatus, resetAssetHost, setHostServices } from './asset-host';
import { createAsset, exportInclude, openProjectAsset, saveAsset } from './asset-flows';
import { setFlowDeps } from './flow-deps';
import { slotOf } from './host-state-model';
import type { HostProject } from './project-port';
import { confirmSidTuneReplace, dropTuneOnSidWorkshop, importSidTuneAsNew, sidDropRequest } from './sid-music-flows';

let files: Map<string, string>;
let logs: string[];
let questions: string[];
let answers: boolean[];
let project: HostProject;

const FOLDER = '/p/game';
const at = (relative: string) => `${FOLDER}/${relative}`;

beforeEach(() => {
  files = new Map();
  logs = [];
  questions = [];
  answers = [];
  project = { manifestPath: at('game.glimby'), folder: FOLDER, buildTarget: 'c64', targets: ['c64'], targetLabel: 'Commodore 64', assets: emptyAssetLists() };
  resetAssetHost();
  sidDropRequest.update(() => null);
  const ask = async (question: string) => {
    questions.push(question);
    return answers.shift() ?? false;
  };
  setHostServices({ log: (kind, text) => logs.push(`${kind}: ${text}`), ask });
  setFlowDeps({
    invoke: async <T,>(name: string, args: Record<string, unknown>): Promise<T> => {
      const path = args.path as string;
      if (name === 'save_source_file') {
        files.set(path, args.content as string);
        return null as T;
      }
      if (!files.has(path)) throw `${path}: No such file or directory`;
      return (name === 'read_source_file' ? files.get(path) : [...new TextEncoder().encode(files.get(path))]) as T;
    },
    log: (kind, text) => logs.push(`${kind}: ${text}`),
    ask,
    saveDialog: async () => at('music/boss.c64music.json'),
    openDocument: () => undefined,
    project: () => project,
    updateManifest: async (change) => {
      if (change.assets) project = { ...project, assets: change.assets };
    },
    desktop: () => true,
    format: async (key) => (key === 'sidMusic' ? sidTuneHostFormat : null),
  });
});

describe('SID tune files', () => {
  it('creates a tune in music/, lists it and opens it in the workshop', async () => {
    expect(await createAsset('sidMusic', 'intro')).toBe(true);
    expect(files.get(at('music/intro.c64music.json'))).toBe(writeSidTune(createDefaultTune()));
    expect(project.assets.music).toEqual(['music/intro.c64music.json']);
    expect(assetHost.get()).toMatchObject({ open: 'sidMusic', slots: { sidMusic: { currentFile: at('music/intro.c64music.json') } } });
    expect(logs).toEqual(['success: Created new SID tune music/intro.c64music.json']);
  });

  it('saves an imported tune through the dialog, since the import left it without a file', async () => {
    await createAsset('sidMusic', 'intro');
    importSidTuneAsNew();
    expect(slotOf(assetHost.get(), 'sidMusic').currentFile).toBeNull();
    expect(await saveAsset('sidMusic', sidTuneToJson({ ...createDefaultTune(), name: 'boss' }))).toBe(at('music/boss.c64music.json'));
    expect(logs.at(-1)).toBe('success: Saved SID tune music/boss.c64music.json');
  });

  it('opens a .c64music.json from the project tree, asking first when the workshop holds edits', async () => {
    files.set(at('music/a.c64music.json'), writeSidTune({ ...createDefaultTune(), name: 'A' }));
    await openProjectAsset('music/a.c64music.json', 'music');
    expect(slotOf(assetHost.get(), 'sidMusic').asset).toMatchObject({ name: 'A' });
    expect(logs).toEqual(['success: Opened music/a.c64music.json in the SID Music Workshop.']);

    reportWorkshopStatus('sidMusic', { dirty: true });
    await openProjectAsset('music/a.c64music.json', 'music');
    expect(questions).toEqual(['SID Music Workshop has unsaved changes. Discard them?']);
    expect(logs).toHaveLength(1);
  });

  it('asks before the workshop replaces an edited tune itself, and only then', async () => {
    expect(await confirmSidTuneReplace()).toBe(true);
    reportWorkshopStatus('sidMusic', { dirty: true });
    answers = [false];
    expect(await confirmSidTuneReplace()).toBe(false);
    expect(questions).toEqual(['SID Music Workshop has unsaved changes. Discard them?']);
  });
});

describe('dropped tunes', () => {
  it('hands the bytes to the workshop under a new id each time, and reports an unreadable file', async () => {
    files.set('/elsewhere/song.sid', 'PSID');
    await dropTuneOnSidWorkshop('/elsewhere/song.sid');
    const first = sidDropRequest.get();
    expect(first).toMatchObject({ name: 'song.sid', bytes: new TextEncoder().encode('PSID') });
    expect(assetHost.get().open).toBe('sidMusic');
    await dropTuneOnSidWorkshop('/elsewhere/song.sid');
    expect(sidDropRequest.get()!.id).not.toBe(first!.id);

    await dropTuneOnSidWorkshop('/elsewhere/gone.sid');
    expect(logs).toEqual(['error: Could not read gone.sid: /elsewhere/gone.sid: No such file or directory']);
  });
});

describe('player include export', () => {
  const tune = { ...createDefaultTune(), name: 'Scale' };
  const frames = Array.from({ length: 4 }, (_, frame) => Uint8Array.from({ length: 25 }, (_, reg) => (reg === 0 ? frame : 0)));
  const stream = { data: streamToHex(encodeRegisterFrames(frames).bytes), frames: 4, rateHz: 50, encoding: 'mask' as const };

  it('writes the exact player a second time over its own earlier export without a refusal', async () => {
    const text = exactPlayerText({ name: tune.name, stream });
    expect(await exportInclude('sidMusic', 'scale-exact.cbi', text)).toBe(at('src/scale-exact.cbi'));
    expect(await exportInclude('sidMusic', 'scale-exact.cbi', text)).toBe(at('src/scale-exact.cbi'));
    expect(questions).toEqual([]);
    expect(logs).toEqual(['success: Created scale-exact.cbi in the project src folder', 'success: Created scale-exact.cbi in the project src folder']);
  });

  it('refuses a hand-written file and a name with a folder', async () => {
    files.set(at('src/main.cbi'), 'PRINT "HI"\n');
    const text = exactPlayerText({ name: tune.name, stream });
    expect(await exportInclude('sidMusic', 'main.cbi', text)).toBeNull();
    expect(await exportInclude('sidMusic', 'sub/x.cbi', text)).toBeNull();
    expect(files.get(at('src/main.cbi'))).toBe('PRINT "HI"\n');
    expect(logs).toEqual([
      'error: src/main.cbi is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.',
      'error: Enter a file name without folder separators.',
    ]);
  });
});
