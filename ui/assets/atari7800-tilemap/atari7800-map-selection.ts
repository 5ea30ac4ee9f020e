// The Select tool on an Atari 7800 screen. The selection model works on rows of numbers with
// 0 as the cleared value, so a cell holding tile t is t + 1 and an empty cell is 0: a clip
// keeps empty cells apart from cells painted with the blank tile 0. A clip keeps its tile
// IDs, so it pastes into another screen or another map of this workshop; an ID that map
// lacks pastes as an empty cell. Markers are not cells: they stay where they are.
import { usePixelSelection } from '../../common/use-pixel-selection';
import { tileColour } from './atari7800-map-render';
import { activeScreen, type EditorState } from './atari7800-tilemap-editor-model';
import type { Atari7800Screen } from './atari7800-tilemap-format';

/** The screen's cells as rows of numbers: tile t is t + 1, empty is 0. */
export function screenGrid(screen: Atari7800Screen): number[][] {
  return Array.from({ length: screen.height }, (_, y) => screen.cells.slice(y * screen.width, (y + 1) * screen.width).map((id) => (id === null ? 0 : id + 1)));
}

/** The active screen with its cells from `grid`; numbers naming no tile of the map become empty. */
export function withScreenGrid(state: EditorState, grid: readonly (readonly number[])[], activity: string): EditorState {
  const screen = activeScreen(state);
  const tiles = state.map.tiles.length;
  const cells = grid.flatMap((row) => row.map((value) => (value > 0 && value <= tiles ? value - 1 : null)));
  if (cells.length !== screen.cells.length || cells.every((id, i) => id === screen.cells[i])) return { ...state, activity };
  const index = state.map.screens.indexOf(screen);
  return { ...state, map: { ...state.map, screens: state.map.screens.map((s, i) => (i === index ? { ...s, cells } : s)) }, activity };
}

/** The PNG copy's colours by value: each tile in the colour it draws with, empty transparent. */
export function selectionColours(state: EditorState): string[] {
  return ['#000000', ...state.map.tiles.map((tile) => tileColour(state.palettes, tile.palette))];
}

/**
 * The Select tool of the workshop's map canvas. `edit` writes one undo step; a drag's later
 * steps pass `commit`, joining the step its first move recorded.
 */
export function useAtari7800MapSelection(active: boolean, stateRef: { current: EditorState }, edit: (change: (current: EditorState) => EditorState) => void, commit: (next: EditorState) => void) {
  return usePixelSelection({
    active,
    kind: 'atari7800-tilemap',
    grid: () => screenGrid(activeScreen(stateRef.current)),
    apply: (grid, activity, record) => {
      if (record) edit((current) => withScreenGrid(current, grid, activity));
      else commit(withScreenGrid(stateRef.current, grid, activity));
    },
    colours: () => selectionColours(stateRef.current),
    report: (activity) => commit({ ...stateRef.current, activity }),
    unit: 'cells',
  });
}
