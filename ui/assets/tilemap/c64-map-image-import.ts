// A picture into a C64 tile map, in the glyphs of the map's charset source: the picture is
// fitted to the VIC-II text mode of that charset (as the charset import does), each cell's
// glyph is looked up among the source's 256, and each glyph used is a 1 × 1 metatile (an
// existing one when the map has it). The charset file is not changed: a cell whose glyph
// the source lacks takes the nearest one, and is reported. Cells of background stay empty.
import { DEFAULT_C64_SCREEN_PALETTE } from '../../common/c64-character-colours';
import type { FitProblem, FitReport, RgbaImage } from '../image/fit';
import { importImageToCharset } from '../charset/charset-image-import';
import type { CharsetAsset } from '../charset/charset-format';
import { C64_EDIT_LIMITS, type C64Metatile, type C64TileMap } from './c64-tilemap-format';
import { uniqueMetatileId } from './tilemap-model';

export const NO_CHARSET_SOURCE = 'This map has no charset source to draw its cells from. Choose a charset source first.';

const differences = (a: readonly (readonly number[])[], b: readonly (readonly number[])[]) => a.reduce((sum, row, y) => sum + row.filter((value, x) => value !== b[y]?.[x]).length, 0);

export function importImageToC64Map(map: C64TileMap, charset: CharsetAsset | undefined, image: RgbaImage): { ok: true; map: C64TileMap; report: FitReport } | { ok: false; error: string } {
  if (!charset) return { ok: false, error: NO_CHARSET_SOURCE };
  const fitted = importImageToCharset(image, charset.mode, charset.palette ?? DEFAULT_C64_SCREEN_PALETTE);
  const columns = Math.min(fitted.columns, C64_EDIT_LIMITS.width);
  const rows = Math.min(fitted.rows, C64_EDIT_LIMITS.height);
  const problems: FitProblem[] = [...fitted.report.problems];
  const notes = [...fitted.report.notes];
  if (fitted.columns > columns || fitted.rows > rows) notes.push(`The picture is larger than the ${C64_EDIT_LIMITS.width} × ${C64_EDIT_LIMITS.height} cells the map edits; the rest was left out`);
  // Each glyph the picture made, once: the source glyph it is, or the nearest.
  const found = new Map<number, { glyph: number; off: number }>();
  const lookUp = (made: number) => {
    let known = found.get(made);
    if (!known) {
      const wanted = fitted.glyphs[made];
      let glyph = 0;
      let off = Infinity;
      charset.glyphs.forEach((candidate, index) => {
        const distance = differences(wanted, candidate);
        if (distance < off) {
          glyph = index;
          off = distance;
        }
      });
      known = { glyph, off };
      found.set(made, known);
    }
    return known;
  };
  const metatiles: C64Metatile[] = map.metatiles.slice();
  const byGlyph = new Map(metatiles.filter((m) => m.width === 1 && m.height === 1).map((m) => [m.cells[0], m.id]));
  const taken = new Set(metatiles.map((m) => m.id));
  const cells: (string | null)[] = [];
  for (let cy = 0; cy < rows; cy += 1) {
    for (let cx = 0; cx < columns; cx += 1) {
      const made = fitted.screen[cy * fitted.columns + cx];
      if (fitted.glyphs[made].every((row) => row.every((value) => value === 0))) {
        cells.push(null);
        continue;
      }
      const { glyph, off } = lookUp(made);
      const hex = glyph.toString(16).toUpperCase().padStart(2, '0');
      if (off > 0) problems.push({ x: cx * 8, y: cy * 8, width: 8, height: 8, message: `Cell ${cx}, ${cy} has no glyph of its own in the charset; glyph $${hex} is nearest, ${off} pixel${off === 1 ? '' : 's'} off.` });
      let id = byGlyph.get(glyph);
      if (id === undefined) {
        id = uniqueMetatileId(`glyph ${hex}`, taken);
        taken.add(id);
        metatiles.push({ id, name: `Glyph $${hex}`, width: 1, height: 1, cells: [glyph], collision: 'empty', role: 'decoration' });
        byGlyph.set(glyph, id);
      }
      cells.push(id);
    }
  }
  const [first, ...others] = map.layers;
  return { ok: true, map: { ...map, metatiles, layers: [{ ...first, width: columns, height: rows, cells }, ...others] }, report: { problems, notes } };
}
