// Main-thread cost of one disk-poll round over open documents, run through the same round
// code the workbench uses, with the disk answers served from memory (the core's read runs
// off the page's thread). Usage, from ui/:
//   npx esbuild ../bench/document-poll-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/document-poll-bench.mjs && node /tmp/document-poll-bench.mjs [documents] [lines]
import { ReadFailureTracker, WriteTracker } from '../ui/workbench/documents/disk-poll-model';
import { runPollRound } from '../ui/workbench/documents/disk-poll-round';
import { fileDocument, pathKey, type Document } from '../ui/workbench/documents/document-model';

const documentCount = Number(process.argv[2] ?? 30);
const lineCount = Number(process.argv[3] ?? 2000);
const rounds = 200;

function sourceText(seed: number): string {
  const lines: string[] = [];
  for (let i = 0; i < lineCount; i += 1) lines.push(`  poke 53280 + ${(i * 7 + seed) % 16}, ${i % 256} ' line ${i} of file ${seed}`);
  return lines.join('\n') + '\n';
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function measure(label: string, diskFor: (path: string, saved: string) => string): Promise<void> {
  let documents: Document[] = [];
  for (let i = 0; i < documentCount; i += 1) documents.push(fileDocument(`/home/ann/Space/src/file${i}.cbs`, sourceText(i)));
  const disk = new Map(documents.map((d) => [d.path!, diskFor(d.path!, d.savedContent)]));
  const writes = new WriteTracker(pathKey);
  const failures = new ReadFailureTracker();
  const totals: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    // Fresh strings each round, as the web view's message channel hands over new ones.
    const answers = new Map([...disk].map(([path, text]) => [path, (' ' + text).slice(1)]));
    const started = performance.now();
    await runPollRound({
      read: async (path) => answers.get(path)!,
      documents: () => documents,
      commit: (next) => {
        documents = next;
      },
      reportFailure: () => {},
      writes,
      failures,
    });
    totals.push(performance.now() - started);
  }
  const bytes = [...disk.values()].reduce((sum, text) => sum + text.length, 0);
  console.log(
    `${label}: ${documentCount} documents, ${lineCount} lines each (${(bytes / 1e6).toFixed(1)} MB): ` +
      `median ${percentile(totals, 50).toFixed(2)} ms, p95 ${percentile(totals, 95).toFixed(2)} ms, max ${Math.max(...totals).toFixed(2)} ms per round`,
  );
}

await measure('unchanged on disk', (_path, saved) => saved);
await measure('every file changed on disk', (_path, saved) => saved.replace('poke', 'POKE'));
