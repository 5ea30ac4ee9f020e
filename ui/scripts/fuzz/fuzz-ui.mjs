#!/usr/bin/env node
// The UI's mutation fuzzer over the asset readers and the music importers. Each target runs
// in a worker for --seconds; an input that runs past --timeout-ms is a hang: the worker is
// stopped, the input saved, and a fresh worker goes on. Findings (one input per kind of
// fault) are written under --out with a findings.json summary.
// Usage (in ui/): node scripts/fuzz/fuzz-ui.mjs [--seconds 60] [--seed 1] [--jobs 2]
//   [--timeout-ms 2000] [--targets song,sid-file] [--out ../build-fuzz/ui-findings]
// (needs `npm ci` in ui/ once: the TypeScript modules are bundled on the fly by esbuild).
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';
import { build } from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const result = { seconds: 60, seed: 1, jobs: 2, timeoutMs: 2000, targets: null, out: resolve(here, '../../../build-fuzz/ui-findings') };
  for (let at = 0; at < argv.length; at += 2) {
    const [name, value] = [argv[at], argv[at + 1]];
    if (value === undefined) throw new Error(`${name} needs a value.`);
    if (name === '--seconds') result.seconds = Number(value);
    else if (name === '--seed') result.seed = Number(value);
    else if (name === '--jobs') result.jobs = Math.max(1, Number(value));
    else if (name === '--timeout-ms') result.timeoutMs = Number(value);
    else if (name === '--targets') result.targets = value.split(',');
    else if (name === '--out') result.out = resolve(value);
    else throw new Error(`Unknown option ${name}.`);
  }
  return result;
}

let settings;
try {
  settings = options(process.argv.slice(2));
} catch (error) {
  console.error(error.message);
  process.exit(2);
}

const bundleDir = mkdtempSync(join(tmpdir(), 'glimby-fuzz-'));
const workerFile = join(bundleDir, 'fuzz-worker.mjs');
const listFile = join(bundleDir, 'fuzz-targets.mjs');
await build({
  entryPoints: { 'fuzz-worker': join(here, 'fuzz-worker.ts'), 'fuzz-targets': join(here, 'fuzz-targets.ts') },
  outdir: bundleDir,
  outExtension: { '.js': '.mjs' },
  bundle: true,
  format: 'esm',
  platform: 'node',
  logLevel: 'error',
});
const { FUZZ_TARGETS } = await import(listFile);
const names = settings.targets ?? FUZZ_TARGETS.map((target) => target.name);
const unknown = names.filter((name) => !FUZZ_TARGETS.some((target) => target.name === name));
if (unknown.length > 0) {
  console.error(`Unknown fuzz target ${unknown.join(', ')}; the targets are ${FUZZ_TARGETS.map((target) => target.name).join(', ')}.`);
  process.exit(2);
}
const maxLength = Math.max(...FUZZ_TARGETS.map((target) => target.maxLength));

/** Per target: executions, accepted inputs, hangs, and findings by family. */
const results = new Map();

function record(target, finding) {
  const result = results.get(target);
  // The worker names a finding's family; the runner's own findings (hangs, deaths) are one each.
  const key = finding.key ?? finding.kind;
  const known = result.findings.get(key);
  if (known) {
    known.count++;
    return;
  }
  const file = join(settings.out, target, `${finding.kind}-${result.findings.size + 1}.bin`);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, finding.input);
  result.findings.set(key, { kind: finding.kind, detail: finding.detail, count: 1, input: file });
  console.log(`[${target}] ${finding.kind}: ${finding.detail.slice(0, 200)}`);
}

/** Runs one target to its end, restarting the worker after a hang or a crash of the worker. */
function runTarget(name) {
  const until = Date.now() + settings.seconds * 1000;
  const result = { executions: 0, accepted: 0, restarts: 0, findings: new Map() };
  results.set(name, result);
  return new Promise((finish) => {
    const start = (seed) => {
      const counters = new SharedArrayBuffer(8);
      const input = new SharedArrayBuffer(maxLength);
      const count = new Int32Array(counters);
      const worker = new Worker(workerFile, { workerData: { target: name, seed, until, counters, input }, resourceLimits: { maxOldGenerationSizeMb: 1536 } });
      let last = { executions: 0, accepted: 0 };
      let seen = -1;
      let since = Date.now();
      let ended = false;
      const current = () => new Uint8Array(input, 0, Atomics.load(count, 1)).slice();
      const end = (restart) => {
        if (ended) return;
        ended = true;
        clearInterval(watch);
        result.executions += last.executions;
        result.accepted += last.accepted;
        if (restart && Date.now() < until) {
          result.restarts++;
          start(seed + 7919);
        } else finish();
      };
      const watch = setInterval(() => {
        const begun = Atomics.load(count, 0);
        if (begun !== seen) {
          seen = begun;
          since = Date.now();
        } else if (Date.now() - since > settings.timeoutMs) {
          record(name, { kind: 'hang', detail: `an input ran past ${settings.timeoutMs} ms`, input: current() });
          last = { ...last, executions: last.executions + 1 };
          void worker.terminate();
          end(true);
        }
      }, 50);
      worker.on('message', (message) => {
        if (message.type === 'stats' || message.type === 'done') last = message.stats;
        if (message.type === 'finding') record(name, message.finding);
        if (message.type === 'done') end(false);
      });
      worker.on('error', (error) => {
        record(name, { kind: 'crash', detail: `the worker died: ${error.code ?? ''} ${error.message}`.slice(0, 300), input: current() });
        end(true);
      });
      worker.on('exit', () => end(false));
    };
    start(settings.seed);
  });
}

const queue = [...names];
const started = Date.now();
await Promise.all(
  Array.from({ length: Math.min(settings.jobs, queue.length) }, async () => {
    while (queue.length > 0) await runTarget(queue.shift());
  }),
);
rmSync(bundleDir, { recursive: true, force: true });

const summary = names.map((name) => {
  const result = results.get(name);
  return { target: name, seconds: settings.seconds, executions: result.executions, accepted: result.accepted, restarts: result.restarts, findings: [...result.findings.values()] };
});
mkdirSync(settings.out, { recursive: true });
writeFileSync(join(settings.out, 'findings.json'), `${JSON.stringify({ seed: settings.seed, timeoutMs: settings.timeoutMs, targets: summary }, null, 2)}\n`);
console.log(`\n| target | executions | per second | accepted | findings |\n| --- | ---: | ---: | ---: | --- |`);
for (const row of summary) {
  const byKind = new Map();
  for (const finding of row.findings) {
    const [families, inputs] = byKind.get(finding.kind) ?? [0, 0];
    byKind.set(finding.kind, [families + 1, inputs + finding.count]);
  }
  const kinds = [...byKind].map(([kind, [families, inputs]]) => `${kind}: ${families} kind${families === 1 ? '' : 's'}, ${inputs} input${inputs === 1 ? '' : 's'}`).join('; ') || 'none';
  console.log(`| ${row.target} | ${row.executions} | ${Math.round(row.executions / row.seconds)} | ${row.accepted} | ${kinds} |`);
}
console.log(`\n${summary.reduce((sum, row) => sum + row.executions, 0)} executions in ${Math.round((Date.now() - started) / 1000)} s; findings in ${settings.out}`);
process.exit(summary.some((row) => row.findings.length > 0) ? 1 : 0);
