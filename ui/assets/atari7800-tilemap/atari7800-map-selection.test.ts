import { describe, expect, it } from 'vitest';
import { copyRect, fillRect, flipClip, moveRect, pasteClip, rotateClip, transformRect, type Clip } from '../../common/pixel-selection';
import { screenGrid, withScreenGrid } from './atari7800-map-selection';
import { loadedState, type EditorState } from './atari7800-tilemap-editor-model';
import { newAtari7800TileMap, type Atari7800Screen } from './atari7800-tilemap-format';

// Screens drawn as text: '.' is an empty cell, a digit the tile with that ID.
const cellsOf = (...rows: string[]) => rows.flatMap((row) => [...row].map((ch) => (ch === '.' ? null : Number(ch))));
const textOf = (screen: Atari7800Screen) => Array.from({ length: screen.height }, (_, y) => screen.cells.slice(y * screen.width, (y + 1) * screen.width).map((id) => (id === null ? '.' : String(id))).join(''));

function editor(rows: string[], tiles = 5): EditorState {
  const map = newAtari7800TileMap('level.atari7800tilemap.json');
  const screen = { name: 'screen-1', width: rows[0].length, height: rows.length, cells: cellsOf(...rows), markers: [{ x: 1, y: 1, kind: 'spawn' as const }] };
  return loadedState({ ...map, tiles: map.tiles.slice(0, tiles), screens: [screen] }, null, '');
}

// A 4 × 3 screen: tile 0 painted at the top left, empty cells at the right.
const SOURCE = ['0123', '4321', '12..'];
const clipOf = (state: EditorState, x: number, y: number, width: number, height: number) => copyRect(screenGrid(state.map.screens[0]), { x, y, width, height });

describe('Atari 7800 map cell selections', () => {
  const cases: { name: string; into: string[]; tiles?: number; change(grid: number[][], clip: Clip): number[][]; expected: string[] }[] = [
    { name: 'cut empties the rectangle', into: SOURCE, change: (grid) => fillRect(grid, { x: 1, y: 0, width: 2, height: 2 }), expected: ['0..3', '4..1', '12..'] },
    { name: 'paste keeps tile 0 apart from empty cells and lands opaque', into: ['4444', '4444', '4444'], change: (grid) => pasteClip(grid, clipOf(editor(SOURCE), 0, 0, 4, 1), 0, 2), expected: ['4444', '4444', '0123'] },
    { name: 'paste carries empty cells over painted ones', into: ['4444', '4444', '4444'], change: (grid) => pasteClip(grid, clipOf(editor(SOURCE), 2, 2, 2, 1), 0, 0), expected: ['..44', '4444', '4444'] },
    { name: 'paste into a smaller screen is cut at its edges', into: ['..', '..'], change: (grid) => pasteClip(grid, clipOf(editor(SOURCE), 0, 0, 3, 3), 1, 1), expected: ['..', '.0'] },
    { name: 'paste into a map without some tile IDs leaves those cells empty', into: ['....'], tiles: 3, change: (grid) => pasteClip(grid, clipOf(editor(SOURCE), 0, 1, 4, 1), 0, 0), expected: ['..21'] },
    { name: 'an arrow move lifts the cells and empties where they were', into: SOURCE, change: (grid) => moveRect(grid, { x: 0, y: 0, width: 2, height: 1 }, 1, 1).grid, expected: ['..23', '4011', '12..'] },
    { name: 'a move past the edge drops what leaves the screen', into: SOURCE, change: (grid) => moveRect(grid, { x: 2, y: 0, width: 2, height: 2 }, 1, 0).grid, expected: ['01.2', '43.2', '12..'] },
    { name: 'a flip reverses the rectangle only', into: SOURCE, change: (grid) => transformRect(grid, { x: 0, y: 0, width: 3, height: 2 }, (clip) => flipClip(clip, 'horizontal')).grid, expected: ['2103', '2341', '12..'] },
    { name: 'a turn swaps the rectangle about its top left', into: SOURCE, change: (grid) => transformRect(grid, { x: 0, y: 0, width: 2, height: 1 }, rotateClip).grid, expected: ['0.23', '1321', '12..'] },
  ];
  it.each(cases)('$name', ({ into, tiles, change, expected }) => {
    const state = editor(into, tiles);
    const next = withScreenGrid(state, change(screenGrid(state.map.screens[0]), []), 'edited');
    expect(textOf(next.map.screens[0])).toEqual(expected);
    // Markers are not cells: no selection edit moves or drops one.
    expect(next.map.screens[0].markers).toEqual(state.map.screens[0].markers);
  });

  it('leaves the map itself untouched when an edit changes no cell, so no undo step is recorded', () => {
    const state = editor(SOURCE);
    const grid = screenGrid(state.map.screens[0]);
    expect(withScreenGrid(state, pasteClip(grid, copyRect(grid, { x: 0, y: 0, width: 2, height: 2 }), 0, 0), 'Pasted').map).toBe(state.map);
    expect(withScreenGrid(state, fillRect(grid, { x: 2, y: 2, width: 2, height: 1 }), 'Cleared').map).toBe(state.map);
  });

  it('writes the screen being edited, not the first one', () => {
    const base = editor(SOURCE);
    const second = { name: 'screen-2', width: 2, height: 1, cells: cellsOf('..'), markers: [] };
    const state = { ...base, map: { ...base.map, screens: [...base.map.screens, second] }, screen: 1 };
    const next = withScreenGrid(state, pasteClip(screenGrid(second), clipOf(base, 1, 0, 2, 1), 0, 0), 'Pasted');
    expect(next.map.screens.map(textOf)).toEqual([SOURCE, ['12']]);
  });
});
