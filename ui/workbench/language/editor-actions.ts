// The Edit toolbar's actions on the active code editor: each focuses the editor first and
// issues its edits as one group, so one undo reverts one action.
import { activeCodeEditor } from '../documents/editor-commands';
import { formatCasing, type CasingMode } from './casing-formatter';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { monacoApi } from './language-registration';
import { lineActionEdits, type LineAction, type TextEdit } from './line-edits';
import { VASM_LANGUAGE_ID } from './vasm-grammar';

export type EditAction = 'undo' | 'redo' | LineAction;

export function runEditAction(action: EditAction): void {
  const editor = activeCodeEditor();
  const model = editor?.getModel();
  if (!editor || !model) return;
  editor.focus();
  if (action === 'undo' || action === 'redo') {
    editor.trigger('glimby-edit', action, null);
    return;
  }
  const selections = (editor.getSelections() ?? []).map((selection) => ({
    startLine: selection.startLineNumber,
    startColumn: selection.startColumn,
    endLine: selection.endLineNumber,
    endColumn: selection.endColumn,
  }));
  const assembly = model.getLanguageId() === VASM_LANGUAGE_ID || /\.asm$/i.test(model.uri.path);
  const edits = lineActionEdits(action, model.getLinesContent(), selections, { assembly, eol: model.getEOL() });
  applyEdits(editor, 'glimby-edit', edits);
}

function applyEdits(editor: NonNullable<ReturnType<typeof activeCodeEditor>>, source: string, edits: readonly TextEdit[]): void {
  if (edits.length === 0) return;
  const { Range } = monacoApi();
  editor.pushUndoStop();
  editor.executeEdits(
    source,
    edits.map((edit) => ({ range: new Range(edit.startLine, edit.startColumn, edit.endLine, edit.endColumn), text: edit.text })),
  );
  editor.pushUndoStop();
}

// Only glimbyBASIC documents are formatted; the whole text is replaced in one edit.
export function formatActive(mode: CasingMode): void {
  const editor = activeCodeEditor();
  const model = editor?.getModel();
  if (!editor || !model) return;
  editor.focus();
  if (model.getLanguageId() !== GLIMBY_LANGUAGE_ID) return;
  const text = model.getValue();
  const formatted = formatCasing(text, mode);
  if (formatted === text) return;
  editor.pushUndoStop();
  editor.executeEdits('glimby-format', [{ range: model.getFullModelRange(), text: formatted }]);
  editor.pushUndoStop();
  editor.focus();
}
