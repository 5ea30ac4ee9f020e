// The code editor's fixed configuration, the same for every document: line numbers and
// folding, the current line highlighted, bracket matching and closing, multiple cursors
// (Alt+click, Ctrl+Alt+Up/Down, Ctrl+D), find and replace, undo history, tab size 4 with four-space
// indentation, and the language features. A document's state adds its language.
import { closeBrackets, closeBracketsKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { bracketMatching, foldGutter, foldKeymap, indentOnInput, indentUnit } from '@codemirror/language';
import { openSearchPanel, search, selectNextOccurrence } from '@codemirror/search';
import { EditorState, type Extension } from '@codemirror/state';
import {
  crosshairCursor,
  drawSelection,
  dropCursor,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  keymap,
  lineNumbers,
  rectangularSelection,
  ViewPlugin,
  type ViewUpdate,
} from '@codemirror/view';
import { setCaret } from './caret-store';
import { languageFeatures } from '../language/editor-language-features';
import { languageExtension, tokenHighlighting } from '../language/editor-languages';
import { editorDocument, type EditorDocument } from './editor-document';

// Tells the status bar where the caret is, after each update.
const caretReport = ViewPlugin.fromClass(
  class {
    constructor(view: EditorView) {
      this.report(view);
    }
    update(update: ViewUpdate) {
      if (update.selectionSet || update.docChanged) this.report(update.view);
    }
    report(view: EditorView) {
      const range = view.state.selection.main;
      const line = view.state.doc.lineAt(range.head);
      queueMicrotask(() => setCaret({ line: line.number, column: range.head - line.from + 1, selected: range.to - range.from }));
    }
  },
);

const BASE: Extension = [
  lineNumbers(),
  highlightActiveLineGutter(),
  highlightSpecialChars(),
  foldGutter(),
  drawSelection(),
  dropCursor(),
  EditorState.allowMultipleSelections.of(true),
  EditorView.clickAddsSelectionRange.of((event) => event.altKey && !event.ctrlKey && !event.metaKey),
  indentOnInput(),
  tokenHighlighting,
  bracketMatching(),
  closeBrackets(),
  rectangularSelection({ eventFilter: (event) => event.altKey && event.shiftKey }),
  crosshairCursor(),
  highlightActiveLine(),
  history(),
  EditorState.tabSize.of(4),
  indentUnit.of('    '),
  EditorView.contentAttributes.of({ 'aria-label': 'Code editor' }),
  // Find and replace (Ctrl+H) in the editor's own panel above the text; Ctrl+F is the
  // workbench's find bar.
  search({ top: true, literal: true }),
  languageFeatures,
  caretReport,
  keymap.of([...closeBracketsKeymap, ...defaultKeymap, ...historyKeymap, ...foldKeymap, { key: 'Mod-d', run: selectNextOccurrence, preventDefault: true }, { key: 'Mod-h', run: openSearchPanel, preventDefault: true }, indentWithTab]),
];

export function createEditorState(document: EditorDocument, text: string): EditorState {
  return EditorState.create({ doc: text, extensions: [BASE, editorDocument.of(document), languageExtension(document.language)] });
}

// The state the editor shows while no document is open.
export function emptyEditorState(): EditorState {
  return EditorState.create({ doc: '', extensions: [BASE, EditorState.readOnly.of(true)] });
}
