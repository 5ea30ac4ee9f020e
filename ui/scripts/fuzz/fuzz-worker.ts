// One fuzzing worker: runs one target for its time and reports findings and counts to the
// runner. Before each input it copies the input and bumps a counter in shared memory, so the
// runner can tell a hang from slow progress and save the input that hung.
import { parentPort, workerData } from 'node:worker_threads';
import { findingKey, fuzz } from './fuzz-core';
import { FUZZ_TARGETS } from './fuzz-targets';

interface WorkerData {
  target: string;
  seed: number;
  until: number;
  /** [inputs begun, current input's length] */
  counters: SharedArrayBuffer;
  input: SharedArrayBuffer;
}

const data = workerData as WorkerData;
const target = FUZZ_TARGETS.find((candidate) => candidate.name === data.target);
if (!target) throw new Error(`No fuzz target ${data.target}.`);
const counters = new Int32Array(data.counters);
const shared = new Uint8Array(data.input);
let lastReport = Date.now();

const stats = fuzz(
  target,
  data.seed,
  (progress) => {
    const now = Date.now();
    if (now - lastReport > 1000) {
      lastReport = now;
      parentPort?.postMessage({ type: 'stats', stats: { ...progress } });
    }
    return now < data.until;
  },
  (finding) => parentPort?.postMessage({ type: 'finding', finding: { ...finding, key: findingKey(finding) } }),
  (input) => {
    const length = Math.min(input.length, shared.length);
    shared.set(input.subarray(0, length));
    Atomics.store(counters, 1, length);
    Atomics.add(counters, 0, 1);
  },
);
parentPort?.postMessage({ type: 'done', stats });
