// The Edit toolbar's line actions as pure functions from the model's lines and selections to
// a list of edits against the original text; the editor applies each list as one undo step.

export interface LineSelection {
  startLine: number;
  startColumn: number;
  endLine: number;
  endColumn: number;
}

// 1-based, end exclusive, like the editor's ranges.
export interface TextEdit {
  startLine: number;
  startColumn: number;
  endLine: number;
  endColumn: number;
  text: string;
}

export type LineAction = 'commentLine' | 'blockComment' | 'indent' | 'outdent' | 'duplicateLine' | 'deleteLine';

// Every line touched by a selection, ascending, without duplicates. A selection that ends at
// the very start of a later line does not take that line: the user selected up to it.
export function selectedLines(selections: readonly LineSelection[]): number[] {
  const lines = new Set<number>();
  for (const s of selections) {
    const [startLine, endLine, endColumn] =
      s.startLine <= s.endLine ? [s.startLine, s.endLine, s.endColumn] : [s.endLine, s.startLine, s.startColumn];
    const last = endLine > startLine && endColumn === 1 ? endLine - 1 : endLine;
    for (let line = startLine; line <= last; line++) lines.add(line);
  }
  return [...lines].sort((a, b) => a - b);
}

const isBlank = (text: string) => text.trim() === '';
const firstNonBlank = (text: string) => text.length - text.trimStart().length;

const insertAt = (line: number, column: number, text: string): TextEdit => ({
  startLine: line,
  startColumn: column,
  endLine: line,
  endColumn: column,
  text,
});
const removeOn = (line: number, fromColumn: number, toColumn: number): TextEdit => ({
  startLine: line,
  startColumn: fromColumn,
  endLine: line,
  endColumn: toColumn,
  text: '',
});

function toggleLineComment(lines: readonly string[], chosen: number[], mark: string): TextEdit[] {
  const taking = chosen.filter((line) => !isBlank(lines[line - 1]));
  if (taking.length === 0) return [];
  const commented = taking.every((line) => lines[line - 1].trimStart().startsWith(mark));
  return taking.map((line) => {
    const text = lines[line - 1];
    const at = firstNonBlank(text);
    if (!commented) return insertAt(line, at + 1, `${mark} `);
    const space = text[at + mark.length] === ' ' ? 1 : 0;
    return removeOn(line, at + 1, at + 1 + mark.length + space);
  });
}

function toggleBlockComment(lines: readonly string[], chosen: number[]): TextEdit[] {
  const taking = chosen.filter((line) => !isBlank(lines[line - 1]));
  if (taking.length === 0) return [];
  const first = taking[0];
  const last = taking[taking.length - 1];
  const firstText = lines[first - 1];
  const lastText = lines[last - 1];
  const wrapped =
    firstText.trimStart().startsWith('/*') &&
    lastText.trimEnd().endsWith('*/') &&
    (first === last || (!firstText.includes('*/') && !lastText.includes('/*')));
  const open = firstNonBlank(firstText);
  const close = lastText.trimEnd().length - 2;
  if (!wrapped) return [insertAt(first, open + 1, '/* '), insertAt(last, lastText.length + 1, ' */')];
  if (first === last) {
    let inner = firstText.slice(open + 2, close);
    if (inner.startsWith(' ')) inner = inner.slice(1);
    if (inner.endsWith(' ')) inner = inner.slice(0, -1);
    return [{ startLine: first, startColumn: open + 1, endLine: first, endColumn: close + 3, text: inner }];
  }
  const after = firstText[open + 2] === ' ' ? 1 : 0;
  const before = close > 0 && lastText[close - 1] === ' ' ? 1 : 0;
  return [removeOn(first, open + 1, open + 3 + after), removeOn(last, close + 1 - before, close + 3)];
}

// Consecutive lines grouped, in ascending order.
function runsOf(chosen: number[]): Array<[number, number]> {
  const runs: Array<[number, number]> = [];
  for (const line of chosen) {
    const run = runs[runs.length - 1];
    if (run && run[1] === line - 1) run[1] = line;
    else runs.push([line, line]);
  }
  return runs;
}

function duplicateRuns(lines: readonly string[], chosen: number[], eol: string): TextEdit[] {
  return runsOf(chosen)
    .reverse()
    .map(([first, last]) => insertAt(last, lines[last - 1].length + 1, eol + lines.slice(first - 1, last).join(eol)));
}

function deleteRuns(lines: readonly string[], chosen: number[]): TextEdit[] {
  const count = lines.length;
  return runsOf(chosen)
    .reverse()
    .map(([first, last]): TextEdit => {
      if (last < count) return { startLine: first, startColumn: 1, endLine: last + 1, endColumn: 1, text: '' };
      const end = lines[count - 1].length + 1;
      if (first === 1) return { startLine: 1, startColumn: 1, endLine: count, endColumn: end, text: '' };
      return { startLine: first - 1, startColumn: lines[first - 2].length + 1, endLine: count, endColumn: end, text: '' };
    });
}

export function lineActionEdits(
  action: LineAction,
  lines: readonly string[],
  selections: readonly LineSelection[],
  options: { assembly: boolean; eol?: string },
): TextEdit[] {
  const chosen = selectedLines(selections).filter((line) => line >= 1 && line <= lines.length);
  switch (action) {
    case 'commentLine':
      return toggleLineComment(lines, chosen, options.assembly ? ';' : "'");
    case 'blockComment':
      return options.assembly ? toggleLineComment(lines, chosen, ';') : toggleBlockComment(lines, chosen);
    case 'indent':
      return chosen.map((line) => insertAt(line, 1, '    '));
    case 'outdent':
      return chosen.flatMap((line) => {
        const text = lines[line - 1];
        const width = text.startsWith('\t') ? 1 : /^ {0,4}/.exec(text)![0].length;
        return width === 0 ? [] : [removeOn(line, 1, 1 + width)];
      });
    case 'duplicateLine':
      return duplicateRuns(lines, chosen, options.eol ?? '\n');
    case 'deleteLine':
      return deleteRuns(lines, chosen);
  }
}

// Applies edits made against the same original text (as the editor does), for previews and tests.
export function applyTextEdits(text: string, edits: readonly TextEdit[], eol = '\n'): string {
  const lineStarts = [0];
  for (let i = 0; i < text.length; i++) if (text[i] === '\n') lineStarts.push(i + 1);
  const offset = (line: number, column: number) => lineStarts[line - 1] + column - 1;
  const sorted = edits
    .map((edit) => ({ from: offset(edit.startLine, edit.startColumn), to: offset(edit.endLine, edit.endColumn), text: edit.text }))
    .sort((a, b) => b.from - a.from || b.to - a.to);
  let result = text;
  for (const edit of sorted) result = result.slice(0, edit.from) + edit.text.replace(/\n/g, eol) + result.slice(edit.to);
  return result;
}
