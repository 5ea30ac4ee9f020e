// Timing for the TypeScript benchmarks: a few warm-up runs, then `rounds` measured ones.
import { performance } from 'node:perf_hooks';

/** "median …, p95 …, max … ms" over `rounds` runs of the work, after three warm-ups. */
export function measure(work: () => unknown, rounds: number): string {
  for (let i = 0; i < 3; i += 1) work();
  const times: number[] = [];
  for (let i = 0; i < rounds; i += 1) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const at = (q: number) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(1);
  return `median ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${at(1)} ms`;
}
