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
  const parts: string[] = [];
  const open: string[] = [];
  let copiedTo = 0;
  let blockFrom = 0;
  let inString = false;
  let inLineComment = false;
  const length = text.length;
  for (let i = 0; i < length; i++) {
    const c = text.charCodeAt(i);
    if (open.length > 0) {
      const pair = text.substr(i, 2);
      if (pair === CLOSE_OF[open[open.length - 1]]) {
        open.pop();
        i++;
        if (open.length === 0) {
          parts.push(text.slice(blockFrom, i + 1).replace(/[^\r\n]/g, ' '));
          copiedTo = i + 1;
        }
      } else if (pair === STAR_OPEN || pair === QUOTE_OPEN) {
        open.push(pair);
        i++;
      }
      continue;
    }
    if (c === 10 || c === 13) {
      inString = false;
      inLineComment = false;
    } else if (inLineComment) {
      continue;
    } else if (inString) {
      // A backslash or a second quote before a quote keeps the string open.
      if ((c === 92 || c === 34) && text.charCodeAt(i + 1) === 34) i++;
      else if (c === 34) inString = false;
    } else if (c === 39) {
      inLineComment = true;
    } else if (c === 34) {
      inString = true;
    } else if (c === 47) {
      const start = blockStartAt(text, i);
      if (start) {
        parts.push(text.slice(copiedTo, i));
        blockFrom = i;
        open.push(start);
        i++;
      }
    }
  }
  if (open.length > 0) {
    parts.push(text.slice(blockFrom).replace(/[^\r\n]/g, ' '));
  } else {
    parts.push(text.slice(copiedTo));
  }
  return parts.join('');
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
