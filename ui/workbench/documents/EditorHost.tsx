// The Monaco code editor: shows the active document's model, follows the theme and code
// size, and carries out pending reveals.
import { useEffect, useRef } from 'react';
import { usePreferences } from '../settings/preferences';
import { lineHeightFor } from '../shell/code-zoom';
import { getDocumentState, subscribeDocuments, updateDocumentState } from './document-store';
import { modelFor, placeholderModel, saveViewState, syncModels, viewStateFor } from './editor-models';
import { setActiveEditor } from './editor-commands';
import { applyEditorTheme, editorThemeFor, monaco } from './monaco-setup';

export function EditorHost({ hidden }: { hidden: boolean }) {
  const container = useRef<HTMLDivElement>(null);
  const editorRef = useRef<monaco.editor.IStandaloneCodeEditor | null>(null);
  const preferences = usePreferences();
  const { theme, editorFontSize } = preferences;

  useEffect(() => {
    applyEditorTheme(theme);
    const editor = monaco.editor.create(container.current!, {
      model: placeholderModel(),
      theme: editorThemeFor(theme),
      fontSize: editorFontSize,
      lineHeight: lineHeightFor(editorFontSize),
      fontFamily: "'JetBrains Mono', 'DejaVu Sans Mono', 'Cascadia Code', Consolas, monospace",
      automaticLayout: true,
      minimap: { enabled: false },
      scrollBeyondLastLine: false,
      renderLineHighlight: 'line',
      tabSize: 2,
      insertSpaces: true,
      fixedOverflowWidgets: true,
      padding: { top: 8 },
      ariaLabel: 'Code editor',
    });
    editorRef.current = editor;
    setActiveEditor(editor);

    let shownId: string | null = null;
    const apply = () => {
      const state = getDocumentState();
      if (shownId !== null) saveViewState(shownId, editor.saveViewState());
      syncModels(state.documents);
      const activeId = state.activeId;
      const model = activeId === null ? null : modelFor(activeId);
      if (activeId !== shownId || editor.getModel() !== (model ?? placeholderModel())) {
        editor.setModel(model ?? placeholderModel());
        const view = activeId === null ? null : viewStateFor(activeId);
        if (view) editor.restoreViewState(view);
        shownId = model ? activeId : null;
      }
      const reveal = state.pendingReveal;
      if (reveal && model && reveal.id === activeId) {
        updateDocumentState(() => ({ pendingReveal: null }));
        const line = Math.min(Math.max(1, reveal.line), model.getLineCount());
        editor.revealLineInCenter(line);
        if (reveal.startColumn === undefined) {
          editor.setPosition({ lineNumber: line, column: 1 });
        } else {
          const end = Math.max(reveal.endColumn ?? 0, reveal.startColumn + 1);
          editor.setSelection(new monaco.Selection(line, reveal.startColumn, line, end));
        }
        editor.focus();
      }
    };
    apply();
    const stop = subscribeDocuments(apply);
    return () => {
      stop();
      setActiveEditor(null);
      editor.dispose();
    };
    // The editor is created once; theme and size follow in the effects below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The stylesheet's colours change with the theme and the highlight colour; read them once
  // the page has applied the new values.
  useEffect(() => {
    const frame = requestAnimationFrame(() => applyEditorTheme(theme));
    return () => cancelAnimationFrame(frame);
  }, [theme, preferences]);

  useEffect(() => {
    editorRef.current?.updateOptions({ fontSize: editorFontSize, lineHeight: lineHeightFor(editorFontSize) });
  }, [editorFontSize]);

  return <div ref={container} className="documents-editor" data-testid="code-editor" hidden={hidden} />;
}
