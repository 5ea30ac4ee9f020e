// One paint step of the Atari 7800 Tilemap Editor on a large map: 256 tiles and 32 full
// 40 × 24 screens filled with tiles of all eight palettes. A step is what the view does
// after a pointer enters a cell: the edit itself, every screen's palette runs and budget
// (the budget panel lists them all), the active screen painted into the canvas's pixel
// buffer (320 × 192 words), and the compact text auto-save compares to tell a change. Usage, from ui/:
//   npx esbuild ../bench/atari7800-tilemap-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/a7800-bench.mjs && node /tmp/a7800-bench.mjs [rounds]
import { performance } from 'node:perf_hooks';
import { projectBudget } from '../ui/assets/atari7800-tilemap/atari7800-budget';
import { AREA_PIXELS, paintScreen, tileBlocks } from '../ui/assets/atari7800-tilemap/atari7800-map-render';
import { emptyScreen, newAtari7800TileMap } from '../ui/assets/atari7800-tilemap/atari7800-tilemap-format';
import { applyMapTool, loadedState } from '../ui/assets/atari7800-tilemap/atari7800-tilemap-editor-model';

const rounds = Number(process.argv[2] ?? 200);
const map = newAtari7800TileMap('bench.atari7800tilemap.json');
map.tiles = [map.tiles[0], ...Array.from({ length: 255 }, (_, i) => ({ name: `Tile ${i + 1}`, pixels: Array.from({ length: 8 }, (_, y) => Array.from({ length: 8 }, (_, x) => (x + y + i) % 3 === 0 ? 1 : 0)), palette: i % 8, collision: 'solid' as const }))];
// Runs of three to seven cells, so each row has several palette runs (and some rows go over).
map.screens = Array.from({ length: 32 }, (_, s) => {
  const screen = emptyScreen(`screen-${s + 1}`);
  screen.cells = screen.cells.map((_, at) => (at % 11 === 0 ? null : 1 + ((Math.floor(at / (3 + (s % 5))) * 7 + s) % 255)));
  screen.markers = [{ x: s, y: s % 24, kind: 'spawn' }];
  return screen;
});
let state = loadedState(map, null, '');
const blocks = tileBlocks(state.map.tiles, state.palettes);
const buffer = new Uint32Array(AREA_PIXELS.width * AREA_PIXELS.height);

const parts = { edit: 0, budget: 0, paint: 0, text: 0 };
function step(i: number): number {
  let t = performance.now();
  state = applyMapTool({ ...state, tile: 1 + (i % 255), screen: i % 32 }, i % 40, Math.floor(i / 40) % 24);
  let now = performance.now();
  parts.edit += now - t;
  t = now;
  const budget = projectBudget(state.map);
  now = performance.now();
  parts.budget += now - t;
  t = now;
  paintScreen(buffer, state.map.screens[state.screen], blocks);
  now = performance.now();
  parts.paint += now - t;
  t = now;
  const text = JSON.stringify(state.map);
  parts.text += performance.now() - t;
  return budget.warnings.length + text.length;
}

for (let i = 0; i < 20; i += 1) step(i);
Object.assign(parts, { edit: 0, budget: 0, paint: 0, text: 0 });
const times: number[] = [];
let warnings = 0;
for (let i = 0; i < rounds; i += 1) {
  const start = performance.now();
  warnings = step(i);
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
const at = (q: number) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
const mean = (value: number) => (value / rounds).toFixed(2);
console.log(`256 tiles, 32 screens of 40 × 24, ${rounds} paint steps: median ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${at(1)} ms`);
console.log(`mean parts: edit ${mean(parts.edit)} ms, every screen's budget ${mean(parts.budget)} ms, canvas paint ${mean(parts.paint)} ms, change text ${mean(parts.text)} ms (checksum ${warnings})`);
