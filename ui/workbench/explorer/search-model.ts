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

// Where the search popover sits below its button, kept inside the window.
export function searchPopoverPosition(button: { bottom: number; right: number }, window: { width: number; height: number }) {
  return {
    top: Math.min(button.bottom + 6, Math.max(8, window.height - 176)),
    left: Math.max(8, Math.min(button.right - 252, window.width - 252 - 8)),
  };
}
