// A picture into one screen of an Atari 7800 tile map: the screen is cut into 8 × 8 cells,
// each a one-bit tile drawn in entry 2 of its palette over the background (the shared
// table's background colour, which transparent pixels take too). A cell's ink chooses the
// palette whose entry 2 shows it; tiles the map already has are reused and new ones added
// after them, within 256 (tile 0 stays the blank tile). The palettes are the project's
// shared table and are kept.
import { MARIA_PREVIEW } from '../../common/maria-colours';
import { colourDistance, hexRgb, quantise, type FitProblem, type FitReport, type RgbaImage } from '../image/fit';
import type { PaletteTable } from '../frame/atari7800-palettes';
import { MAX_TILES, SCREEN_COLUMNS, SCREEN_ROWS, type Atari7800Tile, type Atari7800TileMap } from './atari7800-tilemap-format';

const MARIA_RGB = MARIA_PREVIEW.map(hexRgb);

export function importImageToAtari7800Screen(map: Atari7800TileMap, screenIndex: number, table: PaletteTable, image: RgbaImage): { map: Atari7800TileMap; report: FitReport } {
  const columns = Math.min(Math.ceil(image.width / 8), SCREEN_COLUMNS);
  const rows = Math.min(Math.ceil(image.height / 8), SCREEN_ROWS);
  const notes = image.width > columns * 8 || image.height > rows * 8 ? [`The picture is larger than the ${SCREEN_COLUMNS} × ${SCREEN_ROWS} tiles a screen holds; the rest was left out`] : [];
  const values = quantise(image, MARIA_RGB);
  // Colour bytes are compared by what they show: several bytes share one preview colour.
  const shown = (byte: number) => MARIA_PREVIEW[byte];
  const background = shown(table[0]?.[0] ?? 0);
  const inkOf = table.map((row) => row[2] ?? 0);
  const problems: FitProblem[] = [];
  const tiles: Atari7800Tile[] = map.tiles.slice();
  const known = new Map(tiles.map((tile, id) => [`${tile.palette}:${JSON.stringify(tile.pixels)}`, id]));
  const cells: (number | null)[] = [];
  let over = 0;
  for (let cy = 0; cy < rows; cy += 1) {
    for (let cx = 0; cx < columns; cx += 1) {
      const at = { x: cx * 8, y: cy * 8, width: 8, height: 8 };
      const inks = new Map<string, number>();
      const pixels = Array.from({ length: 8 }, (_, y) =>
        Array.from({ length: 8 }, (_, x) => {
          const px = cx * 8 + x;
          const py = cy * 8 + y;
          const byte = px < image.width && py < image.height ? values[py * image.width + px] : -1;
          if (byte < 0 || shown(byte) === background) return 0;
          inks.set(shown(byte), byte);
          return 1;
        }),
      );
      if (inks.size === 0) {
        cells.push(null);
        continue;
      }
      if (inks.size > 1) problems.push({ ...at, message: `Cell ${cx}, ${cy} uses ${inks.size} colours besides the background; a tile shows one.` });
      const ink = [...inks.values()][0];
      let palette = inkOf.findIndex((byte) => shown(byte) === shown(ink));
      if (palette < 0) {
        palette = 0;
        inkOf.forEach((byte, p) => {
          if (colourDistance(MARIA_RGB[ink], MARIA_RGB[byte]) < colourDistance(MARIA_RGB[ink], MARIA_RGB[inkOf[palette]])) palette = p;
        });
        problems.push({ ...at, message: `Cell ${cx}, ${cy} uses a colour that no palette shows in its entry 2.` });
      }
      const key = `${palette}:${JSON.stringify(pixels)}`;
      let id = known.get(key);
      if (id === undefined || id === 0) {
        if (tiles.length >= MAX_TILES) {
          over += 1;
          problems.push({ ...at, message: `Cell ${cx}, ${cy} needs a tile past the ${MAX_TILES}-tile budget.` });
          cells.push(null);
          continue;
        }
        id = tiles.length;
        tiles.push({ name: `Picture tile ${id}`, pixels, palette, collision: 'empty' });
        known.set(key, id);
      }
      cells.push(id);
    }
  }
  if (over > 0) notes.push(`${over} cell${over === 1 ? '' : 's'} needed tiles past the ${MAX_TILES} a map holds`);
  const screens = map.screens.map((screen, index) =>
    index === screenIndex ? { ...screen, width: columns, height: rows, cells, markers: screen.markers.filter((marker) => marker.x < columns && marker.y < rows) } : screen,
  );
  return { map: { ...map, tiles, screens }, report: { problems, notes } };
}
