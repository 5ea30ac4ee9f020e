// The Problems list: the editor's own checks of the open documents and the compiler's
// diagnostics, in one sorted list. Pure.
import type { Diagnostic } from './compiler-output';

const key = (path: string | undefined) => (path ?? '').replace(/\\/g, '/').toLowerCase();

// Editor diagnostics on a line the compiler also reports on are left out: the compiler's
// message is the one that counts there.
export function mergeProblems(editor: readonly Diagnostic[], compiler: readonly Diagnostic[]): Diagnostic[] {
  const taken = new Set(compiler.map((diagnostic) => `${key(diagnostic.filePath)}:${diagnostic.lineNumber}`));
  return [...editor.filter((diagnostic) => !taken.has(`${key(diagnostic.filePath)}:${diagnostic.lineNumber}`)), ...compiler];
}

function compareText(a: string | undefined, b: string | undefined): number {
  const left = a ?? '';
  const right = b ?? '';
  return left < right ? -1 : left > right ? 1 : 0;
}

export function sortProblems(problems: readonly Diagnostic[]): Diagnostic[] {
  return [...problems].sort(
    (a, b) =>
      compareText(a.filePath, b.filePath) ||
      compareText(a.fileName, b.fileName) ||
      a.lineNumber - b.lineNumber ||
      a.startColumn - b.startColumn,
  );
}

export function problemLocation(problem: Diagnostic): string {
  const place = `${problem.lineNumber}:${problem.startColumn}`;
  return problem.fileName ? `${problem.fileName}:${place}` : place;
}

const counted = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function problemCounts(problems: readonly Diagnostic[]): string {
  if (problems.length === 0) return 'No problems detected';
  const errors = problems.filter((problem) => problem.severity === 'error').length;
  return `${counted(errors, 'error')}, ${counted(problems.length - errors, 'warning')}`;
}

// Markers are grouped by document id ("file:" + path with "/").
export function diagnosticsByDocument(diagnostics: readonly Diagnostic[], sourcePath: string): Map<string, Diagnostic[]> {
  const groups = new Map<string, Diagnostic[]>();
  for (const diagnostic of diagnostics) {
    const id = `file:${(diagnostic.filePath ?? sourcePath).replace(/\\/g, '/')}`;
    const group = groups.get(id) ?? [];
    group.push(diagnostic);
    groups.set(id, group);
  }
  return groups;
}

// Selecting a row selects from its column to at least the next one.
export function revealRange(problem: Diagnostic): { line: number; startColumn: number; endColumn: number } {
  return { line: problem.lineNumber, startColumn: problem.startColumn, endColumn: Math.max(problem.endColumn, problem.startColumn + 1) };
}
