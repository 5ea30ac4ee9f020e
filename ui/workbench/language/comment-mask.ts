// Block comments blanked out of glimbyBASIC text, so line patterns (declarations, includes,
// the DIM check) never see what a block comment holds. Pure.

const STAR_OPEN = '/*';
const QUOTE_OPEN = "/'";
const CLOSE_OF: Record<string, string> = { [STAR_OPEN]: '*/', [QUOTE_OPEN]: "'/" };

// The block start at a position, if any; both starts are two characters long.
export function blockStartAt(text: string, index: number): string | null {
  const pair = text.slice(index, index + 2);
  return pair === STAR_OPEN || pair === QUOTE_OPEN ? pair : null;
}

export function blockEndFor(start: string): string {
  return CLOSE_OF[start];
}

// A copy of the text of equal length with every block comment (delimiters included)
// turned into spaces; line breaks stay, so lines and columns keep their places.
export function maskBlockComments(text: string): string {
  if (!text.includes('/*') && !text.includes("/'")) return text;
  const out: string[] = [];
  const open: string[] = [];
  let inString = false;
  let inLineComment = false;
  let i = 0;
  const blank = (count: number) => {
    for (let k = 0; k < count; k++) {
      const c = text[i + k];
      out.push(c === '\n' || c === '\r' ? c : ' ');
    }
    i += count;
  };
  while (i < text.length) {
    const c = text[i];
    if (open.length > 0) {
      if (text.startsWith(blockEndFor(open[open.length - 1]), i)) {
        open.pop();
        blank(2);
        continue;
      }
      const start = blockStartAt(text, i);
      if (start) {
        open.push(start);
        blank(2);
        continue;
      }
      blank(1);
      continue;
    }
    if (c === '\n' || c === '\r') {
      inString = false;
      inLineComment = false;
      out.push(c);
      i++;
      continue;
    }
    if (inLineComment) {
      out.push(c);
      i++;
      continue;
    }
    if (inString) {
      if ((c === '\\' || c === '"') && text[i + 1] === '"') {
        out.push(c, '"');
        i += 2;
        continue;
      }
      if (c === '"') inString = false;
      out.push(c);
      i++;
      continue;
    }
    if (c === "'") {
      inLineComment = true;
      out.push(c);
      i++;
      continue;
    }
    if (c === '"') {
      inString = true;
      out.push(c);
      i++;
      continue;
    }
    const start = blockStartAt(text, i);
    if (start) {
      open.push(start);
      blank(2);
      continue;
    }
    out.push(c);
    i++;
  }
  return out.join('');
}

// The declared target of a source: the first @OPTION TARGET/SYSTEM line's value, lower-cased.
const OPTION_LINE = /^[ \t]*@OPTION[ \t]+(TARGET|SYSTEM|OUTPUT_TYPE)[ \t]+([A-Za-z0-9_.-]+)/i;

function optionValue(text: string, names: readonly string[]): string | null {
  for (const line of text.split(/\r?\n/)) {
    const match = OPTION_LINE.exec(line);
    if (match && names.includes(match[1].toUpperCase())) return match[2].toLowerCase();
  }
  return null;
}

export function declaredTarget(text: string): string {
  return optionValue(text, ['TARGET', 'SYSTEM']) ?? 'c64';
}

export function declaredOutputType(text: string): string | null {
  return optionValue(text, ['OUTPUT_TYPE']);
}
