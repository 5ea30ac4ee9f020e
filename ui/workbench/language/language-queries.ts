// What the language services answer: definitions, references, signature help and the F12
// navigation, over the sources known at the time of a request. Pure.
import { declaredDefinitions, fillPlaceholders, IncludeGraph, includeNames, procedureDefinitions, type IncludeValues } from './include-graph';
import {
  declaredSymbolsOf,
  maskedText,
  procedureDeclaredOn,
  proceduresOf,
  referencesOf,
  signatureLabel,
  type DeclaredSymbol,
  type ProcedureSymbol,
  type Reference,
  type SymbolPlace,
} from './symbol-index';
import { fileNameOfPath, mergeSources, normalisePath, sourceIdentity, type Source } from './sources';

export interface RequestSources {
  current: Source;
  // The other open documents, the project's sources that are not open, the compiler's API files.
  open: readonly Source[];
  project: readonly Source[];
  api: readonly Source[];
  values: IncludeValues;
}

// One request's view: the current source first, then the other open documents, then the
// project's other sources, duplicates by identity removed.
export function requestGraph(request: RequestSources, project: readonly Source[] = request.project): { graph: IncludeGraph; current: Source } {
  const sources = mergeSources([request.current], request.open, project);
  return { graph: new IncludeGraph(sources, request.values), current: sources[0] };
}

const exportedNamed = <T extends { name: string; exported: boolean }>(symbols: T[], name: string) =>
  symbols.filter((symbol) => symbol.exported && symbol.name.toLowerCase() === name.toLowerCase());

export function apiProcedures(api: readonly Source[], name: string): ProcedureSymbol[] {
  return api.flatMap((source) => exportedNamed(proceduresOf(source), name));
}

export function apiDeclared(api: readonly Source[], name: string): DeclaredSymbol[] {
  return api.flatMap((source) => exportedNamed(declaredSymbolsOf(source), name));
}

// Procedures first, then the API's exported ones, then declared symbols the same way.
export function definitionsOf(request: RequestSources, name: string, project?: readonly Source[]): SymbolPlace[] {
  const { graph, current } = requestGraph(request, project);
  const procedures = procedureDefinitions(graph, current, name);
  if (procedures.length > 0) return procedures;
  const api = apiProcedures(request.api, name);
  if (api.length > 0) return api;
  const declared = declaredDefinitions(graph, current, name);
  if (declared.length > 0) return declared;
  return apiDeclared(request.api, name);
}

// Find-references: only for a name that is a procedure seen from the current source.
export function referencesFor(request: RequestSources, name: string): Reference[] {
  const { graph, current } = requestGraph(request);
  if (procedureDefinitions(graph, current, name).length === 0) return [];
  return referencesOf(name, graph.definitionSources(current));
}

export interface SignatureAnswer {
  signatures: Array<{ label: string; documentation: string; parameters: string[] }>;
  activeParameter: number;
}

// The call around an offset: its callee and how many top-level commas precede the cursor.
export function callAt(masked: string, offset: number): { callee: string; argumentIndex: number } | null {
  let depth = 0;
  let open = -1;
  for (let i = Math.min(offset, masked.length) - 1; i >= 0; i--) {
    const c = masked[i];
    if (c === ')') depth++;
    else if (c === '(') {
      if (depth === 0) {
        open = i;
        break;
      }
      depth--;
    }
  }
  if (open < 0) return null;
  const callee = /([A-Za-z_$][A-Za-z0-9_$]*)[ \t]*$/.exec(masked.slice(Math.max(0, open - 200), open));
  if (!callee) return null;
  let commas = 0;
  depth = 0;
  for (let i = open + 1; i < offset; i++) {
    const c = masked[i];
    if (c === '(') depth++;
    else if (c === ')') depth--;
    else if (c === ',' && depth === 0) commas++;
  }
  return { callee: callee[1], argumentIndex: commas };
}

export function signatureHelp(request: RequestSources, offset: number): SignatureAnswer | null {
  const call = callAt(maskedText(request.current), offset);
  if (!call) return null;
  const { graph, current } = requestGraph(request);
  let procedures = procedureDefinitions(graph, current, call.callee);
  if (procedures.length === 0) {
    const seen = new Set<string>();
    procedures = apiProcedures(request.api, call.callee).filter((procedure) => {
      const key = signatureLabel(procedure).toLowerCase();
      if (seen.has(key)) return false;
      seen.add(key);
      return true;
    });
  }
  if (procedures.length === 0) return null;
  const last = Math.max(0, procedures[0].parameters.length - 1);
  return {
    signatures: procedures.map((procedure) => ({
      label: signatureLabel(procedure),
      documentation: `Defined in ${procedure.documentName}`,
      parameters: procedure.parameters,
    })),
    activeParameter: Math.min(call.argumentIndex, last),
  };
}

export type NavigationAnswer =
  | { kind: 'usage'; results: Reference[] }
  | { kind: 'definition'; results: SymbolPlace[] };

// Project sources ordered for F12: those an include of the current source names come first.
export function orderProjectSources(current: Source, project: readonly Source[], values: IncludeValues): Source[] {
  const includes = includeNames(current).flatMap((name) => [name, fillPlaceholders(name, values)]).map(normalisePath);
  const includeFiles = includes.map((name) => fileNameOfPath(name));
  const currentIdentity = sourceIdentity(current);
  const rest = project.filter((source) => sourceIdentity(source) !== currentIdentity);
  const rank = (source: Source) => {
    const relative = normalisePath(source.relativePath ?? '');
    if (relative && includes.some((name) => relative === name || relative.endsWith(`/${name}`))) return 0;
    const file = fileNameOfPath(normalisePath(source.path ?? source.relativePath ?? source.name));
    if (includeFiles.includes(file)) return 1;
    return 2;
  };
  return rest
    .map((source, index) => ({ source, index, rank: rank(source) }))
    .sort((a, b) => a.rank - b.rank || a.index - b.index)
    .map((entry) => entry.source);
}

// F12 or Ctrl+click: on a declaration line, the usages of that procedure; elsewhere the
// definitions of the word.
export function navigate(request: RequestSources, lineNumber: number, word: string | null): NavigationAnswer {
  const declared = procedureDeclaredOn(request.current, lineNumber);
  if (declared) {
    const { graph } = requestGraph(request);
    const identity = sourceIdentity({ id: declared.documentId, modelPath: declared.modelPath, path: declared.documentPath });
    return { kind: 'usage', results: referencesOf(declared.name, graph.usageSources(identity), declared) };
  }
  if (!word) return { kind: 'definition', results: [] };
  return { kind: 'definition', results: definitionsOf(request, word, orderProjectSources(request.current, request.project, request.values)) };
}

// The Go-to-procedure picker's entries: by name, ties by line.
export function pickerProcedures(source: Source): ProcedureSymbol[] {
  return [...proceduresOf(source)].sort(
    (a, b) => a.name.toLowerCase().localeCompare(b.name.toLowerCase()) || a.lineNumber - b.lineNumber,
  );
}
