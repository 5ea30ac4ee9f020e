// The whole SID preview render of a 60-second tune (three voices with noise, ring modulation,
// hard sync, pulse modulation, vibrato, arpeggio and the filter; mix, shaper and WAV
// encoding) against real time. Usage, from ui/:
//   npx esbuild ../bench/sid-render-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/sid-render-bench.mjs && node /tmp/sid-render-bench.mjs [rounds]
import { renderSongWav } from '../ui/music/audio/sid-render-job';
import { songTimeline } from '../ui/music/audio/sid-timeline';
import { createDefaultTune, defaultInstrument, emptyRows, type SidTune } from '../ui/music/sid/sid-tune';

const rounds = Number(process.argv[2] ?? 7);

function benchTune(): SidTune {
  const tune = createDefaultTune();
  tune.name = 'Render bench';
  tune.filter = { mode: 'lowpass', cutoff: 900, resonance: 8 };
  tune.instruments = [
    { ...defaultInstrument(0), name: 'Bass', waveform: 'pulse', pulseWidth: 1200, pulseModDepth: 700, pulseModSpeed: 1.5, filter: true, gateTicks: 4 },
    { ...defaultInstrument(1), name: 'Sync lead', waveform: 'sawtooth', sync: true, vibratoDepth: 25, vibratoSpeed: 6, vibratoDelay: 4, gateTicks: 12 },
    {
      ...defaultInstrument(2),
      name: 'Ring drum',
      waveform: 'triangle',
      ringMod: true,
      arpeggio: [0, 12, 7],
      arpeggioRate: 1,
      gateTicks: 3,
      waveTable: [
        { tick: 0, waveform: 'noise' },
        { tick: 2, waveform: 'triangle' },
      ],
    },
  ];
  const bass = ['C-2', 'C-3', 'G#1', 'A#1'];
  const lead = ['C-4', 'D#4', 'G-4', 'A#4', 'G-4', 'F-4'];
  tune.patterns = [0, 1, 2, 3].map((id) => {
    const rows = emptyRows(125);
    rows.forEach((row, index) => {
      if (index % 2 === 0) row[0] = { note: bass[(index / 2 + id) % bass.length], instrument: 1, effect: index % 16 === 0 ? `F${(4 + id).toString(16)}0` : '' };
      if (index % 4 === 0) row[1] = { note: lead[(index / 4 + id) % lead.length], instrument: 2, effect: index % 8 === 4 ? 'U08' : '' };
      if (index % 3 === 0) row[2] = { note: 'C-5', instrument: 3, effect: index % 9 === 0 ? 'A37' : '' };
    });
    return { id, name: `Pattern ${id}`, rows };
  });
  tune.order = [0, 1, 2, 3];
  tune.patternEnabled = [];
  return tune;
}

const tune = benchTune();
const seconds = songTimeline(tune).totalSeconds;
const walls: number[] = [];
const cpus: number[] = [];
for (let round = 0; round < rounds; round += 1) {
  const cpu = process.cpuUsage();
  const start = performance.now();
  const wav = renderSongWav(tune);
  walls.push(performance.now() - start);
  const used = process.cpuUsage(cpu);
  cpus.push((used.user + used.system) / 1000);
  if (wav.length !== 44 + Math.ceil(seconds * 44100) * 4) throw new Error('The render has the wrong length.');
}
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const wall = median(walls);
const cpu = median(cpus);
console.log(`${seconds} s tune, ${rounds} rounds (the first warms up the JIT)`);
console.log(`wall median ${wall.toFixed(0)} ms (${((seconds * 1000) / wall).toFixed(1)} times real time), best ${Math.min(...walls).toFixed(0)} ms`);
console.log(`cpu median ${cpu.toFixed(0)} ms (${((seconds * 1000) / cpu).toFixed(1)} times real time)`);
