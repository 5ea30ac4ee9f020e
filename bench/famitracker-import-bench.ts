// Wall time of the Music Workshop's FamiTracker conversions, file to song, for a 1 MB .ftm
// module and a 1 MB text export built here: every row of every pattern filled on all five
// channels, 256 frames of 64 rows (16,384 rows, 512 workshop patterns). Usage, from ui/:
//   npx esbuild ../bench/famitracker-import-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/famitracker-import-bench.mjs && node /tmp/famitracker-import-bench.mjs
import { buildFtm, type FtmCell } from '../ui/music/import/famitracker-fixture';
import { convertFamiTrackerModule, convertFamiTrackerText } from '../ui/music/import/famitracker-to-song';

const CHANNELS = 5;
const ROWS = 64;
const FRAMES = 256;
const NOTE_NAMES = ['C-', 'C#', 'D-', 'D#', 'E-', 'F-', 'F#', 'G-', 'G#', 'A-', 'A#', 'B-'];
const EFFECTS = [[10, 0x37], [16, 0x04], [18, 0x02], [1, 0x06]] as [number, number][];
const TEXT_EFFECTS = ['037', '104', 'V02', 'F06'];

function moduleBytes(patterns: number): Uint8Array {
  const cells: FtmCell[] = [];
  for (let pattern = 0; pattern < patterns; pattern++) {
    for (let channel = 0; channel < CHANNELS; channel++) {
      for (let row = 0; row < ROWS; row++) {
        const note = (pattern + row + channel) % 12;
        cells.push({ channel, pattern, row, note: note + 1, octave: 2 + (row % 4), instrument: row % 4, volume: row % 16, effects: EFFECTS.slice(0, 1 + (row % 4)) });
      }
    }
  }
  return buildFtm({
    title: 'Bench',
    rows: ROWS,
    effectColumns: new Array(CHANNELS).fill(3),
    instruments: [0, 1, 2, 3].map((index) => ({ index, name: `Instrument ${index}`, sequences: [index, index, index, -1, index % 4] })),
    sequences: [0, 1, 2, 4].flatMap((type) => [0, 1, 2, 3].map((index) => ({ index, type, values: [index, 4, 8, 12, 8, 4] }))),
    frames: Array.from({ length: FRAMES }, (_, frame) => new Array(CHANNELS).fill(frame % patterns)),
    cells,
  });
}

function textExport(patterns: number): string {
  const lines = ['TITLE "Bench"', 'AUTHOR "Bench"'];
  for (const type of [0, 1, 2, 4]) for (let index = 0; index < 4; index++) lines.push(`MACRO ${type} ${index} -1 -1 0 : ${index} 4 8 12 8 4`);
  for (let index = 0; index < 4; index++) lines.push(`INST2A03 ${index} ${index} ${index} ${index} -1 ${index} "Instrument ${index}"`);
  lines.push(`TRACK ${ROWS} 6 150 "Bench"`, `COLUMNS : ${new Array(CHANNELS).fill(4).join(' ')}`);
  const hex = (value: number) => value.toString(16).toUpperCase().padStart(2, '0');
  for (let frame = 0; frame < FRAMES; frame++) lines.push(`ORDER ${hex(frame)} : ${new Array(CHANNELS).fill(hex(frame % patterns)).join(' ')}`);
  for (let pattern = 0; pattern < patterns; pattern++) {
    lines.push(`PATTERN ${hex(pattern)}`);
    for (let row = 0; row < ROWS; row++) {
      const columns = Array.from({ length: CHANNELS }, (_, channel) => {
        const note = (pattern + row + channel) % 12;
        const effects = [0, 1, 2, 3].map((i) => (i <= row % 4 ? TEXT_EFFECTS[i] : '...'));
        return `${NOTE_NAMES[note]}${2 + (row % 4)} ${hex(row % 4)} ${(row % 16).toString(16).toUpperCase()} ${effects.join(' ')}`;
      });
      lines.push(`ROW ${hex(row)} : ${columns.join(' : ')}`);
    }
  }
  return lines.join('\n');
}

/** The smallest pattern count whose file reaches 1 MB (a file grows by the same per pattern). */
function sized<T>(build: (patterns: number) => T, length: (value: T) => number): T {
  const small = length(build(8));
  const perPattern = (length(build(16)) - small) / 8;
  let patterns = Math.ceil(8 + (1_000_000 - small) / perPattern);
  let value = build(patterns);
  while (length(value) < 1_000_000) value = build(++patterns);
  return value;
}

const RUNS = 9;

/** Wall clock and CPU time (user + system) of each run; on a busy machine the two differ. */
function time(name: string, bytes: number, convert: () => { song: { patterns: unknown[] } }): void {
  convert();
  const walls: number[] = [];
  const cpus: number[] = [];
  let patterns = 0;
  for (let run = 0; run < RUNS; run++) {
    const started = performance.now();
    const cpu = process.cpuUsage();
    patterns = convert().song.patterns.length;
    const used = process.cpuUsage(cpu);
    walls.push(performance.now() - started);
    cpus.push((used.user + used.system) / 1000);
  }
  const summary = (values: number[]) => {
    values.sort((a, b) => a - b);
    return `median ${values[RUNS >> 1].toFixed(1)} ms, best ${values[0].toFixed(1)}, worst ${values[RUNS - 1].toFixed(1)}`;
  };
  console.log(`${name}: ${bytes.toLocaleString('en')} bytes into ${patterns} workshop patterns; wall ${summary(walls)}; CPU ${summary(cpus)} (${RUNS} runs)`);
}

const ftm = sized(moduleBytes, (bytes) => bytes.length);
time('.ftm module', ftm.length, () => convertFamiTrackerModule(ftm, 'bench.ftm'));
const text = sized(textExport, (value) => value.length);
time('text export', text.length, () => convertFamiTrackerText(text, 'bench.txt'));
