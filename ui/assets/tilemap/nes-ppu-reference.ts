// What the NES PPU draws from a background's bytes, by the jsnes PPU: an NROM cartridge
// whose CHR ROM holds the patterns and whose program writes the palette, the nametable and
// the attribute bytes, then shows the background. Used by tests to hold the NES imports
// and exports against an independent PPU.
import { NES } from 'jsnes';

// Hand-assembled 6502 at $C000: palette from $C100 (16 bytes) to $3F00, then 1024 bytes
// from $C200 (nametable and attributes) to $2000, scroll 0, background on with its left
// column shown, and loop.
const PROGRAM = [
  0x78, 0xd8, 0xa2, 0xff, 0x9a, 0xa9, 0x00, 0x8d, 0x00, 0x20, 0x8d, 0x01, 0x20,
  0xad, 0x02, 0x20, 0xa9, 0x3f, 0x8d, 0x06, 0x20, 0xa9, 0x00, 0x8d, 0x06, 0x20,
  0xa2, 0x00, 0xbd, 0x00, 0xc1, 0x8d, 0x07, 0x20, 0xe8, 0xe0, 0x10, 0xd0, 0xf5,
  0xad, 0x02, 0x20, 0xa9, 0x20, 0x8d, 0x06, 0x20, 0xa9, 0x00, 0x8d, 0x06, 0x20,
  0xa9, 0x00, 0x85, 0x00, 0xa9, 0xc2, 0x85, 0x01, 0xa2, 0x04, 0xa0, 0x00,
  0xb1, 0x00, 0x8d, 0x07, 0x20, 0xc8, 0xd0, 0xf8, 0xe6, 0x01, 0xca, 0xd0, 0xf3,
  0xa9, 0x00, 0x8d, 0x05, 0x20, 0x8d, 0x05, 0x20, 0xa9, 0x00, 0x8d, 0x00, 0x20,
  0xa9, 0x0a, 0x8d, 0x01, 0x20,
];

export interface PpuScreen {
  /** 256 × 240 jsnes colours, row by row. */
  pixels: Uint32Array;
  /** The jsnes colour of a NES colour index. */
  colourOf(index: number): number;
}

/** One 32 × 30 screen: chr up to 4096 bytes, 16 palette bytes, 960 nametable and 64 attribute bytes. */
export function ppuScreen(chr: Uint8Array, palettes: Uint8Array, nametable: Uint8Array, attributes: Uint8Array): PpuScreen {
  const rom = new Uint8Array(16 + 16384 + 8192);
  rom.set([0x4e, 0x45, 0x53, 0x1a, 1, 1, 0, 0], 0);
  const prg = 16;
  const loop = 0xc000 + PROGRAM.length;
  rom.set([...PROGRAM, 0x4c, loop & 0xff, loop >> 8], prg);
  rom[prg + 0xf0] = 0x40; // RTI for NMI and IRQ
  rom.set(palettes.subarray(0, 16), prg + 0x100);
  rom.set(nametable.subarray(0, 960), prg + 0x200);
  rom.set(attributes.subarray(0, 64), prg + 0x200 + 960);
  rom.set([0xf0, 0xc0, 0x00, 0xc0, 0xf0, 0xc0], prg + 0x3ffa);
  rom.set(chr.subarray(0, 4096), 16 + 16384);
  let last = new Uint32Array(0);
  const nes = new NES({ onFrame: (buffer) => (last = Uint32Array.from(buffer)), emulateSound: false });
  nes.loadROM(rom);
  for (let i = 0; i < 4; i += 1) nes.frame();
  const ppu = (nes as unknown as { ppu: { palTable: { getEntry(index: number): number } } }).ppu;
  return { pixels: last, colourOf: (index) => ppu.palTable.getEntry(index & 0x3f) };
}
