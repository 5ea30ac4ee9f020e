// The status bar's editor items: the caret's line and column (and the selection's size),
// and the count of errors and warnings in Problems.
import { useSyncExternalStore } from 'react';
import { useProblems } from '../build/problems-store';
import { activeDocument, getDocumentState, subscribeDocuments } from './document-store';
import { useCaret } from './caret-store';

export function EditorStatus() {
  const caret = useCaret();
  const shown = useSyncExternalStore(subscribeDocuments, () => activeDocument(getDocumentState()) !== null);
  const problems = useProblems();
  const errors = problems.filter((problem) => problem.severity === 'error').length;
  const warnings = problems.length - errors;
  return (
    <>
      {shown && caret && (
        <span className="status-item" data-testid="caret-place" title="Line and column of the caret (Ctrl+G goes to a line)">
          Ln {caret.line}, Col {caret.column}
          {caret.selected > 0 && ` (${caret.selected} selected)`}
        </span>
      )}
      <span className="status-item" data-testid="problem-count" title={`${errors} ${errors === 1 ? 'error' : 'errors'}, ${warnings} ${warnings === 1 ? 'warning' : 'warnings'} in Problems`}>
        ⊗ {errors} ⚠ {warnings}
      </span>
    </>
  );
}
