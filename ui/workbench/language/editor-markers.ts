// Markers of the code editor, per document and per owner (the live DIM check, the
// compiler): kept as lines and columns, and drawn in the document's editor state as
// squiggles over the whole marked word, with the message on hover.
import { forEachDiagnostic, setDiagnostics, type Diagnostic } from '@codemirror/lint';
import type { Text } from '@codemirror/state';
import { stateFor, updateDocumentEditor } from '../documents/editor-models';
import type { EditorDiagnostic } from './dim-check';

const byDocument = new Map<string, Map<string, readonly EditorDiagnostic[]>>();
const listeners = new Set<() => void>();

export function subscribeMarkers(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const WORD = /[A-Za-z0-9_$]/;

// A marker's place in the text; one that covers at most one character grows to the word there.
export function markerRange(doc: Text, marker: Pick<EditorDiagnostic, 'lineNumber' | 'startColumn' | 'endColumn'>): { from: number; to: number } {
  const line = doc.line(Math.min(Math.max(1, marker.lineNumber), doc.lines));
  let from = Math.min(line.to, line.from + Math.max(1, marker.startColumn) - 1);
  let to = Math.min(line.to, Math.max(from, line.from + marker.endColumn - 1));
  if (to - from <= 1) {
    const text = line.text;
    let start = from - line.from;
    let end = start;
    while (end < text.length && WORD.test(text[end])) end++;
    while (start > 0 && WORD.test(text[start - 1]) && end > start) start--;
    if (end > start) {
      from = line.from + start;
      to = line.from + end;
    } else {
      to = Math.min(line.to, from + 1);
    }
  }
  return { from, to };
}

// The class that tells each owner's marks apart in a state.
const ownerClass = (owner: string) => `marker-${owner}`;

// Draws a document's markers into its state. With an owner, only that owner's are redrawn
// from their lines and columns; the others stay as the state holds them, moved along by the
// edits since they were set.
export function drawMarkers(id: string, owner?: string): void {
  const state = stateFor(id);
  if (!state) return;
  const diagnostics: Diagnostic[] = [];
  if (owner !== undefined) {
    forEachDiagnostic(state, (diagnostic, from, to) => {
      if (diagnostic.markClass !== ownerClass(owner)) diagnostics.push({ ...diagnostic, from, to });
    });
  }
  for (const [each, markers] of byDocument.get(id) ?? []) {
    if (owner !== undefined && each !== owner) continue;
    for (const marker of markers) {
      diagnostics.push({ ...markerRange(state.doc, marker), severity: marker.severity, message: marker.message, markClass: ownerClass(each) });
    }
  }
  updateDocumentEditor(id, setDiagnostics(state, diagnostics));
}

export function setMarkers(id: string, owner: string, markers: readonly EditorDiagnostic[]): void {
  let owners = byDocument.get(id);
  const before = owners?.get(owner) ?? [];
  if (before.length === 0 && markers.length === 0) return;
  if (!owners) byDocument.set(id, (owners = new Map()));
  owners.set(owner, markers);
  drawMarkers(id, owner);
  listeners.forEach((listener) => listener());
}

export function clearOwner(owner: string): void {
  for (const [id, owners] of byDocument) {
    if ((owners.get(owner)?.length ?? 0) === 0) continue;
    owners.set(owner, []);
    drawMarkers(id, owner);
  }
  listeners.forEach((listener) => listener());
}

// Errors and warnings on a document, every owner's.
export function markerCounts(id: string | null): { errors: number; warnings: number } {
  let errors = 0;
  let warnings = 0;
  for (const markers of (id === null ? undefined : byDocument.get(id))?.values() ?? []) {
    for (const marker of markers) {
      if (marker.severity === 'error') errors++;
      else warnings++;
    }
  }
  return { errors, warnings };
}

// A document that closed leaves no markers behind.
export function forgetMarkers(alive: ReadonlySet<string>): void {
  for (const id of [...byDocument.keys()]) if (!alive.has(id)) byDocument.delete(id);
}
