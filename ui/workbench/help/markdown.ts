// The small Markdown subset help pages are written in, parsed into blocks and inline spans
// that the viewer renders as text (never as HTML). Line based; nothing nests but inline text.

export type HelpBlock =
  | { kind: 'heading'; level: number; text: string; id: string }
  | { kind: 'paragraph'; text: string }
  | { kind: 'code'; language: string; text: string }
  | { kind: 'list'; ordered: boolean; items: string[] }
  | { kind: 'quote'; text: string }
  | { kind: 'table'; headings: string[]; rows: string[][] }
  | { kind: 'rule' };

export type InlineSpan =
  | { kind: 'text'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'link'; target: string; children: InlineSpan[] }
  | { kind: 'strong'; children: InlineSpan[] }
  | { kind: 'emphasis'; children: InlineSpan[] };

const FENCE = /^```/;
const HEADING = /^(#{1,6})[ \t]+(.*)$/;
const RULE = /^[ \t]*([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const ORDERED_ITEM = /^[ \t]*\d+\.[ \t]+(.*)$/;
const BULLET_ITEM = /^[ \t]*[-*+][ \t]+(.*)$/;
const QUOTE = /^[ \t]*>/;
const DELIMITER_CELL = /^:?-{3,}:?$/;

// The id a heading gets, and what "#name" links are matched against.
export function anchorSlug(text: string): string {
  const slug = text
    .replace(/[`*_~]/g, '')
    .toLowerCase()
    .trim()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `help-heading-${slug || 'section'}`;
}

function tableCells(line: string): string[] {
  let text = line.trim();
  if (text.startsWith('|')) text = text.slice(1);
  if (text.endsWith('|')) text = text.slice(0, -1);
  return text.split('|').map((cell) => cell.trim());
}

function isDelimiterRow(line: string): boolean {
  if (!line.includes('-')) return false;
  const cells = tableCells(line).map((cell) => cell.replace(/\s+/g, ''));
  return cells.length > 0 && cells.every((cell) => DELIMITER_CELL.test(cell));
}

function listItem(line: string): { ordered: boolean; text: string } | null {
  const ordered = ORDERED_ITEM.exec(line);
  if (ordered) return { ordered: true, text: ordered[1].trim() };
  const bullet = BULLET_ITEM.exec(line);
  return bullet ? { ordered: false, text: bullet[1].trim() } : null;
}

// A paragraph ends where another block would start.
function startsBlock(line: string): boolean {
  return FENCE.test(line) || HEADING.test(line) || RULE.test(line) || listItem(line) !== null || QUOTE.test(line);
}

export function parseHelpMarkdown(source: string): HelpBlock[] {
  const lines = source.split(/\r?\n/);
  const blocks: HelpBlock[] = [];
  const idsSeen = new Map<string, number>();
  let index = 0;
  while (index < lines.length) {
    const line = lines[index];
    if (line.trim() === '') {
      index += 1;
      continue;
    }
    if (FENCE.test(line)) {
      const language = line.slice(3).trim();
      const body: string[] = [];
      index += 1;
      while (index < lines.length && !FENCE.test(lines[index])) body.push(lines[index++]);
      if (index < lines.length) index += 1;
      blocks.push({ kind: 'code', language, text: body.join('\n') });
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) {
      const text = heading[2].replace(/[ \t#]+$/, '');
      const base = anchorSlug(text);
      const seen = (idsSeen.get(base) ?? 0) + 1;
      idsSeen.set(base, seen);
      blocks.push({ kind: 'heading', level: heading[1].length, text, id: seen === 1 ? base : `${base}-${seen}` });
      index += 1;
      continue;
    }
    if (line.includes('|') && index + 1 < lines.length && isDelimiterRow(lines[index + 1])) {
      const headings = tableCells(line);
      const rows: string[][] = [];
      index += 2;
      while (index < lines.length && lines[index].trim() !== '' && lines[index].includes('|')) rows.push(tableCells(lines[index++]));
      blocks.push({ kind: 'table', headings, rows });
      continue;
    }
    if (RULE.test(line)) {
      blocks.push({ kind: 'rule' });
      index += 1;
      continue;
    }
    const first = listItem(line);
    if (first) {
      const items = [first.text];
      index += 1;
      for (let next = listItem(lines[index] ?? ''); next && next.ordered === first.ordered; next = listItem(lines[index] ?? '')) {
        items.push(next.text);
        index += 1;
      }
      blocks.push({ kind: 'list', ordered: first.ordered, items });
      continue;
    }
    if (QUOTE.test(line)) {
      const parts: string[] = [];
      while (index < lines.length && QUOTE.test(lines[index])) parts.push(lines[index++].replace(/^[ \t]*> ?/, ''));
      blocks.push({ kind: 'quote', text: parts.join(' ') });
      continue;
    }
    const parts = [line.trim()];
    index += 1;
    while (index < lines.length && lines[index].trim() !== '' && !startsBlock(lines[index])) parts.push(lines[index++].trim());
    blocks.push({ kind: 'paragraph', text: parts.join(' ') });
  }
  return blocks;
}

// The earliest inline construct in the text, tried in order of precedence at each position.
const INLINE = /`([^`]+)`|\[([^\]]*)\]\(([^)\s]*)\)|\*\*(.+?)\*\*|__(.+?)__|\*([^*]+)\*|_([^_]+)_/;

export function parseInline(text: string): InlineSpan[] {
  const spans: InlineSpan[] = [];
  let rest = text;
  while (rest !== '') {
    const match = INLINE.exec(rest);
    if (!match) {
      spans.push({ kind: 'text', text: rest });
      break;
    }
    if (match.index > 0) spans.push({ kind: 'text', text: rest.slice(0, match.index) });
    const [, code, linkText, target, strongA, strongB, emA, emB] = match;
    if (code !== undefined) spans.push({ kind: 'code', text: code });
    else if (target !== undefined) spans.push({ kind: 'link', target, children: parseInline(linkText) });
    else if (strongA !== undefined || strongB !== undefined) spans.push({ kind: 'strong', children: parseInline(strongA ?? strongB) });
    else spans.push({ kind: 'emphasis', children: parseInline(emA ?? emB) });
    rest = rest.slice(match.index + match[0].length);
  }
  return spans;
}

// A table row shows exactly as many cells as there are headings.
export function fitRow(row: readonly string[], width: number): string[] {
  return Array.from({ length: width }, (_, column) => row[column] ?? '');
}
