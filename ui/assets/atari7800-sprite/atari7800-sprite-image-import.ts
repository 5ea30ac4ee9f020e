// A picture into an Atari 7800 sprite: frames of the sprite's art size, each pixel the
// nearest colour of the palette the sprite uses (its three entries at two bits a pixel,
// entry 2 alone at one bit), transparency (or the top-left colour of a picture without
// any) clear. The eight palettes are the project's shared table, so the import keeps
// them; a frame with colours its palette does not hold is reported.
import { MARIA_PREVIEW } from '../../common/maria-colours';
import { colourDistance, hexRgb, quantise, type FitReport, type RgbaImage } from '../image/fit';
import { cutFrames, frameArea } from '../image/fit-frames';
import type { Atari7800Sprite } from './atari7800-sprite-format';
import { spriteGeometry } from './maria-modes';
import { previewCells } from './atari7800-sprite-editor-model';
import { spritePictureChoices, type PictureChoice } from '../image/picture-export';

const MARIA_RGB = MARIA_PREVIEW.map(hexRgb);
const MAX_FRAMES = 64;

export function importImageToAtari7800Sprite(asset: Atari7800Sprite, image: RgbaImage): { asset: Atari7800Sprite; report: FitReport } {
  const { artWidth, artHeight } = spriteGeometry(asset.cellCols, asset.cellRows, asset.mode);
  const row = asset.palettes[asset.palette] ?? [];
  // Entry e shows colour row[e - 1]; a one-bit pixel (value 1) reads entry 2.
  const entries = asset.depth === 2 ? [1, 2, 3] : [2];
  const values = quantise(image, MARIA_RGB);
  const transparent = values.includes(-1) ? -1 : values[0];
  const off = new Set<number>();
  const { frames, notes } = cutFrames(image, artWidth, artHeight, MAX_FRAMES, (x, y, frame) => {
    const colour = values[y * image.width + x];
    if (colour === transparent) return 0;
    let best = entries[0];
    for (const entry of entries) {
      if (colourDistance(MARIA_RGB[colour], MARIA_RGB[row[entry - 1] ?? 0]) < colourDistance(MARIA_RGB[colour], MARIA_RGB[row[best - 1] ?? 0])) best = entry;
    }
    if (MARIA_PREVIEW[row[best - 1] ?? 0] !== MARIA_PREVIEW[colour]) off.add(frame);
    return asset.depth === 2 ? best : 1;
  });
  const problems = [...off].map((frame) => ({ ...frameArea(image, artWidth, artHeight, frame), message: `Frame ${frame + 1} uses colours palette ${asset.palette} does not hold.` }));
  return { asset: { ...asset, frames }, report: { problems, notes } };
}

/** A 320-mode pixel on an NTSC screen is a little narrower than tall (a 160 pixel is two). */
export const MARIA_PIXEL_ASPECT = { value: 6 / 7, label: 'NTSC 6:7' };

/** The frame and the sheet as MARIA shows them, in screen pixels, in the colours of `swatchColours`. */
export function atari7800PictureChoices(asset: Atari7800Sprite, baseName: string, current: number, colours: readonly string[]): PictureChoice[] {
  const geometry = spriteGeometry(asset.cellCols, asset.cellRows, asset.mode);
  const width = asset.output === 'api' ? geometry.artWidth : geometry.screenWidth;
  const shown = asset.frames.map((frame) => {
    const cells = previewCells(asset, frame);
    return Array.from({ length: cells.length / width }, (_, y) => cells.slice(y * width, (y + 1) * width));
  });
  return spritePictureChoices(baseName, shown, current, colours);
}
