import { describe, expect, it } from 'vitest';
import { defaultToolSettings } from '../settings/preference-model';
import { getPreferences } from '../settings/preferences';
import { outputEntries } from '../shell/output-log';
import { getBuildState } from './build-state';
import { checkTools, searchEmulators } from './tool-check';

// Outside the desktop shell the bridge answers with the browser preview's simulations.
describe('tool check and emulator search in the browser preview', () => {
  it('shows the demonstration list and logs the one tool that is not ready', async () => {
    const statuses = await checkTools(defaultToolSettings());
    expect(statuses?.map((status) => [status.id, status.status])).toEqual([
      ['compiler', 'ready'],
      ['assembler', 'ready'],
      ['nasm', 'ready'],
      ['emulator', 'warning'],
    ]);
    expect(getBuildState().toolStatuses).toHaveLength(4);
    const last = outputEntries()[outputEntries().length - 1];
    expect(last).toMatchObject({ kind: 'info', text: 'Emulators: Add emulator folders in the desktop app to enable native Run.' });
    // The demonstration answer has no paths, so nothing is filled in or stored.
    expect(getPreferences().tools.compilerPath).toBe('');
  });

  it('finds nothing and ends the running mark', async () => {
    const search = searchEmulators(defaultToolSettings());
    expect(getBuildState().searchingEmulators).toBe(true);
    await search;
    expect(getBuildState()).toMatchObject({ searchingEmulators: false, emulators: {} });
  });
});
