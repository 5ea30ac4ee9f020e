// The blocks of glimbyBASIC as the editor indents and folds them: a line that opens a
// block (PROC, FUNCTION, IF … THEN at the line's end, FOR, WHILE, REPEAT, SELECT, DO)
// indents the next one; a line that starts with the block's end word (or ELSE / ELIF,
// which end one branch and open the next) is outdented. Words count at the start of a
// line, in any case. Pure.
import { INDENT_AFTER, OUTDENT_ON } from './glimby-grammar';

interface BlockKind {
  open: RegExp;
  close: RegExp;
}

const BLOCKS: BlockKind[] = [
  { open: /^\s*(@EXPORT\s+)?PROC\b/i, close: /^\s*ENDPROC\b/i },
  { open: /^\s*(@EXPORT\s+)?FUNCTION\b/i, close: /^\s*ENDFUNCTION\b/i },
  { open: /^\s*IF\b.*\bTHEN\s*('.*)?$/i, close: /^\s*ENDIF\b/i },
  { open: /^\s*FOR\b/i, close: /^\s*NEXT\b/i },
  { open: /^\s*WHILE\b/i, close: /^\s*ENDWHILE\b/i },
  { open: /^\s*REPEAT\b/i, close: /^\s*UNTIL\b/i },
  { open: /^\s*SELECT\b/i, close: /^\s*ENDSELECT\b/i },
  { open: /^\s*DO\b/i, close: /^\s*LOOP\b/i },
];

const BRANCH = /^\s*(ELSE|ELSEIF|ELIF)\b/i;
const REPEAT_OR_SELECT = /^\s*(REPEAT|SELECT)\b/i;
const OUTDENT_ALSO = /^\s*(UNTIL|ENDSELECT)\b/i;

// True when the line after this one goes one level deeper.
export function opensBlock(line: string): boolean {
  return INDENT_AFTER.test(line) || REPEAT_OR_SELECT.test(line) || BRANCH.test(line);
}

// True when this line sits one level out from the lines before it.
export function closesBlock(line: string): boolean {
  return OUTDENT_ON.test(line) || OUTDENT_ALSO.test(line);
}

// The text of the line's leading blanks, with tabs counted to the next multiple of tabSize.
export function indentWidth(line: string, tabSize = 4): number {
  let width = 0;
  for (const char of line) {
    if (char === ' ') width++;
    else if (char === '\t') width += tabSize - (width % tabSize);
    else break;
  }
  return width;
}

// The indentation (in columns) a line should have, from the nearest non-blank line above
// and the line's own text. previous: that line's text, or null at the top.
export function indentFor(previous: string | null, line: string, unit = 4): number {
  if (previous === null) return 0;
  let width = indentWidth(previous, unit);
  if (opensBlock(previous)) width += unit;
  if (closesBlock(line)) width -= unit;
  return Math.max(0, width);
}

// Typing that completes one of these words at a line's start re-indents the line.
export const REINDENT_ON_INPUT = /^\s*(ENDIF|ENDPROC|ENDFUNCTION|ENDWHILE|ENDSELECT|NEXT|LOOP|UNTIL|ELSE|ELSEIF|ELIF)$/i;

// The 0-based index of the line that closes the block opened on lines[index], or null.
// Blocks of the same kind nest; the search stops after `limit` lines.
export function blockEnd(lines: (index: number) => string | null, index: number, limit = 20_000): number | null {
  const first = lines(index);
  if (first === null) return null;
  const kind = BLOCKS.find((block) => block.open.test(first));
  if (!kind) return null;
  let depth = 1;
  for (let at = index + 1; at <= index + limit; at++) {
    const line = lines(at);
    if (line === null) return null;
    if (kind.close.test(line)) {
      depth--;
      if (depth === 0) return at;
    } else if (kind.open.test(line)) {
      depth++;
    }
  }
  return null;
}
