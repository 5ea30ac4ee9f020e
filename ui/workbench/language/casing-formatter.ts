// The casing formatter: rewrites the case of names outside strings and comments. Pure.
import { blockEndFor, blockStartAt } from './comment-mask';

export type CasingMode = 'uppercase' | 'initial';

const NAME = /[A-Za-z_$][A-Za-z0-9_$]*/g;
const HEX_LITERAL = /^\$[0-9A-Fa-f]+$/;
const REM_LINE = /^\s*REM(?![A-Za-z0-9_$])/i;

export function caseName(name: string, mode: CasingMode): string {
  if (HEX_LITERAL.test(name)) return name;
  const lead = name.startsWith('$') ? '$' : '';
  const rest = name.slice(lead.length);
  const trail = rest.length > 0 && rest.endsWith('$') ? '$' : '';
  const core = rest.slice(0, rest.length - trail.length);
  if (core === '') return name;
  const cased = mode === 'uppercase' ? core.toUpperCase() : core[0].toUpperCase() + core.slice(1).toLowerCase();
  return lead + cased + trail;
}

// Rewrites the names of a stretch of code; a REM word starts a comment that runs to the
// line's end and is copied as written.
function caseCode(code: string, mode: CasingMode): { text: string; remAt: number } {
  let remAt = -1;
  const text = code.replace(NAME, (name, offset: number) => {
    if (remAt >= 0 && offset >= remAt) return name;
    if (name.toUpperCase() === 'REM') {
      remAt = offset;
      return name;
    }
    return caseName(name, mode);
  });
  return { text: remAt < 0 ? text : text.slice(0, remAt) + code.slice(remAt), remAt };
}

export function formatCasing(text: string, mode: CasingMode): string {
  const lines = text.split(/(?<=\n)/);
  const open: string[] = [];
  const out: string[] = [];
  for (const line of lines) {
    if (open.length === 0 && REM_LINE.test(line)) {
      out.push(line);
      continue;
    }
    out.push(formatLine(line, open, mode));
  }
  return out.join('');
}

function formatLine(line: string, open: string[], mode: CasingMode): string {
  let result = '';
  let code = '';
  let inString = false;
  let i = 0;
  // Returns true when a REM comment took the rest of the line.
  const flush = (): boolean => {
    const cased = caseCode(code, mode);
    result += cased.text;
    code = '';
    return cased.remAt >= 0;
  };
  while (i < line.length) {
    const c = line[i];
    if (open.length > 0) {
      if (line.startsWith(blockEndFor(open[open.length - 1]), i)) {
        open.pop();
        result += line.slice(i, i + 2);
        i += 2;
        continue;
      }
      const start = blockStartAt(line, i);
      if (start) {
        open.push(start);
        result += start;
        i += 2;
        continue;
      }
      result += c;
      i++;
      continue;
    }
    if (inString) {
      if (c === '"' && line[i + 1] === '"') {
        result += '""';
        i += 2;
        continue;
      }
      if (c === '\\' && line[i + 1] === '"') {
        result += '\\"';
        i += 2;
        continue;
      }
      if (c === '"') inString = false;
      result += c;
      i++;
      continue;
    }
    if (c === '"' || c === "'" || blockStartAt(line, i)) {
      if (flush()) return result + line.slice(i);
      if (c === "'") return result + line.slice(i);
      if (c === '"') {
        inString = true;
        result += c;
        i++;
        continue;
      }
      const start = blockStartAt(line, i)!;
      open.push(start);
      result += start;
      i += 2;
      continue;
    }
    code += c;
    i++;
  }
  flush();
  return result;
}
