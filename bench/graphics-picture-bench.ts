// Pictures in and out of the graphics workshops, as the page runs them after the file is
// read: a 256 × 240 PNG decoded and fitted into a NES map, a 320 × 200 PNG into a C64
// character set (hi-res and multicolour), and a full 256 × 120 NES map drawn and written
// as a PNG. Node's zlib stands in for the web view's inflate. Usage, from ui/:
//   npx esbuild ../bench/graphics-picture-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/graphics-picture-bench.mjs && node /tmp/graphics-picture-bench.mjs [rounds]
import { measure as measureRounds } from './timing';
import { inflateSync } from 'node:zlib';
import { C64_PALETTE } from '../ui/common/c64-palette';
import { NES_COLOURS } from '../ui/common/nes-colours';
import { hexRgb, type RgbaImage } from '../ui/assets/image/fit';
import { decodePng, encodePng } from '../ui/assets/image/png';
import { importImageToCharset } from '../ui/assets/charset/charset-image-import';
import { DEFAULT_C64_SCREEN_PALETTE } from '../ui/common/c64-character-colours';
import { importImageToNesMap } from '../ui/assets/tilemap/nes-image-import';
import { nesMapPicture } from '../ui/assets/tilemap/nes-map-picture';
import { newNesTileMap } from '../ui/assets/tilemap/nes-tilemap-format';

const rounds = Number(process.argv[2] ?? 20);
const measure = (work: () => unknown) => measureRounds(work, rounds);
const inflate = (data: Uint8Array) => new Uint8Array(inflateSync(data));

function picture(width: number, height: number, rgbAt: (x: number, y: number) => readonly number[]): RgbaImage {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) for (let x = 0; x < width; x += 1) data.set([...rgbAt(x, y), 255], (y * width + x) * 4);
  return { width, height, data };
}


// Four palettes' worth of 16 × 16 areas in NES colours, every cell its own pattern.
const sets = [[0x16, 0x27, 0x30], [0x1a, 0x2a, 0x3a], [0x11, 0x21, 0x31], [0x05, 0x15, 0x25]];
const nesPng = encodePng(picture(256, 240, (x, y) => {
  const set = sets[(Math.floor(x / 16) + Math.floor(y / 16) * 3) % 4];
  const v = (x * 7 + y * 3 + ((x >> 3) ^ (y >> 2))) % 4;
  return hexRgb(NES_COLOURS[v === 0 ? 0x0f : set[v - 1]].rgb);
}));
// A 320 × 200 screen: blue background, shared red and cyan, one colour of its own a cell.
const c64Png = encodePng(picture(320, 200, (x, y) => {
  const own = ((x >> 3) + (y >> 3)) % 8;
  const v = ((x >> 1) * 3 + y + ((x >> 4) & 3)) % 4;
  return hexRgb(C64_PALETTE[[6, 2, 3, own === 6 ? 1 : own][v]].rgb);
}));
const full = importImageToNesMap(newNesTileMap(), decodePng(nesPng, inflate)).map;
const tiled = { ...full, layers: [{ ...full.layers[0], width: 256, height: 120, cells: Array.from({ length: 256 * 120 }, (_, at) => full.layers[0].cells[(Math.floor(at / 256) % 30) * 32 + (at % 32)]) }] };

console.log(`${rounds} rounds each`);
console.log(`  256 × 240 PNG into a NES map: ${measure(() => importImageToNesMap(newNesTileMap(), decodePng(nesPng, inflate)))}`);
console.log(`  320 × 200 PNG into a C64 character set, hi-res: ${measure(() => importImageToCharset(decodePng(c64Png, inflate), 'standard', DEFAULT_C64_SCREEN_PALETTE))}`);
console.log(`  320 × 200 PNG into a C64 character set, multicolour: ${measure(() => importImageToCharset(decodePng(c64Png, inflate), 'multicolor', DEFAULT_C64_SCREEN_PALETTE))}`);
console.log(`  full 256 × 120 NES map (2048 × 960) drawn and written as PNG: ${measure(() => {
  const drawn = nesMapPicture(tiled);
  if (!drawn.ok) throw new Error(drawn.error);
  return encodePng(drawn.picture);
})}`);
