import { describe, expect, it } from 'vitest';
import { copyRect, pasteClip } from '../../common/pixel-selection';
import { gridCells, layerGrid } from './map-selection';

describe('map cell selections', () => {
  it('copies cells between maps by metatile id, unknown ids pasting empty', () => {
    const from = { name: 'a', width: 3, height: 1, cells: ['solid', null, 'ladder'] };
    const clip = copyRect(layerGrid(from), { x: 0, y: 0, width: 3, height: 1 });
    const into = { name: 'b', width: 4, height: 1, cells: ['edge', 'edge', 'edge', 'edge'] };
    const pasted = pasteClip(layerGrid(into), clip, 1, 0);
    expect(gridCells(pasted, new Set(['edge', 'solid']))).toEqual(['edge', 'solid', null, null]);
  });
});
