// What the language adds to a code editor once it is mounted: the casing keys, F12 and
// Ctrl/Meta+click navigation, and the live DIM check's markers.
import type * as Monaco from 'monaco-editor/esm/vs/editor/editor.api.js';
import { dimCheck } from './dim-check';
import { setFindOpener } from '../documents/editor-commands';
import { formatActive } from './editor-actions';
import { openFindBar } from './find-bar';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { monacoApi } from './language-registration';
import { navigateFrom } from './navigation';

export const MARKER_OWNER = 'glimbybasic';

export function refreshDimMarkers(model: Monaco.editor.ITextModel | null): void {
  if (!model || model.isDisposed()) return;
  const monaco = monacoApi();
  const diagnostics = model.getLanguageId() === GLIMBY_LANGUAGE_ID ? dimCheck(model.getValue()) : [];
  monaco.editor.setModelMarkers(
    model,
    MARKER_OWNER,
    diagnostics.map((diagnostic) => ({
      severity: diagnostic.severity === 'error' ? monaco.MarkerSeverity.Error : monaco.MarkerSeverity.Warning,
      message: diagnostic.message,
      startLineNumber: diagnostic.lineNumber,
      startColumn: diagnostic.startColumn,
      endLineNumber: diagnostic.lineNumber,
      endColumn: diagnostic.endColumn,
    })),
  );
}

export function startEditorLanguageFeatures(editor: Monaco.editor.IStandaloneCodeEditor): () => void {
  const monaco = monacoApi();
  const { KeyCode, KeyMod } = monaco;
  editor.addCommand(KeyMod.CtrlCmd | KeyMod.Shift | KeyCode.KeyU, () => formatActive('uppercase'));
  editor.addCommand(KeyMod.CtrlCmd | KeyMod.Shift | KeyCode.KeyP, () => formatActive('initial'));

  const fail = (error: unknown) => console.error('Navigation failed', error);
  const subscriptions = [
    editor.onKeyDown((event) => {
      if (event.keyCode !== KeyCode.F12 || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
      const model = editor.getModel();
      const position = editor.getPosition();
      if (!model || !position) return;
      event.preventDefault();
      event.stopPropagation();
      navigateFrom(model, position, null).catch(fail);
    }),
    editor.onMouseDown((event) => {
      if (!(event.event.ctrlKey || event.event.metaKey) || event.target.type !== monaco.editor.MouseTargetType.CONTENT_TEXT) return;
      const model = editor.getModel();
      const position = event.target.position;
      if (!model || !position) return;
      event.event.preventDefault();
      event.event.stopPropagation();
      navigateFrom(model, position, { left: event.event.posx + 6, top: event.event.posy + 6 }).catch(fail);
    }),
    editor.onDidChangeModelContent(() => refreshDimMarkers(editor.getModel())),
    editor.onDidChangeModel(() => refreshDimMarkers(editor.getModel())),
  ];
  refreshDimMarkers(editor.getModel());
  setFindOpener(openFindBar);
  return () => {
    setFindOpener(null);
    subscriptions.forEach((subscription) => subscription.dispose());
  };
}
