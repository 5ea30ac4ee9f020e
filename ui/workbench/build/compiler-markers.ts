// The compiler's diagnostics as markers in the code editor. Loaded with the editor's chunk.
import { getDocumentState } from '../documents/document-store';
import { modelFor } from '../documents/editor-models';
import { monaco } from '../documents/monaco-setup';
import type { Diagnostic } from './compiler-output';
import { diagnosticsByDocument } from './problems-model';

export const COMPILER_MARKER_OWNER = 'glimbybasic-compiler';

export function clearCompilerMarkers(): void {
  for (const model of monaco.editor.getModels()) monaco.editor.setModelMarkers(model, COMPILER_MARKER_OWNER, []);
}

// Each file's diagnostics go on the model of the document open on it; the checked file's
// also go on the active model when it shows that file unsaved. Files not open get none.
export function showCompilerMarkers(diagnostics: readonly Diagnostic[], source: string | null): void {
  clearCompilerMarkers();
  if (diagnostics.length === 0) return;
  const { documents, activeId } = getDocumentState();
  for (const [id, group] of diagnosticsByDocument(diagnostics, source ?? '')) {
    const document = documents.find((entry) => entry.id.toLowerCase() === id.toLowerCase());
    const isSource = source !== null && id.toLowerCase() === `file:${source.replace(/\\/g, '/')}`.toLowerCase();
    const model = document ? modelFor(document.id) : isSource && activeId ? modelFor(activeId) : null;
    if (!model) continue;
    monaco.editor.setModelMarkers(
      model,
      COMPILER_MARKER_OWNER,
      group.map((diagnostic) => ({
        startLineNumber: diagnostic.lineNumber,
        endLineNumber: diagnostic.lineNumber,
        startColumn: diagnostic.startColumn,
        endColumn: diagnostic.endColumn,
        message: diagnostic.message,
        severity: diagnostic.severity === 'error' ? monaco.MarkerSeverity.Error : monaco.MarkerSeverity.Warning,
      })),
    );
  }
}
