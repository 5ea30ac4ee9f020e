// Project search results as the Search tab and the log describe them. Pure.

export interface SearchMatch {
  line: number;
  column: number;
  length: number;
  text: string;
  count: number;
}

export interface SearchResult {
  total: number;
  truncated: boolean;
  files: { path: string; matches: SearchMatch[] }[];
}

const s = (n: number) => (n === 1 ? '' : 's');

export function searchLogLine(result: SearchResult, query: string): string {
  return `${result.total} result${s(result.total)} in ${result.files.length} file${s(result.files.length)} for "${query}".`;
}

export function searchSummary(result: SearchResult, query: string): string {
  const files = result.files.length;
  const base = `${result.total} result${s(result.total)} in ${files} file${s(files)} for “${query}”`;
  return result.truncated ? `${base} — showing the first ${result.total}` : base;
}

// The line's text split around the highlighted span.
export function matchParts(match: SearchMatch): [string, string, string] {
  const start = Math.min(Math.max(0, match.column - 1), match.text.length);
  const end = Math.min(start + Math.max(1, match.length), match.text.length);
  return [match.text.slice(0, start), match.text.slice(start, end), match.text.slice(end)];
}

export function matchSelection(match: SearchMatch): { line: number; startColumn: number; endColumn: number } {
  return { line: match.line, startColumn: match.column, endColumn: match.column + Math.max(1, match.length) };
}

// Where the search popover sits below its button, kept inside the window (236 px tall with
// its three option boxes).
export function searchPopoverPosition(button: { bottom: number; right: number }, window: { width: number; height: number }) {
  return {
    top: Math.min(button.bottom + 6, Math.max(8, window.height - 236)),
    left: Math.max(8, Math.min(button.right - 252, window.width - 252 - 8)),
  };
}

export interface SearchOptions {
  matchCase: boolean;
  wholeWord: boolean;
  regex: boolean;
}

export const PLAIN_SEARCH: SearchOptions = { matchCase: false, wholeWord: false, regex: false };

// The limits the core's search keeps, kept here for searches the workbench runs itself.
export const SEARCH_LIMITS = { linesPerFile: 200, totalLines: 2000, lineText: 400 } as const;

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}

// One pattern serves the search, its preview and the replacement, so what is replaced is
// what was found. A whole word has no letter, digit or "_" right before or after it.
export function searchPattern(query: string, options: SearchOptions): { pattern: RegExp } | { error: string } {
  const body = options.regex ? query : escapeRegExp(query);
  const source = options.wholeWord ? `(?<![\\p{L}\\p{N}_])(?:${body})(?![\\p{L}\\p{N}_])` : body;
  try {
    return { pattern: new RegExp(source, options.matchCase ? 'gu' : 'giu') };
  } catch (error) {
    return { error: `The regular expression ${query} is not valid: ${error instanceof Error ? error.message : String(error)}` };
  }
}

// Non-empty matches of a line, left to right; an empty match (such as ^) finds nothing.
function lineMatches(line: string, pattern: RegExp): { start: number; length: number }[] {
  const found: { start: number; length: number }[] = [];
  pattern.lastIndex = 0;
  for (let match = pattern.exec(line); match; match = pattern.exec(line)) {
    if (match[0].length === 0) {
      pattern.lastIndex += 1;
      continue;
    }
    found.push({ start: match.index, length: match[0].length });
  }
  return found;
}

// Columns and lengths count characters (code points), as the core's answers do.
const characters = (text: string) => [...text].length;

// One file's matching lines, the way the core answers a plain search; `full` says the
// file had more matching lines than the per-file limit.
export function searchFileText(text: string, pattern: RegExp): { matches: SearchMatch[]; full: boolean } {
  const matches: SearchMatch[] = [];
  const lines = text.split('\n');
  for (let index = 0; index < lines.length; index++) {
    const line = lines[index].endsWith('\r') ? lines[index].slice(0, -1) : lines[index];
    const found = lineMatches(line, pattern);
    if (found.length === 0) continue;
    if (matches.length >= SEARCH_LIMITS.linesPerFile) return { matches, full: true };
    const first = found[0];
    matches.push({
      line: index + 1,
      column: characters(line.slice(0, first.start)) + 1,
      length: characters(line.slice(first.start, first.start + first.length)),
      count: found.length,
      text: [...line.trimEnd()].slice(0, SEARCH_LIMITS.lineText).join(''),
    });
  }
  return { matches, full: false };
}

// "$&", "$1" … "$99", "$<name>" and "$$" in a regular expression's replacement, from the
// arguments String.replace gives a replacer.
function expandReplacement(replacement: string, args: unknown[]): string {
  const named = typeof args[args.length - 1] === 'object' ? (args[args.length - 1] as Record<string, string | undefined>) : undefined;
  const groups = args.slice(1, named ? -3 : -2) as (string | undefined)[];
  return replacement.replace(/\$(\$|&|<([^>]*)>|(\d{1,2}))/g, (whole, what: string, name?: string, digits?: string) => {
    if (what === '$') return '$';
    if (what === '&') return args[0] as string;
    if (name !== undefined) return named?.[name] ?? '';
    const number = Number(digits);
    // "$12" with one group means group 1 followed by "2".
    if (number > groups.length && digits!.length === 2) return number / 10 >= 1 && Math.floor(number / 10) <= groups.length ? (groups[Math.floor(number / 10) - 1] ?? '') + digits![1] : whole;
    if (number < 1 || number > groups.length) return whole;
    return groups[number - 1] ?? '';
  });
}

export interface ReplacedLine {
  line: number;
  before: string;
  after: string;
}

// A file's text with every match replaced ($1, $& and the like work with a regular
// expression), and the lines that change, for the preview.
export function replaceInText(text: string, pattern: RegExp, replacement: string, regex: boolean): { text: string; lines: ReplacedLine[]; count: number } {
  const lines: ReplacedLine[] = [];
  let count = 0;
  const out = text.split('\n').map((raw, index) => {
    const ending = raw.endsWith('\r') ? '\r' : '';
    const line = ending ? raw.slice(0, -1) : raw;
    const found = lineMatches(line, pattern).length;
    if (found === 0) return raw;
    count += found;
    pattern.lastIndex = 0;
    const after = line.replace(pattern, (...args: unknown[]) => {
      const match = args[0] as string;
      // An empty match is not a match here, as in the search.
      if (match.length === 0) return match;
      return regex ? expandReplacement(replacement, args) : replacement;
    });
    if (after !== line) lines.push({ line: index + 1, before: line, after });
    return after + ending;
  });
  return { text: out.join('\n'), lines, count };
}
