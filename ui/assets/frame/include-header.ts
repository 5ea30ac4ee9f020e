// The first line of every include a workshop generates, and how such a line is read back.
// The overwrite check of an include export relies on reading exactly what was written here.
import { stripControlCharacters } from '../../common/generated-text';

export type IncludeKind = 'charset' | 'tilemap' | 'sprites' | 'shapes' | 'sfx' | 'music';

export const INCLUDE_KINDS: readonly IncludeKind[] = ['charset', 'tilemap', 'sprites', 'shapes', 'sfx', 'music'];

/** How each kind is named in messages. */
export const INCLUDE_KIND_LABELS: Record<IncludeKind, string> = {
  charset: 'charset',
  tilemap: 'tile map',
  sprites: 'sprite set',
  shapes: 'portable shapes',
  sfx: 'sound effects',
  music: 'music',
};

export interface IncludeHeader {
  kind: IncludeKind;
  name: string;
  target: string;
}

const HEADER_MARK = "' @glimby-asset";
const HEADER_SCAN_CHARACTERS = 600;
const HEADER_SCAN_LINES = 12;

/** A header value as written: bare when it has no blank, apostrophe or double quote, else quoted. */
export function quoteHeaderValue(value: string): string {
  const clean = stripControlCharacters(value);
  if (!/[\s'"]/.test(clean)) return clean;
  return `"${clean.replace(/"/g, "'")}"`;
}

/** The header line, ending with a line feed. */
export function includeHeaderLine(kind: IncludeKind, name: string, target: string): string {
  return `${HEADER_MARK} kind=${kind} name=${quoteHeaderValue(name)} target=${quoteHeaderValue(target)}\n`;
}

/** The header of an include's text, or null when its first lines hold no valid one. */
export function readIncludeHeader(text: string): IncludeHeader | null {
  const lines = text.slice(0, HEADER_SCAN_CHARACTERS).split('\n').slice(0, HEADER_SCAN_LINES);
  const line = lines.map((candidate) => candidate.replace(/^\s+/, '')).find((candidate) => candidate.startsWith(HEADER_MARK));
  if (line === undefined) return null;
  const fields = new Map<string, string>();
  for (const match of line.slice(HEADER_MARK.length).matchAll(/(\w+)=(?:"([^"]*)"|(\S+))/g)) {
    fields.set(match[1], match[2] ?? match[3]);
  }
  const kind = fields.get('kind');
  if (kind === undefined || !(INCLUDE_KINDS as readonly string[]).includes(kind)) return null;
  return { kind: kind as IncludeKind, name: fields.get('name') ?? '', target: fields.get('target') ?? '' };
}
