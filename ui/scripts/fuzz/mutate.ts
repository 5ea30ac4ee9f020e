// The mutation fuzzer's input maker: a seeded random source and the changes it makes to an
// input, on bytes for every format and on the parsed value for JSON ones (so the mutants get
// past the parser and reach the readers' checks). Pure but for the random source it is given.

export type Random = () => number;

/** A small, fast seeded generator (mulberry32): the same seed gives the same run. */
export function seededRandom(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const below = (random: Random, n: number) => Math.floor(random() * n);
const pick = <T>(random: Random, items: readonly T[]): T => items[below(random, items.length)];

/** Byte values and 16/32-bit words that sit on the edges readers get wrong. */
const EDGE_BYTES = [0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff, 0x20, 0x40];
const EDGE_WORDS = [0, 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff, 0x10000, 0x7fffffff, 0xffffffff];

function putWord(bytes: Uint8Array, at: number, value: number, size: number, bigEndian: boolean): void {
  for (let i = 0; i < size && at + i < bytes.length; i++) {
    const shift = 8 * (bigEndian ? size - 1 - i : i);
    bytes[at + i] = Math.floor(value / 2 ** shift) & 0xff;
  }
}

function concat(...parts: Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

/** One to four changes to the bytes: bit flips, edge values, inserts, cuts, repeats, splices. */
export function mutateBytes(input: Uint8Array, random: Random, other: Uint8Array, maxLength: number): Uint8Array {
  let bytes: Uint8Array = input.slice();
  const changes = 1 + below(random, 4);
  for (let change = 0; change < changes; change++) {
    const at = below(random, bytes.length + 1);
    switch (below(random, 9)) {
      case 0:
        if (at < bytes.length) bytes[at] ^= 1 << below(random, 8);
        break;
      case 1:
        if (at < bytes.length) bytes[at] = pick(random, EDGE_BYTES);
        break;
      case 2:
        if (at < bytes.length) bytes[at] = below(random, 256);
        break;
      case 3:
        putWord(bytes, at, pick(random, EDGE_WORDS), pick(random, [2, 4]), random() < 0.5);
        break;
      case 4: {
        const inserted = Uint8Array.from({ length: 1 + below(random, 16) }, () => below(random, 256));
        bytes = concat(bytes.subarray(0, at), inserted, bytes.subarray(at));
        break;
      }
      case 5:
        bytes = concat(bytes.subarray(0, at), bytes.subarray(Math.min(bytes.length, at + 1 + below(random, 64))));
        break;
      case 6:
        bytes = bytes.subarray(0, at).slice();
        break;
      case 7: {
        // A run repeated: long lists and chunk counts come from this.
        const length = 1 + below(random, 32);
        const run = bytes.subarray(at, at + length);
        const times = 1 + below(random, 64);
        bytes = concat(bytes.subarray(0, at), ...Array.from({ length: times }, () => run), bytes.subarray(at));
        break;
      }
      default: {
        const from = below(random, other.length + 1);
        bytes = concat(bytes.subarray(0, at), other.subarray(from, from + 1 + below(random, 256)), bytes.subarray(at));
      }
    }
  }
  return bytes.length > maxLength ? bytes.subarray(0, maxLength).slice() : bytes;
}

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

const deepList = (depth: number): Json => {
  let value: Json = [];
  for (let level = 1; level < depth; level++) value = [value];
  return value;
};

/** Values a field may be replaced with: wrong types, edges, huge and deeply nested ones. */
function oddValue(random: Random): Json {
  switch (below(random, 14)) {
    case 0:
      return null;
    case 1:
      return pick(random, [true, false]);
    case 2:
      return pick(random, [-1, 0, 1, 2, 3, 7, 8, 15, 16, 63, 64, 65, 127, 128, 255, 256, 65535, 65536, -0.5, 0.5, 1e308, -1e308, 2 ** 53]);
    case 3:
      return '';
    case 4:
      return pick(random, ['x', 'OFF', 'C-4', 'c#4', 'H-4', 'standard', 'multicolor', 'api', 'kernel', 'pal', 'ntsc', 'pulse', 'noise', '$FF', 'A0+']);
    case 5:
      return 'Z'.repeat(1 + below(random, 5000));
    case 6:
      return deepList(2 + below(random, 40));
    case 7:
      return Array.from({ length: below(random, 300) }, () => ({}));
    case 8:
      return Array.from({ length: below(random, 300) }, () => below(random, 4));
    case 9:
      return {};
    case 10:
      return [];
    case 11:
      return { id: below(random, 300), name: 'n', rows: [] };
    case 12:
      return '\ud800\u0000\u001b[31m';
    default:
      return below(random, 2 ** 16) - 2 ** 15;
  }
}

interface Slot {
  parent: Json[] | { [key: string]: Json };
  key: number | string;
}

/** Every place in the value a change can go, capped so a big file costs no more than a small one. */
function slots(value: Json, found: Slot[], limit: number): void {
  const stack: Json[] = [value];
  while (stack.length > 0 && found.length < limit) {
    const node = stack.pop() as Json;
    if (Array.isArray(node)) {
      node.forEach((_, key) => found.push({ parent: node, key }));
      for (const child of node) if (typeof child === 'object' && child !== null) stack.push(child);
    } else if (typeof node === 'object' && node !== null) {
      for (const key of Object.keys(node)) {
        found.push({ parent: node, key });
        const child = node[key];
        if (typeof child === 'object' && child !== null) stack.push(child);
      }
    }
  }
}

/**
 * A value in the text replaced by a list nested thousands deep: written as text, because
 * building such a value and stringifying it would overflow the fuzzer's own stack.
 */
export function deepenJson(text: string, random: Random): string {
  const values = [...text.matchAll(/:\s*(-?\d+(?:\.\d+)?|true|false|null|"(?:[^"\\]|\\.)*")/g)];
  if (values.length === 0) return text;
  const chosen = pick(random, values);
  const depth = 1000 + below(random, 200_000);
  const at = (chosen.index ?? 0) + chosen[0].length - chosen[1].length;
  return `${text.slice(0, at)}${'['.repeat(depth)}${']'.repeat(depth)}${text.slice(at + chosen[1].length)}`;
}

/** Changes to a JSON value at random places: odd values, removals, copies, cut or grown lists. */
export function mutateJson(text: string, random: Random): string | null {
  let value: Json;
  try {
    value = JSON.parse(text) as Json;
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const changes = 1 + below(random, 3);
  for (let change = 0; change < changes; change++) {
    const found: Slot[] = [];
    slots(value, found, 20000);
    if (found.length === 0) break;
    const { parent, key } = pick(random, found);
    const list = Array.isArray(parent) ? parent : null;
    const record = list ? null : (parent as { [key: string]: Json });
    const current = list ? list[key as number] : record![key as string];
    switch (below(random, 6)) {
      case 0:
        if (list) list.splice(key as number, 1);
        else delete record![key as string];
        break;
      case 1:
        if (list) list.splice(key as number, 0, structuredClone(current));
        else record![`${key as string}${below(random, 3)}`] = structuredClone(current);
        break;
      case 2:
        if (list) list.length = below(random, list.length + 1);
        else if (Array.isArray(current)) current.length = below(random, current.length + 1);
        break;
      case 3:
        if (Array.isArray(current) && current.length > 0) {
          const grown = Array.from({ length: below(random, 200) }, () => structuredClone(current[0]));
          current.push(...grown);
        }
        break;
      default:
        if (list) list[key as number] = oddValue(random);
        else record![key as string] = oddValue(random);
    }
  }
  return JSON.stringify(value, null, random() < 0.5 ? 2 : undefined);
}
