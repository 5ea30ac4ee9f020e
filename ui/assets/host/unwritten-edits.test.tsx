// @vitest-environment jsdom
// A workshop that auto-saves holds unsaved edits while its newest edit is not on disk: the
// close and switch questions list it after a failed write, its status line says so, and its
// own Save tries the write again.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTO_SAVE_FAILED_STATUS } from '../../common/use-auto-save';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import type { WorkshopStatus } from '../frame/workshop-contract';
import Atari7800TileMapWorkshop from '../atari7800-tilemap/Atari7800TileMapWorkshop';
import { newAtari7800TileMap, type Atari7800TileMap } from '../atari7800-tilemap/atari7800-tilemap-format';
import { reportWorkshopStatus, resetAssetHost, showAsset, unsavedWorkshops } from './asset-host';

const FILE = '/p/tiles/level.atari7800tilemap.json';

beforeEach(() => {
  resetAssetHost();
  // jsdom draws nothing; the canvases only need a context that is absent.
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function mountWithFailingWrites() {
  const loaded = newAtari7800TileMap('level.atari7800tilemap.json');
  showAsset('atari7800Tiles', loaded, FILE);
  let diskWritable = false;
  const written: Atari7800TileMap[] = [];
  // The host's write resolves null when the file refused it (its log says why).
  const write = vi.fn(async (map: Atari7800TileMap) => {
    if (!diskWritable) return null;
    written.push(map);
    return FILE;
  });
  const props = {
    isOpen: true,
    onClose: () => undefined,
    loadedProject: loaded,
    onAutoSaveProject: write,
    onSaveProject: write,
    onSharedPalettesChange: () => undefined,
    onStatusChange: (status: WorkshopStatus) => reportWorkshopStatus('atari7800Tiles', status),
  };
  const view = render(<Atari7800TileMapWorkshop {...props} sharedPalettes={defaultPaletteTable()} />);
  // A palette change elsewhere is an edit the workshop auto-saves.
  const changed = defaultPaletteTable().map((row, p) => (p === 1 ? [0, 1, 0x44, 3] : row));
  view.rerender(<Atari7800TileMapWorkshop {...props} sharedPalettes={changed} />);
  return { write, written, makeWritable: () => (diskWritable = true) };
}

const listed = () => unsavedWorkshops().map((workshop) => [workshop.heading, workshop.currentFile]);

describe('auto-saved edits that are not on disk', () => {
  it('count as unsaved while the write waits, and stay listed with a status line after it fails', async () => {
    const { write } = mountWithFailingWrites();
    // Waiting for its delay: asked now, the edit is not on disk.
    expect(listed()).toEqual([['Atari 7800 Tilemap Editor', FILE]]);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect(write).toHaveBeenCalledTimes(1);
    expect(listed()).toEqual([['Atari 7800 Tilemap Editor', FILE]]);
    expect(screen.getByText(AUTO_SAVE_FAILED_STATUS)).toBeTruthy();
  });

  it("the workshop's Save tries again: still unsaved while it fails, cleared once it writes", async () => {
    const { write, written, makeWritable } = mountWithFailingWrites();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    const [workshop] = unsavedWorkshops();
    let saved = true;
    await act(async () => {
      saved = await workshop.save();
    });
    expect([saved, write.mock.calls.length, listed().length]).toEqual([false, 2, 1]);
    makeWritable();
    await act(async () => {
      saved = await workshop.save();
    });
    expect(saved).toBe(true);
    expect(written.at(-1)?.palettes[1]).toEqual([1, 0x44, 3]);
    expect(listed()).toEqual([]);
  });
});
