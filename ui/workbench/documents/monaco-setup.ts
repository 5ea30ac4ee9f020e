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

// The editor surface takes the workbench's colours from the stylesheet's custom properties,
// so the theme and the highlight colour reach it; the language adds its token rules later.
const FALLBACK = {
  dark: { surface: '#1f1f1b', hover: '#262621', faint: '#75726a', text: '#e8e5dc', caret: '#f0b44d' },
  light: { surface: '#fbfaf6', hover: '#f2f0ea', faint: '#938e82', text: '#24221d', caret: '#b57a14' },
};

function cssColour(style: CSSStyleDeclaration | null, name: string, fallback: string): string {
  const value = style?.getPropertyValue(name).trim() ?? '';
  return /^#[0-9a-f]{6}$/i.test(value) ? value : fallback;
}

export function applyEditorTheme(theme: 'dark' | 'light'): void {
  const style = typeof document === 'undefined' ? null : getComputedStyle(document.documentElement);
  const fallback = FALLBACK[theme];
  const name = editorThemeFor(theme);
  monaco.editor.defineTheme(name, {
    base: theme === 'light' ? 'vs' : 'vs-dark',
    inherit: true,
    rules: [],
    colors: {
      'editor.background': cssColour(style, '--surface-editor', fallback.surface),
      'editor.lineHighlightBackground': cssColour(style, theme === 'light' ? '--surface-panel' : '--surface-raised', fallback.hover),
      'editor.lineHighlightBorder': '#00000000',
      'editorLineNumber.foreground': cssColour(style, '--text-faint', fallback.faint),
      'editorLineNumber.activeForeground': cssColour(style, '--text', fallback.text),
      'editorCursor.foreground': cssColour(style, '--hl-caret', fallback.caret),
    },
  });
  monaco.editor.setTheme(name);
}

export function editorThemeFor(theme: 'dark' | 'light'): string {
  return theme === 'light' ? 'glimbystudio-light' : 'glimbystudio-dark';
}

// A language that is not registered yet (glimbyBASIC, VASM) shows as plain text.
export function availableLanguage(language: string): string {
  return monaco.languages.getLanguages().some((entry) => entry.id === language) ? language : 'plaintext';
}

export { monaco };
