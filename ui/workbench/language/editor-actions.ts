// The Edit toolbar's actions on the active code editor: each focuses the editor first and
// issues its edits as one transaction kept apart in the history, so one undo reverts one
// action.
import { isolateHistory, redo, undo } from '@codemirror/commands';
import type { EditorView } from '@codemirror/view';
import { activeCodeEditor } from '../documents/editor-commands';
import { documentOf } from '../documents/editor-document';
import { formatCasing, type CasingMode } from './casing-formatter';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { lineActionEdits, type LineAction, type TextEdit } from './line-edits';
import { VASM_LANGUAGE_ID } from './vasm-grammar';

export type EditAction = 'undo' | 'redo' | LineAction;

// 1-based line and column of an offset.
function lineColumn(view: EditorView, pos: number): { line: number; column: number } {
  const line = view.state.doc.lineAt(pos);
  return { line: line.number, column: pos - line.from + 1 };
}

function offsetOf(view: EditorView, line: number, column: number): number {
  const doc = view.state.doc;
  const at = doc.line(Math.min(Math.max(1, line), doc.lines));
  return Math.min(at.to, at.from + column - 1);
}

export function runEditAction(action: EditAction): void {
  const view = activeCodeEditor();
  if (!view || !documentOf(view.state)) return;
  view.focus();
  if (action === 'undo' || action === 'redo') {
    (action === 'undo' ? undo : redo)(view);
    return;
  }
  const selections = view.state.selection.ranges.map((range) => {
    const start = lineColumn(view, range.from);
    const end = lineColumn(view, range.to);
    return { startLine: start.line, startColumn: start.column, endLine: end.line, endColumn: end.column };
  });
  const document = documentOf(view.state);
  const assembly = document?.language === VASM_LANGUAGE_ID || /\.asm$/i.test(document?.name ?? '');
  const lines = view.state.doc.toString().split('\n');
  applyEdits(view, 'input.edit', lineActionEdits(action, lines, selections, { assembly, eol: '\n' }));
}

function applyEdits(view: EditorView, userEvent: string, edits: readonly TextEdit[]): void {
  if (edits.length === 0) return;
  view.dispatch({
    changes: edits.map((edit) => ({
      from: offsetOf(view, edit.startLine, edit.startColumn),
      to: offsetOf(view, edit.endLine, edit.endColumn),
      insert: edit.text,
    })),
    annotations: isolateHistory.of('full'),
    userEvent,
    scrollIntoView: true,
  });
}

// Only glimbyBASIC documents are formatted; the whole text is replaced in one edit.
export function formatActive(mode: CasingMode): void {
  const view = activeCodeEditor();
  if (!view) return;
  view.focus();
  if (documentOf(view.state)?.language !== GLIMBY_LANGUAGE_ID) return;
  const text = view.state.doc.toString();
  const formatted = formatCasing(text, mode);
  if (formatted === text) return;
  // The selection stays where it was: the text keeps its length.
  view.dispatch({
    changes: { from: 0, to: view.state.doc.length, insert: formatted },
    selection: view.state.selection,
    annotations: isolateHistory.of('full'),
    userEvent: 'input.format',
  });
  view.focus();
}
