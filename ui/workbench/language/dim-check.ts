// The live DIM check: a DIM line without a type is an error. Pure; runs over masked text.
import { maskBlockComments } from './comment-mask';

export interface EditorDiagnostic {
  lineNumber: number;
  startColumn: number;
  endColumn: number;
  message: string;
  severity: 'error' | 'warning';
}

export const DIM_NEEDS_TYPE = 'DIM declarations need a type. Add AS U8, AS I16, AS STRING, or another supported type.';

const DIM_FIRST = /^(\s*)DIM(?![A-Za-z0-9_$])/i;
const AS_WORD = /(?<![A-Za-z0-9_$])AS(?![A-Za-z0-9_$])/i;

// The line without its trailing "'" comment (quotes inside strings do not count), so a
// comment that happens to say "as" does not pass for a type.
function codeOf(line: string): string {
  let inString = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (c === '"') inString = !inString;
    else if (c === "'" && !inString) return line.slice(0, i);
  }
  return line;
}

export function dimCheck(text: string): EditorDiagnostic[] {
  const diagnostics: EditorDiagnostic[] = [];
  const lines = maskBlockComments(text).split(/\r?\n/);
  lines.forEach((line, index) => {
    if (line.trimStart().startsWith("'")) return;
    const dim = DIM_FIRST.exec(line);
    if (!dim || AS_WORD.test(codeOf(line))) return;
    const startColumn = dim[1].length + 1;
    const endColumn = Math.max(line.trimEnd().length + 1, startColumn + 3);
    diagnostics.push({ lineNumber: index + 1, startColumn, endColumn, message: DIM_NEEDS_TYPE, severity: 'error' });
  });
  return diagnostics;
}
