// Creating a project on disk: what is written, what is refused, and what is remembered.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeCore, type FakeCore } from './fake-core';

let core: FakeCore = createFakeCore();

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: (name: string, args: Record<string, unknown>) => core.invoke(name, args ?? {}),
}));
vi.mock('../../bridge/shell-events', () => ({ onShellEvent: () => () => {}, shellRequest: async () => null }));

const { clearOutput, outputEntries } = await import('../shell/output-log');
const documentStore = await import('../documents/document-store');
const { setToolSettings, getPreferences } = await import('../settings/preferences');
const store = await import('./project-store');
const dialog = await import('./new-project');

const lines = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);

beforeEach(() => {
  core = createFakeCore();
  documentStore.resetDocumentState();
  store.resetProjectState();
  dialog.forgetRememberedParent();
  setToolSettings({ ...getPreferences().tools, projectsRoot: '/home/u/Programming' });
  clearOutput();
});

async function create(fields: { name: string; parent?: string; target?: string; empty?: boolean }) {
  dialog.openNewProjectDialog();
  dialog.editNewProject({ parent: '/p', ...fields });
  await dialog.submitNewProject();
}

describe('creating a project', () => {
  it('writes the NES starter, the folders and the manifest, and opens main.cbs', async () => {
    await create({ name: 'Invaders ', target: 'nes' });
    expect(core.files.get('/p/Invaders/src/main.cbs')!.split('\n')[0]).toBe('@OPTION TARGET nes');
    for (const folder of ['sprites', 'charsets', 'tiles', 'shapes', 'sound', 'music', 'generated', 'build']) {
      expect(core.files.get(`/p/Invaders/${folder}/.gitkeep`)).toBe('');
    }
    const manifestText = core.files.get('/p/Invaders/Invaders.glimby')!;
    expect(manifestText.endsWith('}\n')).toBe(true);
    expect(JSON.parse(manifestText)).toMatchObject({ name: 'Invaders', target: 'nes', targets: ['nes'], main: 'src/main.cbs', folder: '/p/Invaders' });
    expect(core.writes().at(-1)).toBe('/p/Invaders/Invaders.glimby');
    expect(store.getProjectState()).toMatchObject({ projectPath: '/p/Invaders/Invaders.glimby', activeTarget: 'nes' });
    expect(documentStore.getDocumentState().documents.map((document) => document.relativePath)).toEqual(['src/main.cbs']);
    expect(dialog.getNewProjectDialog().open).toBe(false);
    expect(lines()).toEqual(['success: Created a new Untitled Project.']);
  });

  it('makes an empty project with no source and no tab', async () => {
    await create({ name: 'Blank', empty: true });
    expect(core.files.has('/p/Blank/src/main.cbs')).toBe(false);
    expect(core.files.get('/p/Blank/src/.gitkeep')).toBe('');
    expect(JSON.parse(core.files.get('/p/Blank/Blank.glimby')!).main).toBe('');
    expect(documentStore.getDocumentState().documents).toEqual([]);
    expect(lines()).toEqual(['success: Created empty project Blank. Add a source file under src/ to build it.']);
  });

  it.each([
    ['an existing project', '/p/Race/Race.glimby', 'A project already exists at /p/Race/Race.glimby.'],
    ['a folder with files in it', '/p/Race/src/game.cbs', 'The folder /p/Race already exists and is not empty. Choose another name or parent folder.'],
  ])('refuses %s, keeps the dialog open and writes nothing', async (_label, existing, message) => {
    core.files.set(existing, 'THEIRS');
    await create({ name: 'Race' });
    expect(dialog.getNewProjectDialog()).toMatchObject({ open: true, error: message });
    expect(core.writes()).toEqual([]);
    expect(core.files.get(existing)).toBe('THEIRS');
  });

  it('reports a write that fails and does not adopt the half-made project', async () => {
    core.failWrites.add('/p/Race/generated/');
    await create({ name: 'Race' });
    expect(lines()).toEqual(['error: Could not create project Race: /p/Race/generated/.gitkeep: Permission denied (os error 13)']);
    expect(core.files.has('/p/Race/Race.glimby')).toBe(false);
    expect(store.getProjectState().projectPath).toBeNull();
  });

  it('proposes the last parent folder next time, else the projects folder', async () => {
    dialog.openNewProjectDialog();
    expect(dialog.getNewProjectDialog()).toMatchObject({ name: 'Untitled Project', parent: '/home/u/Programming', target: 'c64', empty: false });
    await create({ name: 'One', parent: '/games/' });
    dialog.openNewProjectDialog();
    expect(dialog.getNewProjectDialog().parent).toBe('/games');
  });
});
