// A picture into a NES background, as the PPU draws one: every pixel takes the nearest NES
// colour; the most common colour is the shared backdrop; each 16 × 16 attribute area takes
// one of four palettes of three colours over it (chosen so areas share them); each 8 × 8
// cell becomes a CHR pattern, patterns are de-duplicated within the 256 the table holds, and
// each pattern and palette pair is a 1 × 1 metatile. Cells of backdrop only stay empty.
import { NES_COLOURS } from '../../common/nes-colours';
import { cellValues, coloursByCount, hexRgb, quantise, colourDistance, type FitProblem, type FitReport, type RgbaImage } from '../image/fit';
import { CHR_PATTERN_COUNT, NES_MAP_LIMITS, blankPattern, type ChrPattern, type NesMetatile, type NesTileMap } from './nes-tilemap-format';

const NES_RGB = NES_COLOURS.map((colour) => hexRgb(colour.rgb));
// The PPU's blacks past $0D and its unused $xE/$xF slots repeat $0F; $0D upsets some
// televisions. The picture is matched against the rest, so black is always $0F.
export const NES_PICTURE_COLOURS = NES_COLOURS.map((colour) => colour.index).filter((index) => index === 0x0f || ![0x0d, 0x0e, 0x0f].includes(index & 0x0f));

export interface NesMapImport {
  map: NesTileMap;
  report: FitReport;
}

/** Four palettes for the areas' colour sets: an area joins a palette that holds its colours, or one it fits into. */
function choosePalettes(areaSets: readonly number[][]): { palettes: number[][]; chosen: number[]; unplaced: Set<number> } {
  const palettes: number[][] = [];
  const chosen = Array<number>(areaSets.length).fill(0);
  const unplaced = new Set<number>();
  const order = areaSets.map((_, i) => i).sort((a, b) => areaSets[b].length - areaSets[a].length || a - b);
  for (const area of order) {
    const wanted = areaSets[area];
    if (wanted.length === 0) continue;
    let best = -1;
    let bestGrowth = Infinity;
    palettes.forEach((palette, p) => {
      const growth = wanted.filter((colour) => !palette.includes(colour)).length;
      if (palette.length + growth <= 3 && growth < bestGrowth) {
        best = p;
        bestGrowth = growth;
      }
    });
    if (best < 0 && palettes.length < 4) {
      palettes.push([]);
      best = palettes.length - 1;
    }
    if (best < 0) {
      // No room: the palette sharing most of the colours, and the area is reported.
      let shared = -1;
      palettes.forEach((palette, p) => {
        const count = wanted.filter((colour) => palette.includes(colour)).length;
        if (count > shared) {
          shared = count;
          best = p;
        }
      });
      unplaced.add(area);
    } else for (const colour of wanted) if (!palettes[best].includes(colour)) palettes[best].push(colour);
    chosen[area] = best;
  }
  return { palettes, chosen, unplaced };
}

