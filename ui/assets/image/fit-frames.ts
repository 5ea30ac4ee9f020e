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

/** The frames a picture holds, left to right and then down, each pixel from `valueAt` (0 past the edge). */
export function cutFrames(image: RgbaImage, frameWidth: number, frameHeight: number, maxFrames: number, valueAt: (x: number, y: number, frame: number) => number): { frames: number[][][]; notes: string[] } {
  const across = Math.max(1, Math.ceil(image.width / frameWidth));
  const down = Math.max(1, Math.ceil(image.height / frameHeight));
  const frames: number[][][] = [];
  for (let fy = 0; fy < down && frames.length < maxFrames; fy += 1) {
    for (let fx = 0; fx < across && frames.length < maxFrames; fx += 1) {
      const frame = frames.length;
      frames.push(
        Array.from({ length: frameHeight }, (_, y) =>
          Array.from({ length: frameWidth }, (_, x) => {
            const px = fx * frameWidth + x;
            const py = fy * frameHeight + y;
            return px < image.width && py < image.height ? valueAt(px, py, frame) : 0;
          }),
        ),
      );
    }
  }
  return { frames, notes: across * down > maxFrames ? [`The picture holds ${across * down} frames; the first ${maxFrames} were taken`] : [] };
}

/** The rectangle of frame `index` in a picture cut by `cutFrames`. */
export function frameArea(image: RgbaImage, frameWidth: number, frameHeight: number, index: number): { x: number; y: number; width: number; height: number } {
  const across = Math.max(1, Math.ceil(image.width / frameWidth));
  return { x: (index % across) * frameWidth, y: Math.floor(index / across) * frameHeight, width: frameWidth, height: frameHeight };
}

export function fitFrames(image: RgbaImage, options: FrameFitOptions): FrameFit {
  const { frameWidth, frameHeight, palette } = options;
  const values = quantise(image, palette, options.candidates);
  const transparent = values.includes(-1) ? -1 : values[0];
  const inks = coloursByCount(values).filter((colour) => colour !== transparent).slice(0, options.inks);
  const beyond = new Set<number>();
  const { frames, notes } = cutFrames(image, frameWidth, frameHeight, options.maxFrames, (x, y, frame) => {
    const colour = values[y * image.width + x];
    if (colour === transparent) return 0;
    const exact = inks.indexOf(colour);
    if (exact >= 0) return exact + 1;
    beyond.add(frame);
    let best = 0;
    inks.forEach((ink, i) => {
      if (colourDistance(palette[colour], palette[ink]) < colourDistance(palette[colour], palette[inks[best]])) best = i;
    });
    return best + 1;
  });
  const problems: FitProblem[] = [...beyond].map((frame) => ({ ...frameArea(image, frameWidth, frameHeight, frame), message: `Frame ${frame + 1} uses more than the ${options.inkWords} a sprite shows.` }));
  return { frames, inks, report: { problems, notes } };
}
