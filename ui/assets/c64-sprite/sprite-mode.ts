// Switching a sprite between standard and multicolour. A multicolour cell covers two
// standard pixels, so colour codes collapse to one bit one way and become the sprite's
// own colour (value 2) the other way; converting there and back loses the codes.
import type { SpriteFrame, SpriteMode } from './sprite-pattern';

export function convertSpriteFrame(frame: readonly (readonly number[])[], to: SpriteMode): SpriteFrame {
  if (to === 'multicolor') {
    return frame.map((row) => Array.from({ length: 12 }, (_, n) => (row[2 * n] || row[2 * n + 1] ? 2 : 0)));
  }
  return frame.map((row) => Array.from({ length: 24 }, (_, n) => (row[Math.floor(n / 2)] ? 1 : 0)));
}

export const MODE_CONVERTED_STATUS: Record<SpriteMode, string> = {
  multicolor: 'Converted to multicolor: each pair of standard pixels is now one double-width color cell.',
  standard: 'Converted to standard: multicolor colors collapsed to one sprite-colour bit.',
};
