// The two code-editor themes, glimby-dark and glimby-light: token colours of glimbyBASIC and
// VASM and the editor's own colours, with the caret in the saved highlight colour. Pure.
import type * as Monaco from 'monaco-editor/esm/vs/editor/editor.api.js';
import { deriveAccent } from '../settings/accent';
import type { Theme } from '../settings/preference-model';

type Style = '' | 'italic' | 'bold';
// token class (without its language suffix), dark colour, light colour, style
type TokenRow = [string, string, string, Style];

const GLIMBY_TOKENS: TokenRow[] = [
  ['comment', '#718069', '#6A737D', 'italic'],
  ['keyword.directive', '#C586C0', '#A626A4', 'bold'],
  ['variable.option', '#4FC1FF', '#0550AE', 'bold'],
  ['keyword.declaration', '#FF6B6B', '#D73A49', 'bold'],
  ['keyword.control', '#C586C0', '#A626A4', ''],
  ['keyword.end', '#A7A7A7', '#6A737D', ''],
  ['keyword', '#569CD6', '#0550AE', ''],
  ['entity.name.function', '#D7A0F2', '#6F42C1', ''],
  ['variable.constant', '#9CDCFE', '#0550AE', ''],
  ['variable.parameter', '#FFD866', '#953800', ''],
  ['namespace', '#4EC9B0', '#22863A', 'bold'],
  ['member', '#DCDCAA', '#6F42C1', ''],
  ['predefined', '#4EC9B0', '#22863A', ''],
  ['number', '#B5CEA8', '#098658', ''],
  ['number.hex', '#B5CEA8', '#098658', ''],
  ['number.binary', '#B5CEA8', '#098658', ''],
  ['string', '#CE9178', '#A31515', ''],
  ['string.escape', '#D7BA7D', '#B31D28', ''],
  ['operator', '#D4D4D4', '#24292F', ''],
  ['delimiter', '#B8B8B8', '#586069', ''],
  // The bracket tokens are delimiters too.
  ['delimiter.parenthesis', '#B8B8B8', '#586069', ''],
  ['delimiter.square', '#B8B8B8', '#586069', ''],
];

const ASM_TOKENS: TokenRow[] = [
  ['comment', '#718069', '#6A737D', 'italic'],
  ['keyword.directive', '#C586C0', '#A626A4', 'bold'],
  ['keyword.mnemonic', '#569CD6', '#0550AE', 'bold'],
  ['entity.name.label', '#DCDCAA', '#6F42C1', 'bold'],
  ['variable.register', '#4EC9B0', '#22863A', 'bold'],
  ['variable.parameter', '#FFD866', '#953800', ''],
  ['number', '#B5CEA8', '#098658', ''],
  ['number.hex', '#B5CEA8', '#098658', ''],
  ['number.binary', '#B5CEA8', '#098658', ''],
  ['string', '#CE9178', '#A31515', ''],
  ['string.escape', '#D7BA7D', '#B31D28', ''],
  ['operator', '#D4D4D4', '#24292F', ''],
  ['delimiter', '#B8B8B8', '#586069', ''],
];

const EDITOR_COLOURS: Record<string, [string, string]> = {
  'editor.background': ['#1B1B1B', '#FFFFFF'],
  'editor.foreground': ['#D4D4D4', '#24292F'],
  'editor.lineHighlightBackground': ['#242424', '#F2F1EA'],
  'editor.selectionBackground': ['#264F78', '#CFE0F5'],
  'editor.inactiveSelectionBackground': ['#3A3D41', '#E4EAF1'],
  'editorLineNumber.foreground': ['#6F6F6F', '#98A0A6'],
  'editorLineNumber.activeForeground': ['#C6C6C6', '#4A5056'],
  'editorIndentGuide.background1': ['#333333', '#E4E2D8'],
  'editorIndentGuide.activeBackground1': ['#555555', '#B9B7A9'],
};

export function editorThemeName(theme: Theme): string {
  return theme === 'light' ? 'glimby-light' : 'glimby-dark';
}

// The caret: the highlight colour itself in the dark theme, its light-theme accent otherwise.
export function caretColour(theme: Theme, highlight: string): string {
  if (theme === 'dark') return highlight;
  return deriveAccent(highlight, 'light')['--amber'] ?? highlight;
}

function rules(rows: TokenRow[], suffix: string, theme: Theme): Monaco.editor.ITokenThemeRule[] {
  return rows.map(([token, dark, light, fontStyle]) => ({
    token: `${token}.${suffix}`,
    foreground: (theme === 'light' ? light : dark).slice(1),
    ...(fontStyle ? { fontStyle } : {}),
  }));
}

export function editorThemeData(theme: Theme, highlight: string): Monaco.editor.IStandaloneThemeData {
  const colors: Record<string, string> = {};
  for (const [key, [dark, light]] of Object.entries(EDITOR_COLOURS)) colors[key] = theme === 'light' ? light : dark;
  colors['editorCursor.foreground'] = caretColour(theme, highlight);
  return {
    base: theme === 'light' ? 'vs' : 'vs-dark',
    inherit: true,
    rules: [...rules(GLIMBY_TOKENS, 'cbs', theme), ...rules(ASM_TOKENS, 'asm', theme)],
    colors,
  };
}
