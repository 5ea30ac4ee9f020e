// Pictures into the NES and Atari 8-bit sprites. NES: 8 × 8 frames of the sprite's palette,
// three colours over transparency, which the import sets. Atari: player frames 8 wide and
// missile frames 1 wide, 16 rows, one colour (the COLPM register), which the import sets.
import { NES_COLOURS } from '../../common/nes-colours';
import { hexRgb, type RgbaImage, type FitReport } from '../image/fit';
import { fitFrames } from '../image/fit-frames';
import { NES_PICTURE_COLOURS } from '../tilemap/nes-image-import';
import { GTIA_PREVIEW } from './gtia-colours';
import { PMG_ROWS, pmgColumns, type AtariSpriteAsset } from './atari-sprite-format';
import type { NesSpriteAsset } from './nes-sprite-format';

const NES_RGB = NES_COLOURS.map((colour) => hexRgb(colour.rgb));
const GTIA_RGB = GTIA_PREVIEW.map(hexRgb);
// GTIA shows each even byte's colour for the odd one above it: the import picks even bytes.
const GTIA_CANDIDATES = GTIA_PREVIEW.map((_, byte) => byte).filter((byte) => byte % 2 === 0);
const MAX_FRAMES = 64;

export function importImageToNesSprite(asset: NesSpriteAsset, image: RgbaImage): { asset: NesSpriteAsset; report: FitReport } {
  const fit = fitFrames(image, { frameWidth: 8, frameHeight: 8, palette: NES_RGB, candidates: NES_PICTURE_COLOURS, inks: 3, maxFrames: MAX_FRAMES, inkWords: '3 colours' });
  const current = asset.palettes[asset.palette];
  const palettes = asset.palettes.map((palette, index) => (index === asset.palette ? [0, 1, 2].map((v) => fit.inks[v] ?? current[v]) : palette.slice()));
  return { asset: { ...asset, frames: fit.frames, palettes }, report: fit.report };
}

export function importImageToAtariSprite(asset: AtariSpriteAsset, image: RgbaImage): { asset: AtariSpriteAsset; report: FitReport } {
  const fit = fitFrames(image, { frameWidth: pmgColumns(asset.spriteId), frameHeight: PMG_ROWS, palette: GTIA_RGB, candidates: GTIA_CANDIDATES, inks: 1, maxFrames: MAX_FRAMES, inkWords: 'one colour' });
  return { asset: { ...asset, frames: fit.frames, colour: fit.inks[0] ?? asset.colour }, report: fit.report };
}

/** A PMG pixel of normal width is one colour clock, 12:7 on an NTSC screen. */
export const ATARI_CLOCK_ASPECT = { value: 12 / 7, label: 'NTSC colour clock 12:7' };
