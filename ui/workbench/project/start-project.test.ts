// The project given at start against the last project, on an in-memory disk.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeCore, type FakeCore } from './fake-core';

let core: FakeCore = createFakeCore();
let startAnswer: () => Promise<unknown> = async () => null;

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: (name: string, args: Record<string, unknown>) => core.invoke(name, args ?? {}),
}));
vi.mock('../../bridge/shell-events', () => ({
  onShellEvent: () => () => {},
  shellRequest: async (name: string) => (name === 'shell.start_project' ? startAnswer() : null),
}));

const { clearOutput, outputEntries } = await import('../shell/output-log');
const { getPreferences, setLastProject, setRecentProjects } = await import('../settings/preferences');
const store = await import('./project-store');
const { openStartProject } = await import('./start-project');

const lines = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);

function manifest(name: string): string {
  return `${JSON.stringify({ format: 'glimby-project', version: 1, name, target: 'c64', main: 'src/main.cbs', assets: { sprites: [], sounds: [], music: [] } }, null, 2)}\n`;
}

beforeEach(() => {
  core = createFakeCore();
  clearOutput();
  setRecentProjects([]);
  core.files.set('/games/last/last.glimby', manifest('Last One'));
  core.files.set('/games/last/src/main.cbs', 'rem last\n');
  core.files.set('/games/space/space.glimby', manifest('Space Race'));
  core.files.set('/games/space/src/main.cbs', 'rem space\n');
  setLastProject('/games/last/last.glimby');
});

describe('openStartProject', () => {
  it('opens the project given at start instead of the last one', async () => {
    startAnswer = async () => '/games/space/space.glimby';
    await openStartProject();
    expect(store.getProjectState().projectPath).toBe('/games/space/space.glimby');
    expect(lines()).toContain('success: Opened project Space Race');
    expect(lines().join('\n')).not.toContain('Restored the last open project.');
    expect(getPreferences().lastProject).toBe('/games/space/space.glimby');
  });

  it('reports a start path that cannot be opened and keeps the last project stored', async () => {
    startAnswer = async () => '/games/gone/gone.glimby';
    await openStartProject();
    expect(lines().some((line) => line.startsWith('error: Could not open project: /games/gone/gone.glimby'))).toBe(true);
    expect(store.getProjectState().projectPath).not.toBe('/games/gone/gone.glimby');
    expect(lines().join('\n')).not.toMatch(/Opened project|Restored the last open project/);
    expect(getPreferences().lastProject).toBe('/games/last/last.glimby');
  });

  it('restores the last project when none was given, or when the shell cannot say', async () => {
    startAnswer = async () => null;
    await openStartProject();
    expect(store.getProjectState().projectPath).toBe('/games/last/last.glimby');
    expect(lines()).toContain('success: Restored the last open project.');

    clearOutput();
    startAnswer = async () => {
      throw 'Unknown command shell.start_project.';
    };
    await openStartProject();
    expect(lines()[0]).toBe('error: Could not read the project given at start: Unknown command shell.start_project.');
    expect(lines()).toContain('success: Restored the last open project.');
  });
});
