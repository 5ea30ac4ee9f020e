// The fuzzer's judge and loop: what counts as a fault when a reader is fed an input, and the
// run that makes mutants from a corpus and judges each. The time limit per input is the
// runner's (fuzz-ui.mjs), which can stop a worker that hangs; this loop only counts.
import { deepenJson, mutateBytes, mutateJson, seededRandom, type Random } from './mutate';
import type { FuzzTarget, Read } from './fuzz-targets';
import { nestsDeeperThan } from '../../common/guarded-json';

export type FindingKind = 'crash' | 'unclear-refusal' | 'no-reopen' | 'round-trip-differs' | 'hang';

export interface Finding {
  target: string;
  kind: FindingKind;
  detail: string;
  input: Uint8Array;
}

/** A refusal quotes at most 200 characters of the input; the sentence around it is short. */
export const MAX_REFUSAL_LENGTH = 500;
/** The parsers' own words, which a reader must answer with a sentence of its own instead. */
const PARSER_TEXT = /Unexpected token|Unexpected end of JSON|is not valid JSON|JSON at position|Expected property name|JSON Parse error|Unterminated string/;

/** What is wrong with a refusal, or null when it is one short sentence of the reader's own. */
export function refusalProblem(error: string): string | null {
  if (error.trim() === '') return 'the refusal is empty';
  if (error.length > MAX_REFUSAL_LENGTH) return `the refusal is ${error.length} characters long`;
  if (PARSER_TEXT.test(error)) return `the refusal passes on the JSON parser's text: ${error}`;
  if (!/[.!?)"]$/.test(error.trim())) return `the refusal is not a sentence: ${error}`;
  return null;
}

function describe(error: unknown): string {
  if (error instanceof Error) return `${error.constructor.name}: ${error.message.slice(0, 300)}`;
  return String(error).slice(0, 300);
}

/** Reads one input as a user would, then saves and reopens what was accepted. */
export function judge(target: FuzzTarget, input: Uint8Array): { finding: Omit<Finding, 'target' | 'input'> | null; accepted: boolean } {
  let read: Read<unknown>;
  try {
    read = target.read(input);
  } catch (error) {
    return { finding: { kind: 'crash', detail: `reading threw ${describe(error)}` }, accepted: false };
  }
  if (!read.ok) {
    const problem = refusalProblem(read.error);
    return { finding: problem === null ? null : { kind: 'unclear-refusal', detail: problem }, accepted: false };
  }
  try {
    const saved = target.save(read.value);
    const reopened = target.reopen(saved);
    if (!reopened.ok) return { finding: { kind: 'no-reopen', detail: `the saved file is refused: ${reopened.error.slice(0, 300)}` }, accepted: true };
    const again = target.save(reopened.value);
    if (again !== saved) return { finding: { kind: 'round-trip-differs', detail: firstDifference(saved, again) }, accepted: true };
  } catch (error) {
    return { finding: { kind: 'crash', detail: `saving or reopening threw ${describe(error)}` }, accepted: true };
  }
  return { finding: null, accepted: true };
}

/** The first place two JSON values differ, as a path such as `patterns[3].rows[0][1].effect`. */
function differingPath(first: unknown, second: unknown, path: string): { path: string; first: unknown; second: unknown } | null {
  if (Object.is(first, second)) return null;
  if (typeof first !== 'object' || typeof second !== 'object' || first === null || second === null || Array.isArray(first) !== Array.isArray(second)) {
    return { path, first, second };
  }
  const keys = [...new Set([...Object.keys(first), ...Object.keys(second)])];
  for (const key of keys) {
    const step = Array.isArray(first) ? `${path}[${key}]` : `${path}.${key}`;
    const found = differingPath((first as Record<string, unknown>)[key], (second as Record<string, unknown>)[key], step);
    if (found) return found;
  }
  return null;
}

const shown = (value: unknown) => (value === undefined ? 'missing' : JSON.stringify(value)?.slice(0, 60));

/** Where two saved texts part: the field and its two values, or the first differing line. */
export function firstDifference(first: string, second: string): string {
  try {
    const found = differingPath(JSON.parse(first), JSON.parse(second), '');
    if (found) return `saved again, ${found.path || 'the file'} changes from ${shown(found.first)} to ${shown(found.second)}`;
  } catch {
    // Not JSON: fall back to the text.
  }
  let at = 0;
  while (at < first.length && first[at] === second[at]) at++;
  return `saved again it differs at line ${first.slice(0, at).split('\n').length}`;
}

/**
 * A finding's family, so a thousand inputs that hit one fault count as one: the detail up to
 * the first quoted input or shown value, with indices and numbers made alike.
 */
export const findingKey = (finding: Pick<Finding, 'target' | 'kind' | 'detail'>) =>
  `${finding.target} ${finding.kind} ${finding.detail
    .replace(/ from [\s\S]*/, '')
    .replace(/["'`…][\s\S]*/, '')
    .replace(/\[\d+\]/g, '[]')
    .replace(/\d+/g, 'N')
    .slice(0, 120)}`;

export interface FuzzStats {
  executions: number;
  accepted: number;
  corpus: number;
}

const MAX_CORPUS = 512;

/** Makes the next input from the corpus: a JSON change on the parsed value, or a byte change. */
export function nextInput(target: FuzzTarget, corpus: readonly Uint8Array[], random: Random): Uint8Array {
  const parent = corpus[Math.floor(random() * corpus.length)];
  const text = target.json ? new TextDecoder().decode(parent) : '';
  if (target.json && random() < 0.02) return new TextEncoder().encode(deepenJson(text, random));
  // A parent nested deeper than any format (a reader let it through) is changed as bytes:
  // walking it as a value would overflow the fuzzer's own stack.
  if (target.json && random() < 0.7 && !nestsDeeperThan(text, 64)) {
    const mutated = mutateJson(text, random);
    if (mutated !== null) return new TextEncoder().encode(mutated).subarray(0, target.maxLength);
  }
  return mutateBytes(parent, random, corpus[Math.floor(random() * corpus.length)], target.maxLength);
}

/**
 * Fuzzes one target until `keepGoing` says stop. `beforeEach` sees each input before it is
 * judged (the runner keeps it where it can be saved if the input hangs).
 */
export function fuzz(
  target: FuzzTarget,
  seed: number,
  keepGoing: (stats: FuzzStats) => boolean,
  onFinding: (finding: Finding) => void,
  beforeEach: (input: Uint8Array) => void = () => {},
): FuzzStats {
  const random = seededRandom(seed);
  const corpus = target.seeds();
  const stats: FuzzStats = { executions: 0, accepted: 0, corpus: corpus.length };
  for (const input of [...corpus]) {
    beforeEach(input);
    const { finding } = judge(target, input);
    if (finding) onFinding({ target: target.name, ...finding, input });
  }
  while (keepGoing(stats)) {
    const input = nextInput(target, corpus, random);
    beforeEach(input);
    const { finding, accepted } = judge(target, input);
    stats.executions++;
    if (accepted) stats.accepted++;
    if (finding) onFinding({ target: target.name, ...finding, input });
    // Accepted mutants are the corpus's new ground: they passed the checks the seeds passed.
    else if (accepted && random() < 0.2) {
      if (corpus.length < MAX_CORPUS) corpus.push(input);
      else corpus[Math.floor(random() * MAX_CORPUS)] = input;
    }
    stats.corpus = corpus.length;
  }
  return stats;
}
