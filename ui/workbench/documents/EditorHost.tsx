// The Monaco code editor: shows the active document's model, follows the theme and code
// size, carries out pending reveals, and hosts the language features (find bar, F12,
// casing keys, the live DIM check).
import { useEffect, useRef } from 'react';
import { usePreferences } from '../settings/preferences';
import { lineHeightFor } from '../shell/code-zoom';
import { getDocumentState, subscribeDocuments, updateDocumentState } from './document-store';
import { modelFor, placeholderModel, saveViewState, syncModels, viewStateFor } from './editor-models';
import { setActiveEditor } from './editor-commands';
import { monaco } from './monaco-setup';
import { applyEditorTheme } from '../language/language-registration';
import { startEditorLanguageFeatures } from '../language/editor-language-features';
import { FindBar } from '../language/FindBar';
import '../language/language.css';

export function EditorHost({ hidden }: { hidden: boolean }) {
  const container = useRef<HTMLDivElement>(null);
  const editorRef = useRef<monaco.editor.IStandaloneCodeEditor | null>(null);
  const preferences = usePreferences();
  const { theme, editorFontSize } = preferences;

  useEffect(() => {
    const editor = monaco.editor.create(container.current!, {
      model: placeholderModel(),
      theme: applyEditorTheme(theme),
      fontSize: editorFontSize,
      lineHeight: lineHeightFor(editorFontSize),
      fontFamily: "'IBM Plex Mono', 'SFMono-Regular', Consolas, monospace",
      automaticLayout: true,
      definitionLinkOpensInPeek: false,
      minimap: { enabled: false },
      mouseWheelZoom: false,
      padding: { top: 18, bottom: 18 },
      renderLineHighlight: 'all',
      scrollbar: {
        vertical: 'visible',
        horizontal: 'visible',
        useShadows: false,
        alwaysConsumeMouseWheel: true,
      },
      scrollBeyondLastLine: false,
      smoothScrolling: true,
      tabSize: 4,
      insertSpaces: true,
      fixedOverflowWidgets: true,
      ariaLabel: 'Code editor',
    });
    editorRef.current = editor;
    setActiveEditor(editor);
    const stopFeatures = startEditorLanguageFeatures(editor);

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
      stopFeatures();
      setActiveEditor(null);
      editor.dispose();
    };
    // The editor is created once; theme and size follow in the effects below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The theme is redefined under the same name when the theme or highlight colour changes.
  useEffect(() => {
    applyEditorTheme(theme);
  }, [theme, preferences]);

  useEffect(() => {
    editorRef.current?.updateOptions({ fontSize: editorFontSize, lineHeight: lineHeightFor(editorFontSize) });
  }, [editorFontSize]);

  return (
    <div className="documents-code" hidden={hidden}>
      <FindBar />
      <div ref={container} className="documents-editor" data-testid="code-editor" data-zoom-surface="code" />
    </div>
  );
}
