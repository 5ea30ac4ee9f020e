// The NES Tilemap Editor's export and "Apply NES-safe layout" on a full 256 × 120 map whose
// every 2 × 2 group clashes: the palette repair, then the whole include text. Usage, from ui/:
//   npx esbuild ../bench/nes-tilemap-export-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/nes-tilemap-export-bench.mjs && node /tmp/nes-tilemap-export-bench.mjs [rounds]
import { measure as measureRounds } from './timing';
import { newNesTileMap } from '../ui/assets/tilemap/nes-tilemap-format';
import { repairNesPalettes } from '../ui/assets/tilemap/nes-palette-repair';
import { buildNesTileMapInclude } from '../ui/assets/tilemap/nes-tilemap-include';

const rounds = Number(process.argv[2] ?? 30);
const measure = (work: () => unknown) => measureRounds(work, rounds);
const map = newNesTileMap();
const width = 256;
const height = 120;
map.layers = [{ name: 'background', width, height, cells: Array.from({ length: width * height }, (_, at) => ((at % width) + Math.floor(at / width)) % 2 === 0 ? 'edge' : 'corner') }];


console.log(`256 × 120 map, every group clashing, ${rounds} rounds`);
console.log(`  repair (Apply NES-safe layout): ${measure(() => repairNesPalettes(map))}`);
console.log(`  include export: ${measure(() => buildNesTileMapInclude(map))}`);
