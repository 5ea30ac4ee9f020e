// The Amiga sample player's include text for a long song, as the Music Workshop's Generated
// target view writes it on every edit: 2,048 rows in four lanes, 31 samples making a 1 MB bank,
// envelopes on half the instruments. Usage, from ui/:
//   npx esbuild ../bench/sample-player-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/sample-player-bench.mjs && node /tmp/sample-player-bench.mjs [rounds]
import { samplePlayerText } from '../ui/music/players/sample-player';
import '../ui/music/players/dedicated-players';
import { songExport } from '../ui/music/song/song-export';
import { ENVELOPE_PRESETS } from '../ui/music/song/envelope';
import { bytesToBase64 } from '../ui/music/song/paula';
import { createDefaultSong, emptySongRow, songTimeline, type AmigaSample, type Song } from '../ui/music/song/song-model';

const rounds = Number(process.argv[2] ?? 21);
const SAMPLES = 31;
const BANK_BYTES = 1 << 20;

function benchSong(): Song {
  const song = createDefaultSong();
  song.name = 'Sample player bench';
  const length = Math.floor(BANK_BYTES / SAMPLES / 2) * 2;
  song.amigaSamples = Array.from({ length: SAMPLES }, (_, i): AmigaSample => {
    const pcm = Int8Array.from({ length }, (_, t) => Math.round(Math.sin((t * (i + 1)) / 40) * 100));
    return { id: i + 1, name: `Sample ${i + 1}`, data: bytesToBase64(pcm), lengthBytes: length, loopStartBytes: 0, loopLengthBytes: i % 2 === 0 ? 0 : length, volume: 64, finetune: 0, homePeriod: 428 };
  });
  const presets = [ENVELOPE_PRESETS.pluck, ENVELOPE_PRESETS.perc, ENVELOPE_PRESETS.swell, ENVELOPE_PRESETS.fade];
  song.instruments = Array.from({ length: SAMPLES + 1 }, (_, i) => ({
    ...song.instruments[i % 4],
    id: i + 1,
    sample: i < SAMPLES ? i + 1 : undefined,
    envelope: i % 2 === 0 ? presets[(i / 2) % 4] : undefined,
  }));
  const notes = ['C-3', 'D#3', 'G-3', 'A#3', 'C-4', 'F-4', 'G#4', 'C-5'];
  song.patterns = Array.from({ length: 32 }, (_, id) => {
    const rows = Array.from({ length: 64 }, emptySongRow);
    rows.forEach((row, index) => {
      for (let lane = 0; lane < 4; lane++) {
        const step = index + id * 64 + lane * 3;
        row[lane] = { note: step % 16 === 15 ? 'OFF' : notes[step % notes.length], instrument: (step % (SAMPLES + 1)) + 1, effect: '' };
      }
    });
    return { id, name: `Pattern ${id}`, rows };
  });
  song.order = song.patterns.map((pattern) => pattern.id);
  return song;
}

const song = benchSong();
const walls: number[] = [];
const cpus: number[] = [];
let text = '';
for (let round = 0; round < rounds; round += 1) {
  const cpu = process.cpuUsage();
  const start = performance.now();
  text = samplePlayerText(song);
  walls.push(performance.now() - start);
  const used = process.cpuUsage(cpu);
  cpus.push((used.user + used.system) / 1000);
}
if (!text.includes(`CONST MUSIC_EVENT_COUNT AS U16 = ${songTimeline(song).length * 4}`)) throw new Error('The player lost events.');
if (!text.includes('@INCLUDE_FILE MUSIC_SAMPLE_BANK_15 ')) throw new Error('The bank is not in 16 chunks.');
// What the Generated target view calls on each edit: the export's text, the bank left unbuilt.
const views: number[] = [];
for (let round = 0; round < rounds; round += 1) {
  const cpu = process.cpuUsage();
  if (songExport(song, 'amiga', '', 'amiga').text.length !== text.length) throw new Error('The view shows another text.');
  const used = process.cpuUsage(cpu);
  views.push((used.user + used.system) / 1000);
}
const sorted = (values: number[]) => [...values].sort((a, b) => a - b);
const line = (name: string, values: number[]) =>
  `${name}: first ${values[0].toFixed(1)} ms, median ${sorted(values)[Math.floor(rounds / 2)].toFixed(1)} ms, best ${sorted(values)[0].toFixed(1)} ms, worst ${sorted(values)[rounds - 1].toFixed(1)} ms`;
console.log(`${songTimeline(song).length} rows, four lanes, ${SAMPLES} samples, ${text.length} characters of include, ${rounds} rounds (the first warms up the JIT)`);
console.log(line('wall', walls));
console.log(line('cpu (user + system)', cpus));
console.log(line('Generated target view, cpu', views));
