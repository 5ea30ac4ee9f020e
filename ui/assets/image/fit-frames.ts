// A picture cut into sprite frames of one size, left to right and then down, for the sprite
// workshops whose sprites share one set of colours: transparent pixels (or, in a picture
// without any, the colour of its top-left pixel) are value 0, and the `inks` most common
// other colours, nearest in the machine's palette, are values 1, 2, …. A frame that needs a
// colour past those is reported, and its pixels take the nearest ink. Pure.
import { coloursByCount, colourDistance, quantise, type FitProblem, type FitReport, type Rgb, type RgbaImage } from './fit';

export interface FrameFit {
  frames: number[][][];
  /** Palette indices of values 1, 2, …, most used first. */
  inks: number[];
  report: FitReport;
}

export interface FrameFitOptions {
  frameWidth: number;
  frameHeight: number;
  palette: readonly Rgb[];
  /** The palette entries the machine can show (all when absent). */
  candidates?: readonly number[];
  /** Colours besides transparency one sprite shows. */
  inks: number;
  /** The most frames a sprite takes. */
  maxFrames: number;
  /** "Frame 2 uses …", in the machine's words: "3 colours" or "one colour". */
  inkWords: string;
}

export function fitFrames(image: RgbaImage, options: FrameFitOptions): FrameFit {
  const { frameWidth, frameHeight, palette } = options;
  const values = quantise(image, palette, options.candidates);
  const transparent = values.includes(-1) ? -1 : values[0];
  const inks = coloursByCount(values).filter((colour) => colour !== transparent).slice(0, options.inks);
  const across = Math.max(1, Math.ceil(image.width / frameWidth));
  const down = Math.max(1, Math.ceil(image.height / frameHeight));
  const problems: FitProblem[] = [];
  const notes: string[] = [];
  const frames: number[][][] = [];
  for (let fy = 0; fy < down; fy += 1) {
    for (let fx = 0; fx < across; fx += 1) {
      if (frames.length >= options.maxFrames) continue;
      const number = frames.length + 1;
      let beyond = false;
      frames.push(
        Array.from({ length: frameHeight }, (_, y) =>
          Array.from({ length: frameWidth }, (_, x) => {
            const px = fx * frameWidth + x;
            const py = fy * frameHeight + y;
            if (px >= image.width || py >= image.height) return 0;
            const colour = values[py * image.width + px];
            if (colour === transparent) return 0;
            const exact = inks.indexOf(colour);
            if (exact >= 0) return exact + 1;
            beyond = true;
            let best = 0;
            inks.forEach((ink, i) => {
              if (colourDistance(palette[colour], palette[ink]) < colourDistance(palette[colour], palette[inks[best]])) best = i;
            });
            return best + 1;
          }),
        ),
      );
      if (beyond) problems.push({ x: fx * frameWidth, y: fy * frameHeight, width: frameWidth, height: frameHeight, message: `Frame ${number} uses more than the ${options.inkWords} a sprite shows.` });
    }
  }
  if (across * down > options.maxFrames) notes.push(`The picture holds ${across * down} frames; the first ${options.maxFrames} were taken`);
  return { frames, inks, report: { problems, notes } };
}
