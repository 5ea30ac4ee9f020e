// Block comments blanked out, so a notice about the source ignores commented-out code.
// Columns and line breaks stay where they were. Blocks nest, and each ends only with the end
// of its own kind; a block start inside a string or a line comment does not count.
const KINDS: Record<string, string> = { '/*': '*/', "/'": "'/" };

function blockStartAt(text: string, i: number): string | null {
  const two = text.slice(i, i + 2);
  return two in KINDS ? two : null;
}

export function maskBlockComments(text: string): string {
  const open: string[] = [];
  let out = '';
  let inString = false;
  let inLineComment = false;
  for (let i = 0; i < text.length; i += 1) {
    const ch = text[i];
    if (ch === '\n' || ch === '\r') {
      inString = false;
      inLineComment = false;
      out += ch;
      continue;
    }
    if (open.length > 0) {
      const start = blockStartAt(text, i);
      if (text.startsWith(KINDS[open[open.length - 1]], i)) {
        open.pop();
        out += '  ';
        i += 1;
      } else if (start) {
        open.push(start);
        out += '  ';
        i += 1;
      } else out += ' ';
      continue;
    }
    if (inString) {
      if ((ch === '\\' || ch === '"') && text[i + 1] === '"') {
        out += ch + '"';
        i += 1;
        continue;
      }
      if (ch === '"') inString = false;
      out += ch;
      continue;
    }
    const start = inLineComment ? null : blockStartAt(text, i);
    if (start) {
      open.push(start);
      out += '  ';
      i += 1;
      continue;
    }
    if (!inLineComment && ch === "'") inLineComment = true;
    else if (!inLineComment && ch === '"') inString = true;
    out += ch;
  }
  return out;
}
