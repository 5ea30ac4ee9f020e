// Paints an Atari 7800 screen into RGBA pixels for the map canvas: the whole 40 × 24 tile
// area, each tile's lit pixels in its palette's entry 2 on a transparent ground, and the
// cells outside the screen as unused. Pure.
import { mariaColour } from '../../common/maria-colours';
import type { PaletteTable } from '../frame/atari7800-palettes';
import { cropPicture } from '../image/picture-export';
import type { RgbaImage } from '../image/fit';
import { CELL_IMAGE_PIXELS, layerPicture, paintLayer, rgbaWord } from '../tilemap/map-render';
import type { TileLayer } from '../tilemap/tilemap-model';
import { SCREEN_COLUMNS, SCREEN_ROWS, type Atari7800Screen, type Atari7800Tile } from './atari7800-tilemap-format';

export const UNUSED = 'unused';
export const AREA_PIXELS = { width: SCREEN_COLUMNS * CELL_IMAGE_PIXELS, height: SCREEN_ROWS * CELL_IMAGE_PIXELS } as const;

/** The colour a tile draws with: entry 2 of its palette. */
export const tileColour = (palettes: PaletteTable, palette: number) => mariaColour(palettes[palette]?.[2] ?? 0);

/** One 8 × 8 block per tile, keyed by its ID, and the unused cell's hatch. */
export function tileBlocks(tiles: readonly Atari7800Tile[], palettes: PaletteTable): Map<string, Uint32Array> {
  const blocks = new Map<string, Uint32Array>();
  tiles.forEach((tile, id) => {
    const lit = rgbaWord(tileColour(palettes, tile.palette));
    const block = new Uint32Array(64);
    for (let y = 0; y < 8; y += 1) for (let x = 0; x < 8; x += 1) block[y * 8 + x] = tile.pixels[y][x] ? lit : 0;
    blocks.set(String(id), block);
  });
  const hatch = new Uint32Array(64);
  const [dark, light] = [rgbaWord('#15171d'), rgbaWord('#262a33')];
  for (let i = 0; i < 64; i += 1) hatch[i] = ((i >> 3) + (i & 7)) % 4 === 0 ? light : dark;
  blocks.set(UNUSED, hatch);
  return blocks;
}

/** The screen spread over the full tile area: an empty cell is tile 0, outside is unused. */
export function areaLayer(screen: Atari7800Screen): TileLayer {
  const cells: string[] = [];
  for (let y = 0; y < SCREEN_ROWS; y += 1) {
    for (let x = 0; x < SCREEN_COLUMNS; x += 1) cells.push(x < screen.width && y < screen.height ? String(screen.cells[y * screen.width + x] ?? 0) : UNUSED);
  }
  return { name: screen.name, width: SCREEN_COLUMNS, height: SCREEN_ROWS, cells };
}

/** Fills `out` (320 × 192 words) with the screen. */
export function paintScreen(out: Uint32Array, screen: Atari7800Screen, blocks: ReadonlyMap<string, Uint32Array>): void {
  paintLayer(out, areaLayer(screen), blocks, blocks.get(UNUSED)!);
}

/** A screen's own width × height tiles as the canvas draws them, for the PNG export. */
export function screenPicture(screen: Atari7800Screen, blocks: ReadonlyMap<string, Uint32Array>): RgbaImage {
  return cropPicture(layerPicture(areaLayer(screen), blocks, blocks.get(UNUSED)!), screen.width * CELL_IMAGE_PIXELS, screen.height * CELL_IMAGE_PIXELS);
}
