// Procedures, declared symbols and references read from source text by line patterns, over
// the block-comment-masked text so nothing inside a block comment counts. Pure.
import { maskBlockComments } from './comment-mask';
import { BUILTINS, CONTROL_KEYWORDS, END_KEYWORDS, KEYWORDS } from './keywords';
import { sourceIdentity, type Source } from './sources';

export interface SymbolPlace {
  documentId: string;
  documentName: string;
  documentPath?: string;
  modelPath: string;
  lineNumber: number;
  startColumn: number;
  endColumn: number;
}

export interface ProcedureSymbol extends SymbolPlace {
  id: string;
  name: string;
  kind: 'PROC' | 'FUNCTION';
  parameters: string[];
  returnType?: string;
  exported: boolean;
}

export interface DeclaredSymbol extends SymbolPlace {
  id: string;
  name: string;
  kind: 'CONST' | 'DIM' | 'VAR' | 'LABEL';
  type?: string;
  exported: boolean;
}

export interface Reference extends SymbolPlace {
  name: string;
  containerName?: string;
}

export const NAME_CHARS = 'A-Za-z0-9_$';
const NAME = '[A-Za-z_$][A-Za-z0-9_$]*';
const END = '(?![A-Za-z0-9_$])';
export const IS_NAME = new RegExp(`^${NAME}$`);

const PROCEDURE_LINE = new RegExp(
  `^(\\s*)(@EXPORT\\s+)?(PROC|FUNCTION)\\s+(${NAME})${END}(?:\\s*\\(([^)\\n]*)\\))?(?:\\s*AS\\s+([^'\\n]*))?\\s*(?:NOOP(?:\\s+|$))?(?:'.*)?$`,
  'i',
);
const CONST_OR_DIM = /^(\s*)(@EXPORT\s+)?(CONST|DIM)(?![A-Za-z0-9_$])\s+(.*)$/i;
const TYPED_VARIABLE = new RegExp(`^\\s*(${NAME})(?:\\s*[(\\[][^)\\]\\n]*[)\\]])?\\s+AS\\s+([^='\\n]+?)\\s*(?:=[^'\\n]*)?(?:'.*)?$`, 'i');
const LABEL = new RegExp(`^\\s*(${NAME})\\s*:`);
// A statement such as "CLS : PRINT" is not a label.
const RESERVED = new Set<string>([...KEYWORDS, ...CONTROL_KEYWORDS, ...END_KEYWORDS, ...BUILTINS]);

interface Indexed {
  content: string;
  masked: string;
  lines: string[];
  lineStarts: number[];
  procedures: ProcedureSymbol[];
  declared: DeclaredSymbol[];
  // Filled when first asked for.
  includes?: string[];
}

// The index of a source is kept while its text is unchanged, so a request over hundreds of
// unchanged sources costs only the comparison of their texts.
const cache = new Map<string, Indexed>();
const CACHE_LIMIT = 2000;

function place(source: Source, lineNumber: number, startColumn: number, length: number): SymbolPlace {
  return {
    documentId: source.id,
    documentName: source.name,
    documentPath: source.path,
    modelPath: source.modelPath,
    lineNumber,
    startColumn,
    endColumn: startColumn + length,
  };
}

export function parseProcedureLine(line: string): { name: string; nameColumn: number; kind: 'PROC' | 'FUNCTION'; parameters: string[]; returnType?: string; exported: boolean } | null {
  const match = PROCEDURE_LINE.exec(line);
  if (!match) return null;
  const [, indent, exportMark, kind, name, parameterText, returnText] = match;
  const keywordAt = indent.length + (exportMark?.length ?? 0);
  const nameColumn = line.indexOf(name, keywordAt + kind.length) + 1;
  const returnType = returnText?.trim();
  return {
    name,
    nameColumn,
    kind: kind.toUpperCase() as 'PROC' | 'FUNCTION',
    parameters: (parameterText ?? '').split(',').map((part) => part.trim()).filter((part) => part !== ''),
    returnType: returnType ? returnType : undefined,
    exported: exportMark !== undefined,
  };
}

