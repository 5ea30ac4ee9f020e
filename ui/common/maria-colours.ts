// The NTSC preview of the 256 MARIA colour bytes the Atari 7800 workshops show. The chip
// numbers hues and luminances as the Atari 8-bit chip does, so the ramp is the Atari one, with
// all sixteen luminances; the entries below are where the 7800's picture differs and are shown exactly.
// The export writes the byte, never these colours.
import { NTSC_RAMP } from '../assets/sprites-nes-atari8/gtia-colours';
import { atariColourLongForm, atariColourName } from './atari-colour-names';
import { hexByte } from './hex-bytes';

const MEASURED: Record<number, string> = {
  0x10: '#1A0700',
  0x1f: '#FFF797',
  0x24: '#753900',
  0x8e: '#D4E7FF',
  0xce: '#BAFFBF',
  0xff: '#FFFF96',
};

export const MARIA_PREVIEW: readonly string[] = NTSC_RAMP.map((colour, byte) => MEASURED[byte] ?? colour);

const inRange = (byte: number) => Number.isInteger(byte) && byte >= 0 && byte <= 255;

/** The preview colour of a byte; a value outside 0 to 255 shows as entry 0. */
export function mariaColour(byte: number): string {
  return MARIA_PREVIEW[inRange(byte) ? byte : 0];
}

/** "{$XX}" of a byte, entry 0 for a value outside 0 to 255. */
export function mariaText(byte: number): string {
  return hexByte(inRange(byte) ? byte : 0);
}

export const mariaName = (byte: number) => atariColourName(inRange(byte) ? byte : 0);
export const mariaLongForm = (byte: number) => atariColourLongForm(inRange(byte) ? byte : 0);
