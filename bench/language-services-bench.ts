// Language services on a large project, through the same model code the editor uses, with
// the disk served from memory (the core's reads run off the page's thread): completion,
// go-to-definition and signature help on a project of 200 sources of 500 lines with the
// compiler's API files, and tokenising a 20,000-line source with the glimbyBASIC grammar.
// Usage, from ui/:
//   npx esbuild ../bench/language-services-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/language-services-bench.mjs && node /tmp/language-services-bench.mjs [sources] [lines]
import { performance } from 'node:perf_hooks';
import { completionAt } from '../ui/workbench/language/completion-model';
import { glimbyTokenGrammar } from '../ui/workbench/language/glimby-grammar';
import { definitionsOf, signatureHelp, type RequestSources } from '../ui/workbench/language/language-queries';
import { compileGrammar } from '../ui/workbench/language/token-grammar';
import { loadProjectSources, type Reach } from '../ui/workbench/language/source-loading';
import { apiSource, type Source } from '../ui/workbench/language/sources';

const sourceCount = Number(process.argv[2] ?? 200);
const lineCount = Number(process.argv[3] ?? 500);
const rounds = Number(process.argv[4] ?? 30);

// Each source includes the next two and the target's library; each holds procedures,
// constants, DIMs, calls, comments and strings.
function sourceText(index: number): string {
  const lines = [
    `@INCLUDE "src/file${(index + 1) % sourceCount}.cbi"`,
    `@INCLUDE "src/file${(index + 2) % sourceCount}.cbi"`,
    '@INCLUDE "lib/{target}.cbi"',
  ];
  for (let i = lines.length; i < lineCount; i++) {
    const k = i % 25;
    if (k === 0) lines.push(`PROC Proc${index}_${i}(x AS U8, y AS U8, colour)`);
    else if (k === 1) lines.push(`  CONST LIMIT${index}_${i} = $${(i & 255).toString(16).toUpperCase()}`);
    else if (k === 2) lines.push(`  DIM count${index}_${i}, grid${index}_${i}(8) AS U16`);
    else if (k === 3) lines.push(`  /* block ${i} /' nested '/ still */ PRINT "text \\" ${i}"`);
    else if (k === 24) lines.push('ENDPROC');
    else lines.push(`  Proc${(index + 1) % sourceCount}_${25 * Math.max(1, Math.floor(i / 25))}(${i}, ${k}, ${i % 16}) ' call ${i}`);
  }
  return lines.join('\n') + '\n';
}

const disk = new Map<string, string>();
const closed: Source[] = [];
for (let i = 0; i < sourceCount; i++) {
  const name = `file${i}.${i === 0 ? 'cbs' : 'cbi'}`;
  const path = `/home/ann/Big/src/${name}`;
  disk.set(path, sourceText(i));
  if (i > 0) closed.push({ id: `file:${path}`, name, path, relativePath: `src/${name}`, content: '', modelPath: `glimbystudio://source/${encodeURIComponent(`file:${path}`)}/${name}` });
}
for (const target of ['c64', 'nes']) {
  const path = `/home/ann/Big/lib/${target}.cbi`;
  disk.set(path, Array.from({ length: 300 }, (_, i) => `PROC ${target.toUpperCase()}_Routine${i}(a, b)\nENDPROC`).join('\n'));
  closed.push({ id: `file:${path}`, name: `${target}.cbi`, path, relativePath: `lib/${target}.cbi`, content: '', modelPath: `glimbystudio://source/${encodeURIComponent(`file:${path}`)}/${target}.cbi` });
}
const api = Array.from({ length: 12 }, (_, f) =>
  apiSource(`/opt/glimby/include/api/part${f}.cbi`, Array.from({ length: 400 }, (_, i) => `@EXPORT PROC Api${f}_${i}(value AS U8)\n@EXPORT CONST API${f}_${i} = ${i}`).join('\n')),
);
const mainPath = '/home/ann/Big/src/file0.cbs';
const current: Source = { id: `file:${mainPath}`, name: 'file0.cbs', path: mainPath, relativePath: 'src/file0.cbs', content: disk.get(mainPath)!, modelPath: `glimbystudio://source/x/file0.cbs` };
const read = async (path: string) => disk.get(path) ?? '';

async function request(reach: Reach): Promise<RequestSources> {
  const fresh = closed.map((source) => ({ ...source, content: '' }));
  const values = { target: 'c64' };
  return { current, open: [], project: await loadProjectSources(current, [], fresh, values, reach, read), api, values };
}

function stats(times: number[]): string {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[sorted.length >> 1];
  return `first ${times[0].toFixed(1)} ms, median after first ${median.toFixed(1)} ms, max after first ${Math.max(...times.slice(1)).toFixed(1)} ms`;
}

async function time(label: string, run: () => Promise<unknown>): Promise<void> {
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const started = performance.now();
    await run();
    times.push(performance.now() - started);
  }
  console.log(`${label}: ${stats(times)}`);
}

const callLine = current.content.split('\n')[5];
console.log(`${sourceCount} sources of ${lineCount} lines, ${api.length} API files; ${rounds} requests each`);
await time('completion (reads the reachable sources)', async () => {
  const answer = completionAt(await request('includes'), 'Pro', 4);
  if (answer.entries.length < 100) throw new Error('too few suggestions');
});
await time('go to definition', async () => {
  const found = definitionsOf(await request("includes"), "Proc1_25");
  if (found.length !== 1) throw new Error(`definitions: ${found.length}`);
});
await time('signature help', async () => {
  const offset = current.content.indexOf(callLine) + callLine.indexOf(',') + 1;
  if (!signatureHelp(await request('includes'), offset)) throw new Error('no signature');
});
await time('reachable sources read per request', async () => (await request('includes')).project.length);
console.log(`  (${(await request('includes')).project.length} of ${closed.length} closed sources reachable)`);

// Tokenising: the editor tokenises line by line in slices; the largest single line and the
// whole file tell whether a slice can stall.
const tokenizer = compileGrammar(glimbyTokenGrammar);
const big = Array.from({ length: 20_000 }, (_, i) => sourceText(i % 7).split('\n')[i % lineCount]);
for (let pass = 0; pass < 3; pass++) {
  let state = tokenizer.initialState;
  let worst = 0;
  const started = performance.now();
  for (const line of big) {
    const t = performance.now();
    state = tokenizer.tokenizeLine(line, state).endState;
    worst = Math.max(worst, performance.now() - t);
  }
  const total = performance.now() - started;
  console.log(`tokenise 20,000 lines, pass ${pass + 1}: ${total.toFixed(1)} ms in all, ${((total / big.length) * 1000).toFixed(1)} µs per line, slowest line ${worst.toFixed(2)} ms`);
}
