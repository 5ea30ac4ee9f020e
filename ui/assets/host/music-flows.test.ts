import { beforeEach, describe, expect, it } from 'vitest';
import { assetHost, resetAssetHost, setHostServices } from './asset-host';
import { setFlowDeps } from './flow-deps';
import { handToMusicWorkshop, importMusicAsNew, musicDropRequest } from './music-flows';

let logs: string[];
let target: string;

beforeEach(() => {
  logs = [];
  target = 'amiga';
  resetAssetHost();
  musicDropRequest.update(() => null);
  const log = (kind: string, text: string) => void logs.push(`${kind}: ${text}`);
  setHostServices({ log, buildTarget: () => target, amigaEditors: () => true });
  setFlowDeps({
    invoke: async <T,>(name: string, args: Record<string, unknown>): Promise<T> => {
      if (name === 'read_binary_file' && args.path === '/p/music/tune.mod') return [1, 2, 3] as T;
      throw `${String(args.path)}: No such file or directory`;
    },
    log,
  });
});

describe('handing files to the Music Workshop', () => {
  it('opens the workshop with the file’s bytes, a new request each time', async () => {
    await handToMusicWorkshop('/p/music/tune.mod');
    expect(assetHost.get().open).toBe('music');
    const first = musicDropRequest.get();
    expect(first).toMatchObject({ name: 'tune.mod', bytes: Uint8Array.from([1, 2, 3]) });
    expect(first).not.toHaveProperty('failure');
    await handToMusicWorkshop('/p/music/tune.mod');
    expect(musicDropRequest.get()!.id).toBeGreaterThan(first!.id);
  });

  it('hands over the reason when the file could not be imported or read', async () => {
    await handToMusicWorkshop('/x/a.wav', 'disk full');
    expect(musicDropRequest.get()).toMatchObject({ name: 'a.wav', failure: 'disk full' });
    await handToMusicWorkshop('/x/gone.wav');
    expect(musicDropRequest.get()).toMatchObject({ name: 'gone.wav', failure: '/x/gone.wav: No such file or directory' });
  });

  it('logs the switched-off message and hands nothing while the workshop is off for the Amiga', async () => {
    setHostServices({ amigaEditors: () => false });
    await handToMusicWorkshop('/p/music/tune.mod');
    expect(musicDropRequest.get()).toBeNull();
    expect(assetHost.get().open).toBeNull();
    expect(logs).toEqual([expect.stringMatching(/^info: The Music Workshop is switched off for the Amiga/)]);
  });
});

describe('an imported song', () => {
  it('forgets the file of the song it replaces, so Save asks for a new one', () => {
    assetHost.update((state) => ({ ...state, slots: { music: { asset: null, currentFile: '/p/music/theme.glimbymusic.json' } } }));
    importMusicAsNew();
    expect(assetHost.get().slots.music?.currentFile).toBeNull();
  });
});
