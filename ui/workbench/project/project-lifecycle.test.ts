// Opening, saving, renaming and retargeting a project against an in-memory disk.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeCore, type FakeCore } from './fake-core';

let core: FakeCore = createFakeCore();
const dialogAnswers: (string | null)[] = [];

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: (name: string, args: Record<string, unknown>) => core.invoke(name, args ?? {}),
}));
vi.mock('../../bridge/shell-events', () => ({ onShellEvent: () => () => {}, shellRequest: async () => null }));
vi.mock('../shell/dialogs', () => ({
  openFileDialog: async () => {
    const answer = dialogAnswers.shift();
    return answer ? [answer] : null;
  },
  saveFileDialog: async () => dialogAnswers.shift() ?? null,
}));

const { clearOutput, outputEntries } = await import('../shell/output-log');
const documentStore = await import('../documents/document-store');
const { setAsker, setTextAsker } = await import('../documents/ask-user');
const { getPreferences, setLastProject, setRecentProjects } = await import('../settings/preferences');
const store = await import('./project-store');
const open = await import('./project-open');
const actions = await import('./project-actions');

const lines = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);
const documentNames = () => documentStore.getDocumentState().documents.map((document) => document.name);
const manifestOnDisk = (path: string) => JSON.parse(core.files.get(path)!);
const questions: string[] = [];
let answerYes = true;

const MANIFEST = {
  format: 'glimby-project',
  version: 1,
  name: 'Space Race',
  target: 'c64',
  main: 'src/main.cbs',
  assets: { sprites: [], sounds: [], music: [] },
  custom: { keep: true },
};

beforeEach(() => {
  core = createFakeCore();
  dialogAnswers.length = 0;
  questions.length = 0;
  answerYes = true;
  documentStore.resetDocumentState();
  store.resetProjectState();
  setRecentProjects([]);
  setLastProject(null);
  clearOutput();
  setAsker(async (question) => {
    questions.push(question);
    return answerYes;
  });
});

describe('opening', () => {
  it('fills the manifest in once, keeps unknown keys, writes .gitkeep files and opens main first', async () => {
    core.files.set('/p/race/race.glimby', JSON.stringify(MANIFEST));
    core.files.set('/p/race/src/a.cbs', 'A');
    core.files.set('/p/race/src/main.cbs', 'MAIN');
    core.files.set('/p/race/notes.txt', 'n');

    expect(await open.openProject('/p/race/race.glimby')).toBe(true);
    const written = manifestOnDisk('/p/race/race.glimby');
    expect(written.targets).toEqual(['c64']);
    expect(written.assets).toMatchObject({ charsets: [], tilemaps: [], shapes: [] });
    expect(written.custom).toEqual({ keep: true });
    expect(core.files.get('/p/race/race.glimby')!.endsWith('}\n')).toBe(true);
    expect(core.files.has('/p/race/generated/.gitkeep')).toBe(true);
    expect(core.files.has('/p/race/build/.gitkeep')).toBe(true);
    expect(documentNames()).toEqual(['main.cbs', 'a.cbs']);
    expect(documentStore.getDocumentState().activeId).toBe('file:/p/race/src/main.cbs');
    expect(store.getProjectState()).toMatchObject({ projectPath: '/p/race/race.glimby', activeTarget: 'c64' });
    expect(getPreferences().lastProject).toBe('/p/race/race.glimby');
    expect(getPreferences().recentProjects[0]).toEqual({ path: '/p/race/race.glimby', name: 'Space Race' });
    expect(lines()).toEqual(['success: Opened project Space Race']);

    const manifestWrites = () => core.writes().filter((path) => path.endsWith('.glimby')).length;
    expect(manifestWrites()).toBe(1);
    await open.openProject('/p/race/race.glimby');
    expect(manifestWrites()).toBe(1);
  });

  it.each([
    ['version 2', JSON.stringify({ ...MANIFEST, version: 2 }), 'Could not open project: This project uses manifest format 2, and this build understands 1. Update Glimby Studio to open it.'],
    ['not JSON', 'glimby', 'Could not open project: Invalid Glimby project manifest.'],
  ])('refuses a manifest of %s and writes nothing', async (_label, text, message) => {
    core.files.set('/p/x/x.glimby', text);
    expect(await open.openProject('/p/x/x.glimby')).toBe(false);
    expect(core.writes()).toEqual([]);
    expect(lines()).toEqual([`error: ${message}`]);
    expect(store.getProjectState().projectPath).toBeNull();
  });

  it('reports sources that could not be read and opens the rest', async () => {
    core.files.set('/p/race/race.glimby', JSON.stringify(MANIFEST));
    for (const name of ['a', 'b', 'c', 'd', 'e']) core.files.set(`/p/race/src/${name}.cbs`, name);
    for (const name of ['a', 'b', 'c', 'd']) core.failReads.add(`/p/race/src/${name}.cbs`);
    await open.openProject('/p/race/race.glimby');
    expect(documentNames()).toEqual(['e.cbs']);
    expect(lines()[1]).toBe(
      'error: Could not read 4 source files: src/a.cbs: /p/race/src/a.cbs: No such file or directory (os error 2); ' +
        'src/b.cbs: /p/race/src/b.cbs: No such file or directory (os error 2); ' +
        'src/c.cbs: /p/race/src/c.cbs: No such file or directory (os error 2) (and 1 more)',
    );
  });

  it('restores the last project quietly, and forgets one that vanished', async () => {
    core.files.set('/p/race/race.glimby', JSON.stringify(MANIFEST));
    setLastProject('/p/race/race.glimby');
    await open.restoreLastProject();
    expect(lines()).toEqual(['success: Restored the last open project.']);

    clearOutput();
    setLastProject('/p/gone/gone.glimby');
    setRecentProjects([{ path: '/p/gone/gone.glimby', name: 'Gone' }]);
    await open.restoreLastProject();
    expect(getPreferences().lastProject).toBeNull();
    expect(getPreferences().recentProjects).toEqual([]);
    expect(lines()).toEqual(['info: The last project could not be restored; it may have been moved or deleted.']);
  });

  it('follows a project whose recorded folder still holds it when its own copy is empty', async () => {
    core.files.set('/old/race/race.glimby', JSON.stringify({ ...MANIFEST, folder: '/old/race' }));
    core.files.set('/old/race/src/main.cbs', 'MAIN');
    core.files.set('/new/race/race.glimby', JSON.stringify({ ...MANIFEST, folder: '/old/race' }));
    setRecentProjects([{ path: '/new/race/race.glimby', name: 'Space Race' }]);
    await open.openProject('/new/race/race.glimby');
    expect(store.getProjectState().projectPath).toBe('/old/race/race.glimby');
    expect(lines()[0]).toBe('info: Space Race has moved; opening it from /old/race.');
  });
});

