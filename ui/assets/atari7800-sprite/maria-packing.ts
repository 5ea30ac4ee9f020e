// Sprite art to the bytes MARIA fetches, and those bytes back to what MARIA shows. Pure.
//
// The layouts follow the public MARIA documentation: a write-mode-0 byte becomes four
// line-buffer words (palette bits P2 P1 P0 from the header, then data bits 7-6, 5-4, 3-2,
// 1-0); a write-mode-1 byte becomes two words, P2 D3 D2 D7 D6 and P2 D1 D0 D5 D4, so the
// header gives only palette bit 2 and the data carries the other two. Read mode 160 shows
// a word as one pixel two screen pixels wide; 320A/320C split a word P C1 C0 a b into
// pixels (P, a0) and (P, b0); 320B/320D split it into (P2 0 0, a c) and (P2 0 0, b d).
import { mariaMode, spriteGeometry, type MariaMode } from './maria-modes';
import type { Atari7800Sprite, SpriteFrame } from './atari7800-sprite-format';

/** The palette entry a stored value reads: 0 is transparent, a depth-1 pixel reads entry 2. */
export const entryOf = (value: number, depth: number) => (value === 0 ? 0 : depth === 1 ? 2 : value & 3);

/** The base sprite API's 8 bytes: one per row, bit 7 leftmost, set for a non-zero pixel. */
export function apiFrameBytes(frame: SpriteFrame): number[] {
  return frame.slice(0, 8).map((row) => row.slice(0, 8).reduce((byte, pixel, x) => (pixel ? byte | (0x80 >> x) : byte), 0));
}

type PackedSprite = Pick<Atari7800Sprite, 'depth' | 'mode' | 'palette' | 'cellCols' | 'cellRows'>;

/** One byte from a group of entries (art pixels per byte of them, 0 past the art's edge). */
function packGroup(mode: MariaMode, entries: readonly number[], palette: number): number {
  const low = palette & 3;
  switch (mode.name) {
    case '160A':
    case '160B': {
      // A 160 pixel is two screen pixels wide, so each pair of art pixels is one pixel; it
      // shows the larger entry of the two.
      let byte = 0;
      for (let n = 0; n < entries.length / 2; n += 1) {
        const cell = Math.max(entries[2 * n], entries[2 * n + 1]);
        byte |= cell << (6 - 2 * n);
        // 160B takes palette bits 1-0 from the data: D3 D2 for the first pixel, D1 D0 for
        // the second. Undrawn pixels keep them clear.
        if (mode.name === '160B' && cell !== 0) byte |= low << (2 - 2 * n);
      }
      return byte;
    }
    case '320B':
      // Pixel n reads data bit 7 - n as its entry's high bit and bit 3 - n as its low bit.
      return entries.reduce((byte, entry, n) => byte | (((entry >> 1) & 1) << (7 - n)) | ((entry & 1) << (3 - n)), 0);
    case '320C': {
      // Bits 7-4 are the four pixels; bits 3-2 choose the palette of pixels 0-1, bits 1-0
      // that of pixels 2-3.
      let byte = entries.reduce((bits, entry, n) => (entry ? bits | (0x80 >> n) : bits), 0);
      if (entries[0] || entries[1]) byte |= low << 2;
      if (entries[2] || entries[3]) byte |= low;
      return byte;
    }
    default:
      // 320A and 320D: one data bit a pixel, the entry's high bit (a lit depth-1 pixel reads
      // entry 2). 320D's low bit comes from the header's palette bits, not from the art.
      return entries.reduce((byte, entry, n) => byte | (((entry >> 1) & 1) << (7 - n)), 0);
  }
}

/** A kernel sprite's packed row: bytes per row bytes, left to right. */
export function kernelRowBytes(row: readonly number[], sprite: PackedSprite): number[] {
  const mode = mariaMode(sprite.mode);
  const { bytesPerRow } = spriteGeometry(sprite.cellCols, sprite.cellRows, sprite.mode);
  const per = mode.artPixelsPerByte;
  return Array.from({ length: bytesPerRow }, (_, b) =>
    packGroup(mode, Array.from({ length: per }, (_, n) => entryOf(row[b * per + n] ?? 0, sprite.depth)), sprite.palette),
  );
}

/** A frame's packed rows, top to bottom. */
export function kernelFrameRows(frame: SpriteFrame, sprite: PackedSprite): number[][] {
  return frame.map((row) => kernelRowBytes(row, sprite));
}

/** The bytes the data panel shows for a frame: 8 for `api`, the packed rows for `kernel`. */
export function frameBytes(frame: SpriteFrame, sprite: PackedSprite & Pick<Atari7800Sprite, 'output'>): number[] {
  return sprite.output === 'api' ? apiFrameBytes(frame) : kernelFrameRows(frame, sprite).flat();
}

/** What one screen pixel shows: nothing (transparent), or an entry of a palette (entry 0 is the background). */
export type ShownPixel = { palette: number; entry: number } | null;

/** The line-buffer words a byte writes: null for a word MARIA leaves unwritten (its colour bits clear). */
function lineWords(byte: number, mode: MariaMode, palette: number): ({ value: number } | null)[] {
  if (mode.writeMode === 0) {
    return [0, 1, 2, 3].map((k) => {
      const data = (byte >> (6 - 2 * k)) & 3;
      return data === 0 ? null : { value: (palette << 2) | data };
    });
  }
  const top = palette & 4;
  return [0, 1].map((k) => {
    const colour = (byte >> (6 - 2 * k)) & 3;
    const paletteLow = (byte >> (2 - 2 * k)) & 3;
    // MARIA skips the write when the two colour bits are clear, whatever the palette bits
    // say: a 320B pair whose high bits are both 0 stays transparent, entry-1 pixels included.
    return colour === 0 ? null : { value: (top << 2) | (paletteLow << 2) | colour };
  });
}

/** The two screen pixels of a word in the mode's read mode. */
function wordPixels(value: number, mode: MariaMode): [ShownPixel, ShownPixel] {
  const palette = value >> 2;
  if (mode.family === 160) return [{ palette, entry: value & 3 }, { palette, entry: value & 3 }];
  if (mode.readMode === 3) return [{ palette, entry: value & 2 }, { palette, entry: (value & 1) << 1 }];
  const top = value & 0x10 ? 4 : 0;
  return [
    { palette: top, entry: (value & 2) | ((value >> 3) & 1) },
    { palette: top, entry: ((value & 1) << 1) | ((value >> 2) & 1) },
  ];
}

/**
 * A kernel frame as MARIA shows it: screen height rows of screen width pixels, decoded from
 * the packed bytes with the sprite's palette in the header. An unwritten word is transparent,
 * except in a mode whose entry 0 is opaque, where it shows the background.
 */
export function shownFrame(frame: SpriteFrame, sprite: PackedSprite): ShownPixel[][] {
  const mode = mariaMode(sprite.mode);
  const palette = sprite.palette & 7;
  return kernelFrameRows(frame, sprite).map((bytes) =>
    bytes.flatMap((byte) =>
      lineWords(byte, mode, palette).flatMap((word) => {
        if (word) return wordPixels(word.value, mode);
        const empty: ShownPixel = mode.entryZeroOpaque ? { palette, entry: 0 } : null;
        return [empty, empty];
      }),
    ),
  );
}
