// Monaco without its bundled languages, with its editor worker from a same-origin module
// file: the window's content-security rules refuse data: and blob: workers, and Monaco
// would then quietly run its worker code on the main thread.
import 'monaco-editor/esm/vs/editor/edcore.main.js';
import * as monaco from 'monaco-editor/esm/vs/editor/editor.api.js';
import EditorWorker from 'monaco-editor/esm/vs/editor/editor.worker.js?worker';

declare global {
  interface Window {
    MonacoEnvironment?: { getWorker(workerId: string, label: string): Worker };
  }
}

self.MonacoEnvironment = {
  getWorker: () => new EditorWorker(),
};

// Workbench colours for the editor surface; the language adds its token rules later.
monaco.editor.defineTheme('glimbystudio-dark', {
  base: 'vs-dark',
  inherit: true,
  rules: [],
  colors: {
    'editor.background': '#17191f',
    'editor.lineHighlightBackground': '#1f222a',
    'editorLineNumber.foreground': '#5b6172',
    'editorLineNumber.activeForeground': '#c3c8d4',
  },
});
monaco.editor.defineTheme('glimbystudio-light', {
  base: 'vs',
  inherit: true,
  rules: [],
  colors: {
    'editor.background': '#fbfbfc',
    'editor.lineHighlightBackground': '#f0f1f4',
    'editorLineNumber.foreground': '#9aa0ad',
    'editorLineNumber.activeForeground': '#3a3f4b',
  },
});

export function editorThemeFor(theme: 'dark' | 'light'): string {
  return theme === 'light' ? 'glimbystudio-light' : 'glimbystudio-dark';
}

// A language that is not registered yet (glimbyBASIC, VASM) shows as plain text.
export function availableLanguage(language: string): string {
  return monaco.languages.getLanguages().some((entry) => entry.id === language) ? language : 'plaintext';
}

export { monaco };
