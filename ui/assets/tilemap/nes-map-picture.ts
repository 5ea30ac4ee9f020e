// The whole NES map as the PPU shows it, for the PNG export: the exported bytes (palette
// groups repaired, empty cells on the blank pattern) drawn tile by tile in the colours of
// the palette each tile's attribute bits choose; pixel value 0 is the shared backdrop.
import { NES_COLOURS } from '../../common/nes-colours';
import { hexRgb, type RgbaImage } from '../image/fit';
import { emptyCellExport } from './nes-empty-cells';
import { repairNesPalettes } from './nes-palette-repair';
import { tileLayout } from './nes-tile-layout';
import { attributeBytes, attributeSize, nametableBytes } from './nes-tilemap-bytes';
import { paletteColour, type NesTileMap } from './nes-tilemap-format';

const NES_RGB = NES_COLOURS.map((colour) => hexRgb(colour.rgb));

/** NTSC NES pixels are 8:7, wider than tall. */
export const NES_PIXEL_ASPECT = { value: 8 / 7, label: 'NTSC 8:7' };

export function nesMapPicture(source: NesTileMap): { ok: true; picture: RgbaImage } | { ok: false; error: string } {
  const repaired = repairNesPalettes(source);
  if (!repaired.ok) return repaired;
  const found = tileLayout(repaired.repair.map);
  if (!found.ok) return found;
  const layout = found.layout;
  const empty = emptyCellExport(repaired.repair.map, layout);
  if (!empty.ok) return empty;
  const map = empty.result.map;
  const names = nametableBytes(map, layout, empty.result.pattern);
  const attributes = attributeBytes(map, layout);
  const across = attributeSize(layout).width;
  const width = layout.width * 8;
  const data = new Uint8ClampedArray(width * layout.height * 8 * 4);
  // Pixels are written as whole RGBA words (the byte order of the platform, as ImageData's).
  const words = new Uint32Array(data.buffer);
  const wordOf = (rgb: readonly number[]) => new Uint32Array(Uint8ClampedArray.from([...rgb, 255]).buffer)[0];
  const colours = [0, 1, 2, 3].map((p) => [0, 1, 2, 3].map((v) => wordOf(NES_RGB[paletteColour(map.palettes, p, v)] ?? NES_RGB[15])));
  for (let ty = 0; ty < layout.height; ty += 1) {
    for (let tx = 0; tx < layout.width; tx += 1) {
      const quadrant = ((ty >> 1) & 1) * 2 + ((tx >> 1) & 1);
      const palette = (attributes[(ty >> 2) * across + (tx >> 2)] >> (2 * quadrant)) & 3;
      const pattern = map.tiles[names[ty * layout.width + tx]];
      for (let y = 0; y < 8; y += 1) {
        for (let x = 0; x < 8; x += 1) {
          const value = pattern?.[y]?.[x] ?? 0;
          words[(ty * 8 + y) * width + tx * 8 + x] = value === 0 ? colours[0][0] : colours[palette][value];
        }
      }
    }
  }
  return { ok: true, picture: { width, height: layout.height * 8, data } };
}
