// The Music Workshop's dedicated players (Atari 7800, Amiga square wave, CoCo) written for a
// 2,048-row song with a note in every lane of every row, as the Generated target view writes
// them on each edit. Usage, from ui/:
//   npx esbuild ../bench/music-players-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/music-players-bench.mjs && node /tmp/music-players-bench.mjs [rounds]
import { amigaSquarePlayerText } from '../ui/music/players/amiga-square-player';
import { atari7800PlayerText } from '../ui/music/players/atari7800-player';
import { cocoPlayerText } from '../ui/music/players/coco-player';
import { createDefaultSong, emptySongRow, type Song } from '../ui/music/song/song-model';

const rounds = Number(process.argv[2] ?? 9);

function benchSong(): Song {
  const song = createDefaultSong();
  const notes = ['C-3', 'D#4', 'G-2', 'A#5', 'OFF', 'F-4', 'C#6'];
  song.patterns = Array.from({ length: 32 }, (_, id) => ({
    id,
    name: `Pattern ${id}`,
    rows: Array.from({ length: 64 }, (_, index) => {
      const row = emptySongRow();
      row.forEach((_, lane) => (row[lane] = { note: notes[(index + lane + id) % notes.length], instrument: 1 + lane, effect: '' }));
      return row;
    }),
  }));
  song.order = song.patterns.map((pattern) => pattern.id);
  return song;
}

const song = benchSong();
const players: [string, () => string][] = [
  ['Atari 7800', () => atari7800PlayerText(song, 'atari7800')],
  ['Amiga square', () => amigaSquarePlayerText(song, 'amiga')],
  ['CoCo', () => cocoPlayerText(song, 'coco', 'glimbybasic 1.5.0')],
];
for (const [name, write] of players) {
  write();
  const times: number[] = [];
  const cpu: number[] = [];
  let size = 0;
  for (let round = 0; round < rounds; round += 1) {
    const start = performance.now();
    const startCpu = process.cpuUsage();
    size = write().length;
    const used = process.cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
    times.push(performance.now() - start);
  }
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)].toFixed(1);
  console.log(`${name}: wall median ${median(times)} ms, best ${Math.min(...times).toFixed(1)} ms; CPU median ${median(cpu)} ms; ${size} characters`);
}
