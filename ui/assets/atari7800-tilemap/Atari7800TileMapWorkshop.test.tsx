// @vitest-environment jsdom
// The tile map follows the project's palette table while hidden, and writes its copy: the
// host leaves the workshops' current files alone when it spreads a palette change.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultPaletteTable } from '../frame/atari7800-palettes';
import { newAtari7800TileMap, type Atari7800TileMap } from './atari7800-tilemap-format';
import Atari7800TileMapWorkshop from './Atari7800TileMapWorkshop';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('Atari 7800 Tilemap Editor and the shared table', () => {
  it('follows a table changed elsewhere while hidden and auto-saves the new rows', async () => {
    // jsdom draws nothing; the canvases only need a context that is absent.
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    vi.useFakeTimers();
    try {
      const loaded = newAtari7800TileMap('level.atari7800tilemap.json');
      const saved: Atari7800TileMap[] = [];
      const save = async (map: Atari7800TileMap) => (saved.push(map), '/p/tiles/level.atari7800tilemap.json');
      const props = { isOpen: false, onClose: () => undefined, loadedProject: loaded, onAutoSaveProject: save, onSharedPalettesChange: () => undefined };
      const view = render(<Atari7800TileMapWorkshop {...props} sharedPalettes={defaultPaletteTable()} />);
      const changed = defaultPaletteTable().map((row, p) => (p === 1 ? [0, 1, 0x44, 3] : row));
      view.rerender(<Atari7800TileMapWorkshop {...props} sharedPalettes={changed} />);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1000);
      });
      expect(saved.at(-1)?.palettes[1]).toEqual([1, 0x44, 3]);
      expect(saved.at(-1)?.tiles).toEqual(loaded.tiles);
    } finally {
      vi.useRealTimers();
    }
  });

  it('paints from the keyboard: arrows move the cell cursor, Enter clicks the cell', () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    render(<Atari7800TileMapWorkshop isOpen onClose={() => undefined} loadedProject={null} />);
    const canvas = screen.getByTestId('a7800-map-canvas');
    fireEvent.focus(canvas);
    fireEvent.keyDown(canvas, { key: 'ArrowRight' });
    fireEvent.keyDown(canvas, { key: 'ArrowDown' });
    fireEvent.keyDown(canvas, { key: 'Enter' });
    // A new map starts with its first stamp, the one-tile "Solid", under the paint tool.
    expect(screen.getByText('Stamped Solid at column 2, row 2')).toBeTruthy();
    expect(screen.getByText('1 tiles · 0 markers · 100% view')).toBeTruthy();
  });

  it('gives the arrows to the Select tool only while it holds a selection, and undoes its move in one step', () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    render(<Atari7800TileMapWorkshop isOpen onClose={() => undefined} loadedProject={null} />);
    const canvas = screen.getByTestId('a7800-map-canvas');
    const cursorLeft = () => (document.querySelector('.a7800-cursor') as HTMLElement).style.left;
    fireEvent.focus(canvas);
    fireEvent.keyDown(canvas, { key: 'Enter' });
    fireEvent.click(screen.getByRole('button', { name: '⬚ Select' }));
    fireEvent.keyDown(canvas, { key: 'Enter' });
    expect(screen.getByText('Selected 1 × 1 cells')).toBeTruthy();
    fireEvent.keyDown(canvas, { key: 'ArrowRight' });
    fireEvent.keyDown(canvas, { key: 'ArrowRight' });
    expect(screen.getByText('Moved the selection to 2, 0')).toBeTruthy();
    expect(screen.getByTestId('pixel-selection').style.left).toBe('32px');
    expect(cursorLeft()).toBe('0px');
    // One undo takes back one arrow step: the tile is at column 2 again.
    fireEvent.click(screen.getByRole('button', { name: '↶ Undo' }));
    fireEvent.keyDown(canvas, { key: 'Escape' });
    expect(screen.queryByTestId('pixel-selection')).toBeNull();
    fireEvent.keyDown(canvas, { key: 'ArrowRight' });
    expect(cursorLeft()).toBe('16px');
    fireEvent.keyDown(canvas, { key: 'Enter' });
    fireEvent.keyDown(canvas, { key: 'x', ctrlKey: true });
    expect(screen.getByText('0 tiles · 0 markers · 100% view')).toBeTruthy();
  });
});
