// Main-thread cost of the UI's side of one project-watcher poll on a 10,000-file project:
// the baseline and changed-set diff, the asset lists from the folders and the tab decisions,
// through the same model code the watcher uses. Usage, from ui/:
//   npx esbuild ../bench/project-poll-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/project-poll-bench.mjs && node /tmp/project-poll-bench.mjs [files]
import { fileDocument } from '../ui/workbench/documents/document-model';
import { assetListsFromPaths, documentChanges, pollStep, type FileState } from '../ui/workbench/project/watcher-model';

const fileCount = Number(process.argv[2] ?? 10000);
const rounds = 200;
const extensions = ['.txt', '.bin', '.json', '.cbs', '.asm'];

function listing(round: number, changeEvery: number): FileState[] {
  const states: FileState[] = [];
  for (let i = 0; i < fileCount; i += 1) {
    const folder = i % 40 === 0 ? 'sprites' : i % 97 === 0 ? 'src' : `data/d${i % 400}`;
    const extension = folder === 'sprites' ? '.c64sprite.json' : extensions[i % extensions.length];
    const changed = changeEvery > 0 && i % changeEvery === 0 ? round : 0;
    states.push({ path: `${folder}/file${i}${extension}`, modified: 1_700_000_000_000 + changed, size: 100 + (i % 50) });
  }
  return states.sort((a, b) => (a.path < b.path ? -1 : 1));
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function measure(label: string, changeEvery: number): void {
  const documents = Array.from({ length: 30 }, (_, i) => fileDocument(`/p/src/open${i}.cbs`, 'x', '/p/p.glimby'));
  let files: string[] = [];
  let baseline = new Map<string, string>();
  const times: number[] = [];
  // CPU time as well as wall time: on a loaded machine the wall clock mostly counts waiting.
  const cpuTimes: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    // A fresh answer each round, as the channel hands over a new array every poll.
    const states = listing(round, changeEvery);
    const started = performance.now();
    const cpuStarted = process.cpuUsage();
    const result = pollStep({ previous: files, states, baseline, rebaseline: round === 0, openPaths: new Set() });
    assetListsFromPaths(result.files);
    if (result.listChanged) documentChanges(result.added, result.files, documents);
    times.push(performance.now() - started);
    const cpu = process.cpuUsage(cpuStarted);
    cpuTimes.push((cpu.user + cpu.system) / 1000);
    files = result.files;
    baseline = result.baseline;
  }
  const summary = (values: number[]) =>
    `median ${percentile(values.slice(1), 50).toFixed(2)} ms, p95 ${percentile(values.slice(1), 95).toFixed(2)} ms, first poll ${values[0].toFixed(2)} ms`;
  console.log(`${label}: wall ${summary(times)}; CPU ${summary(cpuTimes)}`);
}

measure(`${fileCount} files, unchanged`, 0);
measure(`${fileCount} files, every 10th changed each round`, 10);
