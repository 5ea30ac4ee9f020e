// The code editor: one view that shows the active document's state, follows the theme and
// code size, carries out pending reveals, and hosts the find bar. Each edit goes to the
// document store as the document's content.
import { useEffect, useRef } from 'react';
import { redo, selectAll, undo } from '@codemirror/commands';
import { EditorSelection } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { usePreferences } from '../settings/preferences';
import { lineHeightFor } from '../shell/code-zoom';
import { noteEditorReady } from '../shell/editor-ready';
import { getDocumentState, subscribeDocuments, updateDocumentState } from './document-store';
import { setDocumentContent } from './document-actions';
import { detachView, fromStore, noteEditorText, showInView, shownDocumentId, syncModels } from './editor-models';
import { setActiveEditor } from './editor-commands';
import { emptyEditorState } from './editor-setup';
import { applyEditorTheme } from '../language/editor-languages';
import { refreshDimMarkers } from '../language/editor-language-features';
import { drawMarkers, forgetMarkers } from '../language/editor-markers';
import { FindBar } from '../language/FindBar';
import { EditorContextMenu } from '../language/EditorContextMenu';
import '../language/language.css';
import './code-editor.css';

export function EditorHost({ hidden }: { hidden: boolean }) {
  const container = useRef<HTMLDivElement>(null);
  const preferences = usePreferences();
  const { theme, editorFontSize } = preferences;

  useEffect(() => {
    const empty = emptyEditorState();
    const view = new EditorView({
      state: empty,
      parent: container.current!,
      dispatchTransactions(transactions, view) {
        view.update(transactions);
        const id = shownDocumentId();
        if (id === null || !transactions.some((each) => each.docChanged && !each.annotation(fromStore))) return;
        const text = view.state.doc.toString();
        noteEditorText(id, text);
        setDocumentContent(id, text);
        refreshDimMarkers(id);
      },
    });
    setActiveEditor(view, { undo, redo, selectAll });

    const apply = () => {
      const state = getDocumentState();
      // A new or reloaded document's markers come in the next task, so a big file's first
      // lines are drawn before its whole text is checked.
      const touched = syncModels(state.documents);
      if (touched.length > 0) {
        setTimeout(() => {
          for (const id of touched) {
            drawMarkers(id);
            refreshDimMarkers(id);
          }
        }, 0);
      }
      forgetMarkers(new Set(state.documents.map((document) => document.id)));
      const activeId = state.activeId;
      showInView(view, activeId, empty);
      const reveal = state.pendingReveal;
      if (reveal && activeId !== null && reveal.id === activeId && shownDocumentId() === activeId) {
        updateDocumentState(() => ({ pendingReveal: null }));
        const doc = view.state.doc;
        const line = doc.line(Math.min(Math.max(1, reveal.line), doc.lines));
        const start = reveal.startColumn === undefined ? line.from : Math.min(line.to, line.from + reveal.startColumn - 1);
        const end = reveal.startColumn === undefined ? start : Math.min(line.to, line.from + Math.max(reveal.endColumn ?? 0, reveal.startColumn + 1) - 1);
        view.dispatch({ selection: EditorSelection.single(start, end), effects: EditorView.scrollIntoView(start, { y: 'center' }) });
        view.focus();
      }
    };
    apply();
    const stop = subscribeDocuments(apply);
    // A mark for the start-up benchmarks: where the editor can first take a key.
    performance.mark?.('glimby-editor-mounted');
    requestAnimationFrame(() => noteEditorReady());
    return () => {
      stop();
      setActiveEditor(null);
      detachView(view);
      view.destroy();
    };
  }, []);

  // The theme's style sheet is rewritten when the theme or highlight colour changes.
  const themeName = applyEditorTheme(theme);
  useEffect(() => {
    applyEditorTheme(theme);
  }, [theme, preferences]);

  return (
    <div className="documents-code" hidden={hidden}>
      <FindBar />
      <EditorContextMenu />
      <div
        ref={container}
        className={`documents-editor ${themeName}`}
        data-testid="code-editor"
        data-zoom-surface="code"
        style={{ '--code-font-size': `${editorFontSize}px`, '--code-line-height': `${lineHeightFor(editorFontSize)}px` } as React.CSSProperties}
      />
    </div>
  );
}