// Commas inside parentheses or square brackets do not split.
function splitTopLevel(text: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '(' || c === '[') depth++;
    else if ((c === ')' || c === ']') && depth > 0) depth--;
    else if (c === ',' && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts;
}

const isNameChar = (c: string | undefined) => c !== undefined && /[A-Za-z0-9_$]/.test(c);

// The 1-based column of the name as a whole word at or after a position.
function wordColumn(line: string, name: string, from: number): number {
  for (let at = line.indexOf(name, from); at >= 0; at = line.indexOf(name, at + 1)) {
    if (!isNameChar(line[at - 1]) && !isNameChar(line[at + name.length])) return at + 1;
  }
  return line.indexOf(name) + 1;
}

function declaredOnLine(source: Source, line: string, lineNumber: number, offset: number): DeclaredSymbol[] {
  const make = (name: string, kind: DeclaredSymbol['kind'], column: number, exported: boolean, type?: string): DeclaredSymbol => ({
    ...place(source, lineNumber, column, name.length),
    id: `${source.id}:${name.toUpperCase()}:${kind}:${offset + column - 1}`,
    name,
    kind,
    type: type ? type : undefined,
    exported,
  });
  const constOrDim = CONST_OR_DIM.exec(line);
  if (constOrDim) {
    const [, indent, exportMark, keyword, rest] = constOrDim;
    let body = rest;
    const comment = body.indexOf("'");
    if (comment >= 0) body = body.slice(0, comment);
    const equals = body.indexOf('=');
    if (equals >= 0) body = body.slice(0, equals);
    const typeSplit = /\s+AS(?:\s+|$)/i.exec(body);
    const namesPart = typeSplit ? body.slice(0, typeSplit.index) : body;
    const type = typeSplit ? body.slice(typeSplit.index + typeSplit[0].length).trim() : undefined;
    const after = indent.length + (exportMark?.length ?? 0) + keyword.length;
    return splitTopLevel(namesPart)
      .map((piece) => piece.trim().replace(/\s*(\([^)]*\)|\[[^\]]*\])$/, ''))
      .filter((name) => IS_NAME.test(name))
      .map((name) => make(name, keyword.toUpperCase() as 'CONST' | 'DIM', wordColumn(line, name, after), exportMark !== undefined, type));
  }
  const typed = TYPED_VARIABLE.exec(line);
  if (typed && !RESERVED.has(typed[1].toUpperCase())) {
    return [make(typed[1], 'VAR', wordColumn(line, typed[1], 0), false, typed[2].trim())];
  }
  const label = LABEL.exec(line);
  if (label && !RESERVED.has(label[1].toUpperCase())) return [make(label[1], 'LABEL', wordColumn(line, label[1], 0), false)];
  return [];
}

function index(source: Source): Indexed {
  const key = source.id + '\u0000' + source.modelPath;
  const cached = cache.get(key);
  if (cached && cached.content === source.content) return cached;
  const masked = maskBlockComments(source.content);
  const lines = masked.split('\n');
  const lineStarts: number[] = [];
  const procedures: ProcedureSymbol[] = [];
  const declared: DeclaredSymbol[] = [];
  let offset = 0;
  lines.forEach((raw, i) => {
    lineStarts.push(offset);
    const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
    // Only lines that can declare anything are matched against the patterns.
    if (/[A-Za-z_$]/.test(line)) {
      const procedure = parseProcedureLine(line);
      if (procedure) {
        procedures.push({
          ...place(source, i + 1, procedure.nameColumn, procedure.name.length),
          id: `${source.id}:${procedure.name.toUpperCase()}:${offset + procedure.nameColumn - 1}`,
          name: procedure.name,
          kind: procedure.kind,
          parameters: procedure.parameters,
          returnType: procedure.returnType,
          exported: procedure.exported,
        });
      } else {
        declared.push(...declaredOnLine(source, line, i + 1, offset));
      }
    }
    offset += raw.length + 1;
  });
  const entry = { content: source.content, masked, lines, lineStarts, procedures, declared };
  if (cache.size >= CACHE_LIMIT) cache.delete(cache.keys().next().value as string);
  cache.delete(key);
  cache.set(key, entry);
  return entry;
}

