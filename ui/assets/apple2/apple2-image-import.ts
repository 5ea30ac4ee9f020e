// A picture into Apple II graphics, cut into frames of the asset's size. Lo-res: each
// pixel the nearest of the sixteen colours (transparency, or the top-left colour of a
// picture without any, is 0). Hi-res: a pixel is set unless it is black or transparent; its
// colour picks the asset's palette bit (violet and green are phase 0, blue and orange
// phase 1, white and black either), the bit the hardware sets for each 7-pixel byte. The
// asset holds one phase, so the one most coloured pixels ask for is taken, and every byte
// whose pixels ask for the other is reported.
import { hexRgb, quantise, type FitProblem, type FitReport, type RgbaImage } from '../image/fit';
import { cutFrames } from '../image/fit-frames';
import { spritePictureChoices, type PictureChoice } from '../image/picture-export';
import { APPLE2_DISPLAY_COLOURS, LORES_COLOURS, apple2DisplayCells } from './apple2-colours';
import type { Apple2Asset } from './apple2-format';

const LORES_RGB = LORES_COLOURS.map((colour) => hexRgb(colour.rgb));
// The hi-res display colours: black, white, then phase 0's two colours and phase 1's.
const HIRES_RGB = APPLE2_DISPLAY_COLOURS.slice(LORES_COLOURS.length).map(hexRgb);
const phaseOf = (colour: number) => (colour >= 4 ? 1 : colour >= 2 ? 0 : null);
const MAX_FRAMES = 64;

export function importImageToApple2(asset: Apple2Asset, image: RgbaImage): { asset: Apple2Asset; report: FitReport } {
  if (asset.mode !== 'HGR') {
    // Each lo-res cell shows any of the sixteen colours: nothing to report per cell.
    const values = quantise(image, LORES_RGB);
    const transparent = values.includes(-1) ? -1 : values[0];
    const { frames, notes } = cutFrames(image, asset.width, asset.height, MAX_FRAMES, (x, y) => {
      const colour = values[y * image.width + x];
      return colour === transparent ? 0 : colour;
    });
    return { asset: { ...asset, frames }, report: { problems: [], notes } };
  }
  // A hi-res pixel that is off shows black: black and transparency are off, all else on.
  const values = quantise(image, HIRES_RGB);
  let votes = 0;
  for (const colour of values) {
    const phase = phaseOf(colour);
    if (phase !== null) votes += phase === 1 ? 1 : -1;
  }
  const hgrPhase: 0 | 1 = votes > 0 ? 1 : 0;
  const { frames, notes } = cutFrames(image, asset.width, asset.height, MAX_FRAMES, (x, y) => {
    const colour = values[y * image.width + x];
    return colour <= 0 ? 0 : 1;
  });
  const problems: FitProblem[] = [];
  // A byte holds 7 screen pixels; one asking for the other phase cannot show its colour.
  for (let y = 0; y < image.height; y += 1) {
    for (let bx = 0; bx * 7 < image.width; bx += 1) {
      let wrong = false;
      for (let x = bx * 7; x < Math.min(image.width, bx * 7 + 7) && !wrong; x += 1) wrong = phaseOf(values[y * image.width + x]) === 1 - hgrPhase;
      if (wrong) problems.push({ x: bx * 7, y, width: Math.min(7, image.width - bx * 7), height: 1, message: `Byte ${bx} of row ${y} uses colours of palette bit ${1 - hgrPhase}; this asset draws with bit ${hgrPhase}.` });
    }
  }
  return { asset: { ...asset, frames, hgrPhase }, report: { problems, notes } };
}

/** On a 4:3 screen a hi-res pixel (280 across, 192 down) is a little narrower than tall. */
export const APPLE2_HIRES_ASPECT = { value: (4 / 3) / (280 / 192), label: '4:3 screen, 0.91:1' };
/** A lo-res cell (40 across, 48 down) is wider than tall. */
export const APPLE2_LORES_ASPECT = { value: (4 / 3) / (40 / 48), label: '4:3 screen, 1.6:1' };

/** The frame and the sheet as the screen shows them: hi-res in its artifact colours when those are on. */
export function apple2PictureChoices(asset: Apple2Asset, baseName: string, current: number, artifact: boolean): PictureChoice[] {
  const shown = asset.frames.map((frame) => {
    const cells = apple2DisplayCells(frame, asset.mode, artifact, asset.hgrPhase ?? 0);
    return frame.map((_, y) => Array.from(cells.subarray(y * asset.width, (y + 1) * asset.width)));
  });
  return spritePictureChoices(baseName, shown, current, APPLE2_DISPLAY_COLOURS);
}
