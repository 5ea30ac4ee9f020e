// A C64 tile map as its canvas draws it, pure: each metatile in its charset glyphs' screen
// colours (or, without a charset, the ground colour of its collision class), and empty cells
// in the canvas's own dark ground. The canvas and the PNG export draw the same pixels.
import { C64_PALETTE } from '../../common/c64-palette';
import type { RgbaImage } from '../image/fit';
import type { C64TileMap, Collision, C64Metatile } from './c64-tilemap-format';
import { emptyCellBlock, layerPicture, metatilePreview, rgbaWord } from './map-render';

export const EMPTY_CELL = emptyCellBlock(rgbaWord('#15171d'));
// Without a charset a metatile still shows its collision class: the ground colour says which.
export const COLLISION_GROUND: Record<Collision, string> = { empty: '#20242c', solid: '#6f4f25', 'one-way': '#352879', ladder: '#588d43', hazard: '#9a3b2b' };

export const C64_RGB = C64_PALETTE.map((colour) => colour.rgb);
const C64_WORDS = C64_RGB.map(rgbaWord);

/** Each metatile's pixels by id; `glyphs` are the charset's glyphs in C64 colour indexes (null without one). */
export function c64MetatilePreviews(metatiles: readonly C64Metatile[], glyphs: readonly (readonly number[])[] | null): Map<string, Uint32Array> {
  return new Map(
    metatiles.map((m) => {
      const ground = rgbaWord(COLLISION_GROUND[m.collision]);
      const pixelAt = (x: number, y: number) => {
        const glyph = glyphs?.[m.cells[Math.floor(y / 8) * m.width + Math.floor(x / 8)]];
        return glyph ? C64_WORDS[glyph[(y % 8) * 8 + (x % 8)]] : ground;
      };
      return [m.id, metatilePreview(m.width, m.height, pixelAt)];
    }),
  );
}

/** The whole map's first layer, 8 pixels a cell. */
export function c64MapPicture(map: C64TileMap, previews: ReadonlyMap<string, Uint32Array>): RgbaImage {
  return layerPicture(map.layers[0], previews, EMPTY_CELL);
}
