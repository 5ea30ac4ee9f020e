// The Select tool on a tile map: map cells hold metatile ids (or null), the selection model
// works on numbers, so ids are numbered once for the session (0 is empty). A clip keeps
// its ids, so it pastes into another map of the same workshop; an id that map lacks pastes
// as an empty cell.
import { PenToolButtons, usePixelSelection, type PixelSelectionOptions } from '../../common/use-pixel-selection';
import { MAP_TOOLS, type TileLayer } from './tilemap-model';

type MapTool = (typeof MAP_TOOLS)[number][0];

const numbers = new Map<string, number>();
const ids: string[] = [];

function numberOf(id: string | null): number {
  if (id === null) return 0;
  let number = numbers.get(id);
  if (number === undefined) {
    ids.push(id);
    number = ids.length;
    numbers.set(id, number);
  }
  return number;
}

/** The layer's cells as rows of numbers. */
export function layerGrid(layer: TileLayer): number[][] {
  return Array.from({ length: layer.height }, (_, y) => layer.cells.slice(y * layer.width, (y + 1) * layer.width).map(numberOf));
}

/** Rows of numbers back to cells; a number whose id is not among `known` is empty. */
export function gridCells(grid: readonly (readonly number[])[], known: ReadonlySet<string>): (string | null)[] {
  return grid.flatMap((row) => row.map((number) => (number > 0 && known.has(ids[number - 1]) ? ids[number - 1] : null)));
}

/** The Select tool's options for a map's first layer; `write` stores the new cells as one edit or as part of a drag. */
export function mapSelectionOptions(
  active: boolean,
  kind: string,
  current: () => { layer: TileLayer; known: ReadonlySet<string> },
  write: (cells: (string | null)[], activity: string, record: boolean) => void,
  report: (activity: string) => void,
): PixelSelectionOptions {
  return {
    active,
    kind,
    grid: () => layerGrid(current().layer),
    apply: (grid, activity, record) => write(gridCells(grid, current().known), activity, record),
    // The PNG copy of a map clip marks placed cells grey on transparent.
    colours: () => ['#000000', ...ids.map(() => '#9a9a9a')],
    report,
    unit: 'cells',
  };
}

interface MapEditing {
  map: { layers: TileLayer[]; metatiles: readonly { id: string }[] };
  activity: string;
  tool: string;
}

/** The Select tool of a tile map workshop, writing the first layer through its edit (one undo step) or, during a drag, its commit. */
export function useMapSelection<S extends MapEditing>(active: boolean, kind: string, stateRef: { current: S }, edit: (change: (current: S) => S) => void, commit: (next: S) => void) {
  return usePixelSelection(
    mapSelectionOptions(
      active,
      kind,
      () => ({ layer: stateRef.current.map.layers[0], known: new Set(stateRef.current.map.metatiles.map((metatile) => metatile.id)) }),
      (cells, activity, record) => {
        const apply = (current: S): S => ({ ...current, map: { ...current.map, layers: [{ ...current.map.layers[0], cells }, ...current.map.layers.slice(1)] }, activity });
        if (record) edit(apply);
        else commit(apply(stateRef.current));
      },
      (activity) => commit({ ...stateRef.current, activity }),
    ),
  );
}

/** Paint and Erase, then the Select tool; choosing Paint or Erase puts the selection away. */
export function MapToolButtons({ tool, selection, onTool }: { tool: MapTool; selection: ReturnType<typeof usePixelSelection>; onTool(tool: MapTool): void }) {
  return (
    <div className="workshop-tools">
      <PenToolButtons tools={MAP_TOOLS} tool={tool} selection={selection} onTool={onTool} />
    </div>
  );
}
