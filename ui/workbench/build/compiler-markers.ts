// The compiler's diagnostics as markers in the code editor. Loaded with the editor's chunk.
import { getDocumentState } from '../documents/document-store';
import { clearOwner, setMarkers } from '../language/editor-markers';
import type { Diagnostic } from './compiler-output';
import { diagnosticsByDocument } from './problems-model';

export const COMPILER_MARKER_OWNER = 'glimbybasic-compiler';

export function clearCompilerMarkers(): void {
  clearOwner(COMPILER_MARKER_OWNER);
}

// Each file's diagnostics go on the document open on it; the checked file's also go on
// the active document when it shows that file unsaved. Files not open get none.
export function showCompilerMarkers(diagnostics: readonly Diagnostic[], source: string | null): void {
  clearCompilerMarkers();
  if (diagnostics.length === 0) return;
  const { documents, activeId } = getDocumentState();
  for (const [id, group] of diagnosticsByDocument(diagnostics, source ?? '')) {
    const document = documents.find((entry) => entry.id.toLowerCase() === id.toLowerCase());
    const isSource = source !== null && id.toLowerCase() === `file:${source.replace(/\\/g, '/')}`.toLowerCase();
    const target = document ? document.id : isSource ? activeId : null;
    if (!target) continue;
    setMarkers(
      target,
      COMPILER_MARKER_OWNER,
      group.map((diagnostic) => ({
        lineNumber: diagnostic.lineNumber,
        startColumn: diagnostic.startColumn,
        endColumn: diagnostic.endColumn,
        message: diagnostic.message,
        severity: diagnostic.severity === 'error' ? 'error' : 'warning',
      })),
    );
  }
}
