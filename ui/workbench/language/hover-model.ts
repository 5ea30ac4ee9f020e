// The hover text of a name: the signature of the procedure (or the declaration of the
// symbol) it names, as the definitions find it, and the comment lines directly above that
// declaration. Pure.
import { definitionsOf, type RequestSources } from './language-queries';
import { signatureLabel, type DeclaredSymbol, type ProcedureSymbol, type SymbolPlace } from './symbol-index';

export interface HoverText {
  signature: string;
  comment: string;
  documentName: string;
}

const COMMENT_LINE = /^\s*(?:'|REM(?![A-Za-z0-9_$]))\s?(.*)$/i;

// The comment lines right above a line (1-based), marks removed, in order.
export function commentAbove(text: string, lineNumber: number): string {
  const lines = text.split(/\r?\n/);
  const found: string[] = [];
  for (let index = lineNumber - 2; index >= 0; index--) {
    const match = COMMENT_LINE.exec(lines[index]);
    if (!match) break;
    found.unshift(match[1].trimEnd());
  }
  return found.join('\n').trim();
}

function isProcedure(place: SymbolPlace): place is ProcedureSymbol {
  return Array.isArray((place as ProcedureSymbol).parameters);
}

function declarationLabel(symbol: DeclaredSymbol): string {
  return `${symbol.kind} ${symbol.name}${symbol.type ? ` AS ${symbol.type}` : ''}`;
}

export function hoverFor(request: RequestSources, word: string): HoverText | null {
  const place = definitionsOf(request, word)[0];
  if (!place) return null;
  const sources = [request.current, ...request.open, ...request.project, ...request.api];
  const source = sources.find((each) => each.id === place.documentId);
  return {
    signature: isProcedure(place) ? signatureLabel(place) : declarationLabel(place as DeclaredSymbol),
    comment: source ? commentAbove(source.content, place.lineNumber) : '',
    documentName: place.documentName,
  };
}
