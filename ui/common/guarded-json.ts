// Reading asset JSON from outside: the nesting is measured before the parser sees the text,
// so a file nested a hundred thousand deep cannot exhaust the stack of the parser or of the
// code that walks or quotes the result, and whatever part of the input a message quotes is
// cut short. Every failure is one sentence that names the file kind. Pure.

/** The most characters of a file's own content that any message quotes. */
export const MAX_QUOTED_CHARACTERS = 200;

export interface JsonFileKind {
  /** The file kind as a message names it, e.g. "NES sprite project". */
  name: string;
  /** The sentence for text that is not JSON. */
  invalid: string;
  /** The deepest nesting of arrays and objects the format needs (a flat object is 1). */
  maxDepth: number;
}

export type JsonRead = { ok: true; value: unknown } | { ok: false; error: string };

const QUOTE = 34;
const BACKSLASH = 92;
const OPEN_ARRAY = 91;
const CLOSE_ARRAY = 93;
const OPEN_OBJECT = 123;
const CLOSE_OBJECT = 125;

/** True when the text's arrays and objects nest deeper than maxDepth; brackets inside strings do not count. */
export function nestsDeeperThan(text: string, maxDepth: number): boolean {
  let depth = 0;
  let inString = false;
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    if (inString) {
      if (code === BACKSLASH) at++;
      else if (code === QUOTE) inString = false;
    } else if (code === QUOTE) inString = true;
    else if (code === OPEN_ARRAY || code === OPEN_OBJECT) {
      depth++;
      if (depth > maxDepth) return true;
    } else if (code === CLOSE_ARRAY || code === CLOSE_OBJECT) depth--;
  }
  return false;
}

export function tooDeepMessage(kind: JsonFileKind): string {
  return `This ${kind.name} file nests its values deeper than the ${kind.maxDepth} levels its format has.`;
}

/** The text as JSON, refused when it nests deeper than the kind allows or is not JSON. */
export function readJsonOf(text: string, kind: JsonFileKind): JsonRead {
  if (nestsDeeperThan(text, kind.maxDepth)) return { ok: false, error: tooDeepMessage(kind) };
  try {
    return { ok: true, value: JSON.parse(text) as unknown };
  } catch {
    return { ok: false, error: kind.invalid };
  }
}

/** As readJsonOf, for readers that refuse by throwing: the error's message is the sentence. */
export function parseJsonOf(text: string, kind: JsonFileKind): unknown {
  const read = readJsonOf(text, kind);
  if (!read.ok) throw new Error(read.error);
  return read.value;
}

/**
 * A value as a message shows it: its JSON form, cut to at most `limit` characters with "…".
 * Only as much of the value is walked as the limit can show, so a 50 MB string or a huge
 * list costs no more than a short one.
 */
export function quoteValue(value: unknown, limit = MAX_QUOTED_CHARACTERS): string {
  let text = '';
  const full = () => text.length > limit;
  const write = (value: unknown, depth: number): void => {
    if (full()) return;
    if (typeof value === 'string') text += JSON.stringify(value.slice(0, limit + 1));
    else if (Array.isArray(value)) {
      if (depth > 8) text += '[…]';
      else {
        text += '[';
        for (let at = 0; at < value.length && !full(); at++) {
          if (at > 0) text += ',';
          write(value[at], depth + 1);
        }
        text += ']';
      }
    } else if (typeof value === 'object' && value !== null) {
      if (depth > 8) text += '{…}';
      else {
        text += '{';
        let first = true;
        for (const key of Object.keys(value)) {
          if (full()) break;
          if (!first) text += ',';
          first = false;
          text += `${JSON.stringify(key.slice(0, limit + 1))}:`;
          write((value as Record<string, unknown>)[key], depth + 1);
        }
        text += '}';
      }
    } else text += JSON.stringify(value) ?? String(value);
  };
  write(value, 0);
  return text.length > limit ? `${text.slice(0, limit - 1)}…` : text;
}