export function importImageToNesMap(current: NesTileMap, image: RgbaImage): NesMapImport {
  const problems: FitProblem[] = [];
  const notes: string[] = [];
  const columns = Math.min(Math.ceil(image.width / 8), NES_MAP_LIMITS.width);
  const rows = Math.min(Math.ceil(image.height / 8), NES_MAP_LIMITS.height);
  if (image.width > columns * 8 || image.height > rows * 8) notes.push(`The picture is larger than the ${NES_MAP_LIMITS.width} × ${NES_MAP_LIMITS.height} cells a map holds; the rest was left out`);
  const values = quantise(image, NES_RGB, NES_PICTURE_COLOURS);
  const backdrop = coloursByCount(values)[0] ?? 0x0f;
  for (let i = 0; i < values.length; i += 1) if (values[i] < 0) values[i] = backdrop;

  const areaColumns = Math.ceil(columns / 2);
  const areaRows = Math.ceil(rows / 2);
  const areaSets: number[][] = [];
  for (let ay = 0; ay < areaRows; ay += 1) {
    for (let ax = 0; ax < areaColumns; ax += 1) {
      const colours = coloursByCount(cellValues(values, image.width, image.height, ax * 16, ay * 16, 16, 16)).filter((colour) => colour !== backdrop);
      if (colours.length > 3) problems.push({ x: ax * 16, y: ay * 16, width: 16, height: 16, message: `Area ${ax}, ${ay} uses ${colours.length} colours besides the background; 3 fit.` });
      areaSets.push(colours.slice(0, 3));
    }
  }
  const { palettes: found, chosen, unplaced } = choosePalettes(areaSets);
  for (const area of unplaced) {
    const ax = area % areaColumns;
    const ay = Math.floor(area / areaColumns);
    problems.push({ x: ax * 16, y: ay * 16, width: 16, height: 16, message: `Area ${ax}, ${ay} needs colours that none of the four palettes holds.` });
  }
  const palettes = [0, 1, 2, 3].map((p) => [backdrop, ...[0, 1, 2].map((v) => found[p]?.[v] ?? backdrop)]);

  const patterns: ChrPattern[] = [blankPattern()];
  const patternIndex = new Map<string, number>([[JSON.stringify(blankPattern()), 0]]);
  const metatiles: NesMetatile[] = [{ id: 'blank', name: 'Blank', width: 1, height: 1, cells: [0], palette: 0 }];
  const metatileOf = new Map<string, string>();
  const cells = Array<string | null>(columns * rows).fill(null);
  let tilesOver = 0;
  let metatilesOver = 0;
  for (let cy = 0; cy < rows; cy += 1) {
    for (let cx = 0; cx < columns; cx += 1) {
      const area = Math.floor(cy / 2) * areaColumns + Math.floor(cx / 2);
      const palette = chosen[area];
      const colours = palettes[palette];
      const pattern = Array.from({ length: 8 }, (_, y) =>
        Array.from({ length: 8 }, (_, x) => {
          const px = cx * 8 + x;
          const py = cy * 8 + y;
          const colour = px < image.width && py < image.height ? values[py * image.width + px] : backdrop;
          const exact = colours.indexOf(colour);
          if (exact >= 0) return exact;
          let best = 0;
          for (let v = 1; v < 4; v += 1) if (colourDistance(NES_RGB[colour], NES_RGB[colours[v]]) < colourDistance(NES_RGB[colour], NES_RGB[colours[best]])) best = v;
          return best;
        }),
      );
      const key = JSON.stringify(pattern);
      let chr = patternIndex.get(key);
      if (chr === undefined) {
        if (patterns.length >= CHR_PATTERN_COUNT) {
          tilesOver += 1;
          problems.push({ x: cx * 8, y: cy * 8, width: 8, height: 8, message: `Cell ${cx}, ${cy} needs a tile past the ${CHR_PATTERN_COUNT}-tile budget.` });
          continue;
        }
        chr = patterns.length;
        patterns.push(pattern);
        patternIndex.set(key, chr);
      }
      if (chr === 0) continue;
      const pair = `${chr}:${palette}`;
      let id = metatileOf.get(pair);
      if (id === undefined) {
        if (metatiles.length >= 256) {
          metatilesOver += 1;
          problems.push({ x: cx * 8, y: cy * 8, width: 8, height: 8, message: `Cell ${cx}, ${cy} needs a metatile past the 256-metatile budget.` });
          continue;
        }
        const hex = chr.toString(16).toUpperCase().padStart(2, '0');
        id = `tile-${hex}-p${palette}`;
        metatiles.push({ id, name: `Tile $${hex} P${palette}`, width: 1, height: 1, cells: [chr], palette });
        metatileOf.set(pair, id);
      }
      cells[cy * columns + cx] = id;
    }
  }
  if (tilesOver > 0) notes.push(`${tilesOver} cell${tilesOver === 1 ? '' : 's'} needed tiles past the ${CHR_PATTERN_COUNT} the pattern table holds`);
  if (metatilesOver > 0) notes.push(`${metatilesOver} cell${metatilesOver === 1 ? '' : 's'} needed metatiles past 256`);
  const tiles = [...patterns, ...Array.from({ length: CHR_PATTERN_COUNT - patterns.length }, blankPattern)];
  const [first, ...others] = current.layers;
  const map: NesTileMap = {
    ...current,
    palettes,
    chrCount: patterns.length,
    tiles,
    metatiles,
    // The other layers named the old metatiles; they are kept, emptied, at their size.
    layers: [{ ...first, width: columns, height: rows, cells }, ...others.map((layer) => ({ ...layer, cells: layer.cells.map(() => null) }))],
  };
  return { map, report: { problems, notes } };
}