describe('saving', () => {
  it('first save writes src/main.cbs from the active document and keeps the other tabs', async () => {
    documentStore.updateDocumentState(() => ({
      documents: [
        { id: 'untitled:untitled.cbs', path: null, name: 'untitled.cbs', content: 'PROC MAIN', savedContent: '' },
        { id: 'file:/t/other.cbs', path: '/t/other.cbs', name: 'other.cbs', content: 'o', savedContent: 'o' },
      ],
      activeId: 'untitled:untitled.cbs',
    }));
    dialogAnswers.push('/p/game/game');
    await actions.saveProject();
    expect(core.files.get('/p/game/src/main.cbs')).toBe('PROC MAIN');
    expect(documentNames()).toEqual(['main.cbs', 'other.cbs']);
    expect(manifestOnDisk('/p/game/game.glimby')).toMatchObject({ main: 'src/main.cbs', folder: '/p/game' });
    expect(core.files.has('/p/game/sprites/.gitkeep')).toBe(true);
    expect(lines()).toEqual(['success: Saved project /p/game/game.glimby']);
  });

  it('asks before replacing an existing src/main.cbs and keeps it when refused', async () => {
    core.files.set('/p/game/src/main.cbs', 'THEIRS');
    documentStore.updateDocumentState(() => ({
      documents: [{ id: 'untitled:untitled.cbs', path: null, name: 'untitled.cbs', content: 'MINE', savedContent: '' }],
      activeId: 'untitled:untitled.cbs',
    }));
    answerYes = false;
    dialogAnswers.push('/p/game/game.glimby');
    await actions.saveProject();
    expect(questions).toEqual(['/p/game/src/main.cbs already exists. Replace it with the text of untitled.cbs?']);
    expect(core.files.get('/p/game/src/main.cbs')).toBe('THEIRS');
    expect(documentNames()).toEqual(['untitled.cbs']);
    expect(core.files.has('/p/game/game.glimby')).toBe(true);
  });

  it('reports a failed manifest write', async () => {
    core.files.set('/ro/x/x.glimby', JSON.stringify(MANIFEST));
    await open.openProject('/ro/x/x.glimby');
    clearOutput();
    core.failWrites.add('/ro/');
    setTextAsker(async () => '  New Name ');
    await actions.renameProject();
    expect(lines()).toEqual(['error: Could not save project rename: Permission denied (os error 13)']);
    expect(store.getProjectState().manifest.name).toBe('New Name');
  });
});

describe('renaming and retargeting', () => {
  beforeEach(async () => {
    core.files.set('/p/race/race.glimby', JSON.stringify({ ...MANIFEST, targets: ['c64', 'amiga'], folder: '/p/race' }));
    await open.openProject('/p/race/race.glimby');
    clearOutput();
  });

  it('renames the display name and its recent entry; blank or unchanged does nothing', async () => {
    setTextAsker(async () => 'Moon Race ');
    await actions.renameProject();
    expect(manifestOnDisk('/p/race/race.glimby').name).toBe('Moon Race');
    expect(getPreferences().recentProjects[0].name).toBe('Moon Race');
    expect(lines()).toEqual(['success: Renamed project to Moon Race']);
    const writes = core.writes().length;
    for (const answer of ['   ', 'Moon Race', null]) {
      setTextAsker(async () => answer);
      await actions.renameProject();
    }
    expect(core.writes().length).toBe(writes);
  });

  it('moves a new target to the front and writes nothing for the active one', async () => {
    const writes = core.writes().length;
    await actions.setActiveTarget('c64');
    expect(core.writes().length).toBe(writes);
    await actions.setActiveTarget('nes');
    expect(manifestOnDisk('/p/race/race.glimby')).toMatchObject({ target: 'nes', targets: ['nes', 'c64', 'amiga'] });
    expect(store.getProjectState().activeTarget).toBe('nes');
    expect(lines()).toContain('info: Build target set to Nintendo Entertainment System.');
  });

  it('repairs an entry point that names a missing file', async () => {
    await store.updateManifest((manifest) => ({ ...manifest, main: 'src/game.cbs' }));
    store.setProjectFiles(['src/a.cbs', 'src/b.cbs']);
    const entry = await actions.repairEntryPoint();
    expect(entry.relativePath).toBe('src/a.cbs');
    expect(manifestOnDisk('/p/race/race.glimby').main).toBe('src/a.cbs');
    expect(lines()).toContain(
      'info: The project named its entry point src/game.cbs, and src/a.cbs is the file that answers to it. The project now names src/a.cbs.',
    );
  });
});