export function maskedText(source: Source): string {
  return index(source).masked;
}

export function maskedLines(source: Source): string[] {
  return index(source).lines;
}

// The include names of a source, worked out once per text by the reader given.
export function cachedIncludes(source: Source, read: (lines: string[]) => string[]): string[] {
  const entry = index(source);
  entry.includes ??= read(entry.lines);
  return entry.includes;
}

export function proceduresOf(source: Source): ProcedureSymbol[] {
  return index(source).procedures;
}

export function declaredSymbolsOf(source: Source): DeclaredSymbol[] {
  return index(source).declared;
}

export function signatureLabel(procedure: Pick<ProcedureSymbol, 'kind' | 'name' | 'parameters' | 'returnType'>): string {
  const parameters = procedure.parameters.length > 0 ? `(${procedure.parameters.join(', ')})` : '';
  const returns = procedure.returnType ? ` AS ${procedure.returnType}` : '';
  return `${procedure.kind} ${procedure.name}${parameters}${returns}`;
}

// The procedure declared on a line of a source (1-based), if any.
export function procedureDeclaredOn(source: Source, lineNumber: number): ProcedureSymbol | undefined {
  return proceduresOf(source).find((procedure) => procedure.lineNumber === lineNumber);
}

// Double-quoted strings blanked (same length), and the text from "'" onwards dropped.
function codeForReferences(line: string): string {
  let out = '';
  let inString = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (inString) {
      if (c === '\\' && i + 1 < line.length) {
        out += '  ';
        i++;
        continue;
      }
      if (c === '"') inString = false;
      out += c === '"' ? c : ' ';
      continue;
    }
    if (c === "'") break;
    if (c === '"') inString = true;
    out += c;
  }
  return out;
}

const REM_LINE = /^\s*REM(?![A-Za-z0-9_$])/i;

// Whole-word uses of a name over the sources (duplicates by identity removed), each with the
// procedure it sits in. The declaration's own line, when given, is left out.
export function referencesOf(
  name: string,
  sources: readonly Source[],
  declaration?: Pick<SymbolPlace, 'modelPath' | 'documentId' | 'documentPath' | 'lineNumber'>,
): Reference[] {
  const pattern = new RegExp(`(?<![A-Za-z0-9_$])${name.replace(/\$/g, '\\$')}${END}`, 'gi');
  const declarationIdentity = declaration
    ? sourceIdentity({ id: declaration.documentId, modelPath: declaration.modelPath, path: declaration.documentPath })
    : null;
  const seenSources = new Set<string>();
  const seen = new Set<string>();
  const found: Reference[] = [];
  const lowerName = name.toLowerCase();
  for (const source of sources) {
    const identity = sourceIdentity(source);
    if (seenSources.has(identity)) continue;
    seenSources.add(identity);
    if (!source.content.toLowerCase().includes(lowerName)) continue;
    const { lines, procedures } = index(source);
    let container = -1;
    lines.forEach((raw, i) => {
      const lineNumber = i + 1;
      while (container + 1 < procedures.length && procedures[container + 1].lineNumber < lineNumber) container++;
      if (identity === declarationIdentity && lineNumber === declaration!.lineNumber) return;
      if (REM_LINE.test(raw)) return;
      const declared = procedures[container + 1];
      if (declared && declared.lineNumber === lineNumber && declared.name.toLowerCase() === lowerName) return;
      const code = codeForReferences(raw);
      pattern.lastIndex = 0;
      for (let match = pattern.exec(code); match; match = pattern.exec(code)) {
        const key = `${identity}\u0000${lineNumber}\u0000${match.index}`;
        if (seen.has(key)) continue;
        seen.add(key);
        found.push({
          ...place(source, lineNumber, match.index + 1, name.length),
          name,
          containerName: container >= 0 ? procedures[container].name : undefined,
        });
      }
    });
  }
  return found;
}
