// Find tools on first use: one click gives one tool check and one emulator search, although
// marking setup done also wakes the folder watcher.
import { describe, expect, it, vi } from 'vitest';

const calls: string[] = [];
vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string) => {
    calls.push(name);
    if (name === 'check_tools') return [];
    if (name === 'scan_emulators') return { scans: [], cancelled: false };
    if (name === 'default_projects_root') return '/home/u/Programming';
    return null;
  }),
}));

vi.mock('../../bridge/shell-events', () => ({ shellRequest: vi.fn(async () => '1.0.0'), onShellEvent: () => () => {} }));

const { startWorkbench } = await import('./startup');
const { findTools } = await import('./workbench-actions');
const { getPreferences, setToolSettings } = await import('../settings/preferences');

describe('Find tools', () => {
  it('searches once on first use, and the watcher still follows later folder changes', async () => {
    expect(getPreferences().setup).toBe('unset');
    const stop = startWorkbench();
    await vi.waitFor(() => expect(calls).toContain('default_projects_root'));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(calls.filter((name) => name === 'scan_emulators')).toHaveLength(0);

    findTools();
    await vi.waitFor(() => expect(calls.filter((name) => name === 'check_tools')).toHaveLength(1));
    expect(calls.filter((name) => name === 'scan_emulators')).toHaveLength(1);

    setToolSettings({ ...getPreferences().tools, emulatorPaths: ['/opt/emulators'] });
    expect(calls.filter((name) => name === 'scan_emulators')).toHaveLength(2);
    stop();
  });
});
