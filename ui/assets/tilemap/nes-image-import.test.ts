import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { NES_COLOURS } from '../../common/nes-colours';
import { hexRgb, type RgbaImage } from '../image/fit';
import { nesBinaryFiles } from './nes-binaries';
import { importImageToNesMap } from './nes-image-import';
import { ppuScreen } from './nes-ppu-reference';
import { NES_PIXEL_ASPECT, nesMapPicture } from './nes-map-picture';
import { scalePicture } from '../image/picture-export';
import { decodePng, encodePng } from '../image/png';
import { newNesTileMap, serialiseNesTileMap } from './nes-tilemap-format';

/** A picture drawn in NES colour indices, pixel by pixel. */
function picture(width: number, height: number, colourAt: (x: number, y: number) => number): RgbaImage {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const [r, g, b] = hexRgb(NES_COLOURS[colourAt(x, y)].rgb);
      data.set([r, g, b, 255], (y * width + x) * 4);
    }
  }
  return { width, height, data };
}

const imported = (image: RgbaImage) => importImageToNesMap(newNesTileMap('level.nestilemap.json'), image);
const hex = (bytes: Uint8Array) => Array.from(bytes, (byte) => byte.toString(16).toUpperCase().padStart(2, '0')).join(' ');

describe('NES picture import', () => {
  it('turns known cells into CHR, nametable and attribute bytes', () => {
    // Two areas side by side on a black backdrop: a red cell with one white pixel, then a
    // cell of three blue stripes, too many to share a palette with it; the second cell of
    // each area is the backdrop.
    const image = picture(32, 8, (x, y) => {
      if (x < 8) return x === 0 && y === 0 ? 0x30 : 0x16;
      if (x >= 16 && x < 24) return [0x12, 0x22, 0x32, 0x0f][y % 4];
      return 0x0f;
    });
    const { map, report } = imported(image);
    expect(report).toEqual({ problems: [], notes: [] });
    expect(map.layers[0]).toMatchObject({ width: 4, height: 1 });
    const files = nesBinaryFiles(serialiseNesTileMap(map));
    expect(hex(files['palettes.bin'])).toBe('0F 12 22 32 0F 16 30 0F 0F 0F 0F 0F 0F 0F 0F 0F');
    expect(hex(files['chr.bin'])).toBe(
      ['00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00', '7F FF FF FF FF FF FF FF 80 00 00 00 00 00 00 00', 'FF 00 FF 00 FF 00 FF 00 00 FF FF 00 00 FF FF 00'].join(' '),
    );
    expect([...files['nametable.bin']]).toEqual([1, 0, 2, 0]);
    expect([...files['attributes.bin']]).toEqual([0b00_00_00_01]);
  });

  it('reports the one attribute area with a colour too many, and the palette it could not find', () => {
    const image = picture(32, 16, (x, y) => (x >= 16 ? [0x16, 0x2a, 0x12, 0x30][(x + y) % 4] : x < 8 ? 0x27 : 0x0f));
    const { report } = imported(image);
    expect(report.problems).toEqual([{ x: 16, y: 0, width: 16, height: 16, message: 'Area 1, 0 uses 4 colours besides the background; 3 fit.' }]);
  });

  it('reports cells past the 256-tile budget', () => {
    // 257 different patterns besides the blank one: each cell draws its own number in bits.
    const image = picture(8 * 257, 8, (x, y) => (((Math.floor(x / 8) + 1) >> (y * 8 + (x % 8))) & 1 ? 0x30 : (y * 8 + (x % 8)) === 63 ? 0x30 : 0x0f));
    const { map, report } = imported(image);
    expect(map.chrCount).toBe(256);
    expect(report.problems.at(-1)).toMatchObject({ x: 8 * 256 - 8, y: 0, message: expect.stringContaining('256-tile budget') });
    expect(report.notes.join()).toContain('past the 256 the pattern table holds');
  });

  it('draws on the jsnes PPU the picture it was made from', () => {
    // A full screen of four palettes' worth of areas, stripes and dots, on a blue backdrop.
    const sets = [[0x16, 0x27, 0x30], [0x1a, 0x2a, 0x3a], [0x11, 0x21, 0x31], [0x05, 0x15, 0x25]];
    const colourAt = (x: number, y: number) => {
      const area = (Math.floor(x / 16) + Math.floor(y / 16) * 3) % 5;
      if (area === 4) return 0x02;
      const v = (x * 7 + y * 3 + ((x >> 3) ^ (y >> 2))) % 4;
      return v === 0 ? 0x02 : sets[area][v - 1];
    };
    const { map, report } = imported(picture(256, 240, colourAt));
    expect(report).toEqual({ problems: [], notes: [] });
    const files = nesBinaryFiles(serialiseNesTileMap(map));
    const screen = ppuScreen(files['chr.bin'], files['palettes.bin'], files['nametable.bin'], files['attributes.bin']);
    // jsnes leaves an 8-pixel overscan border black; the 240 × 224 inside are compared.
    let differing = 0;
    for (let y = 8; y < 232; y += 1) for (let x = 8; x < 248; x += 1) if (screen.pixels[y * 256 + x] !== screen.colourOf(colourAt(x, y))) differing += 1;
    // Every colour of the picture is a NES colour in a palette, so the PPU draws it exactly.
    expect(differing).toBe(0);
  });
});

describe('NES map PNG export', () => {
  it('exports a map whose import gives the same map back, byte for byte', () => {
    const sets = [[0x16, 0x27, 0x30], [0x1a, 0x2a], [0x11, 0x21, 0x31]];
    const first = imported(picture(96, 64, (x, y) => {
      const set = sets[(Math.floor(x / 16) + Math.floor(y / 16)) % 3];
      return (x * 5 + y * 3) % 4 === 0 ? 0x0f : set[(x + 2 * y) % set.length];
    })).map;
    const exported = nesMapPicture(first);
    if (!exported.ok) throw new Error(exported.error);
    const png = decodePng(encodePng(exported.picture), (data) => new Uint8Array(inflateSync(data)));
    const again = importImageToNesMap(newNesTileMap('level.nestilemap.json'), png).map;
    expect(serialiseNesTileMap(again)).toBe(serialiseNesTileMap(first));
  });

  it('scales by whole pixels and stretches to the 8:7 aspect by nearest neighbour', () => {
    const map = imported(picture(16, 8, (x) => (x < 8 ? 0x16 : 0x0f))).map;
    const exported = nesMapPicture(map);
    if (!exported.ok) throw new Error(exported.error);
    const scaled = scalePicture(exported.picture, { scale: 3, aspect: NES_PIXEL_ASPECT.value });
    expect([scaled.width, scaled.height]).toEqual([55, 24]);
    const red = [...hexRgb(NES_COLOURS[0x16].rgb), 255];
    const at = (x: number, y: number) => Array.from((scaled.data as Uint8ClampedArray).slice((y * 55 + x) * 4, (y * 55 + x) * 4 + 4));
    // Machine pixel 7 (the last red one) covers x 24 to 27 of 55; pixel 8 starts at 27.5.
    expect([at(0, 0), at(26, 23)]).toEqual([red, red]);
    expect(at(28, 0)).toEqual([0, 0, 0, 255]);
  });
});
