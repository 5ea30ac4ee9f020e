// The Atari Sprite Workshop's edits on its asset, as pure functions.
import { atariColourLongForm } from '../../common/atari-colour-names';
import { paintFramePixel, type PenTool } from './pen-paint';
import { blankAtariFrame, changeObject, colourRegister, isMissile, pmgLabel, pmgSymbol, sizeInfo, type AtariSpriteAsset, type PmgSize } from './atari-sprite-format';

export type AtariTool = PenTool;

/** A one-bit sprite: the pen is always 1. */
export function paintAtari(asset: AtariSpriteAsset, frame: number, tool: AtariTool, x: number, y: number): AtariSpriteAsset {
  return paintFramePixel(asset, frame, tool, 1, x, y);
}

export function clearAtariFrame(asset: AtariSpriteAsset, frame: number): AtariSpriteAsset {
  return { ...asset, frames: asset.frames.map((f, i) => (i === frame ? blankAtariFrame(asset.spriteId) : f)) };
}

/** The new object with its frames converted, and the activity; the same asset for the current object. */
export function chooseObject(asset: AtariSpriteAsset, spriteId: number): { asset: AtariSpriteAsset; activity: string | null } {
  const next = changeObject(asset, spriteId);
  if (next === asset) return { asset, activity: null };
  return { asset: next, activity: `${pmgLabel(spriteId)} · colour register ${registerText(spriteId)}` };
}

export const registerText = (spriteId: number) => `$${colourRegister(spriteId).toString(16).toUpperCase()}`;

export function chooseSize(asset: AtariSpriteAsset, size: PmgSize): { asset: AtariSpriteAsset; activity: string } {
  return { asset: { ...asset, size }, activity: `${sizeInfo(size).constant} on ${pmgSymbol(asset.spriteId)}` };
}

export function chooseColour(asset: AtariSpriteAsset, colour: number): { asset: AtariSpriteAsset; activity: string } {
  return { asset: { ...asset, colour }, activity: `Colour ${atariColourLongForm(colour)} on ${pmgSymbol(asset.spriteId)}` };
}

export function toggleFifthPlayer(asset: AtariSpriteAsset, on: boolean): { asset: AtariSpriteAsset; activity: string } {
  if (!isMissile(asset.spriteId)) return { asset, activity: '' };
  return { asset: { ...asset, fifthPlayer: on }, activity: on ? 'Fifth-player mode: missiles draw in COLPF3' : 'Missiles use their own colour register' };
}
