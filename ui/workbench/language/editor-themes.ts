// The two code-editor themes, glimby-dark and glimby-light: token colours of glimbyBASIC and
// VASM and the editor's own colours, with the caret in the saved highlight colour, written
// as the style sheet the editor's classes take. Pure.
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

// The classes of the other languages (JSON, YAML, XML, Markdown, INI) and a class without
// a rule of its own take the colour of its first part, as the editors' usual dark and light
// themes give them.
const BASE_TOKENS: TokenRow[] = [
  ['comment', '#6A9955', '#008000', ''],
  ['string', '#CE9178', '#A31515', ''],
  ['keyword', '#569CD6', '#0000FF', ''],
  ['number', '#B5CEA8', '#098658', ''],
  ['type', '#4EC9B0', '#267F99', ''],
  ['tag', '#569CD6', '#800000', ''],
  ['attribute', '#9CDCFE', '#E50000', ''],
  ['delimiter', '#DCDCDC', '#000000', ''],
  ['metatag', '#569CD6', '#800000', ''],
  ['key', '#9CDCFE', '#0451A5', ''],
  ['variable', '#9CDCFE', '#001080', ''],
  ['strong', '', '', 'bold'],
  ['emphasis', '', '', 'italic'],
];

// The CSS class of a token class: "keyword.control.cbs" is "tok-keyword-control-cbs".
export function tokenClassName(type: string): string {
  return `tok-${type.replace(/[^A-Za-z0-9_-]/g, '-')}`;
}

function declarations(colour: string, style: Style): string {
  return [colour ? `color:${colour}` : '', style === 'italic' ? 'font-style:italic' : '', style === 'bold' ? 'font-weight:bold' : '']
    .filter(Boolean)
    .join(';');
}

// The row that colours a token class: its own, else its first part's base colour.
function rowFor(type: string): TokenRow | undefined {
  const suffix = type.slice(type.lastIndexOf('.') + 1);
  const own = suffix === 'cbs' ? GLIMBY_TOKENS : suffix === 'asm' ? ASM_TOKENS : [];
  const name = type.slice(0, type.lastIndexOf('.'));
  return own.find(([token]) => token === name) ?? BASE_TOKENS.find(([token]) => token === type.split('.')[0]);
}

// The style sheet of a theme, scoped to the element that carries the theme's name as a
// class; tokenTypes: every token class the languages give.
export function editorThemeCss(theme: Theme, highlight: string, tokenTypes: readonly string[]): string {
  const scope = `.${editorThemeName(theme)}`;
  const colour = (key: string) => EDITOR_COLOURS[key][theme === 'light' ? 1 : 0];
  const lines = [
    `${scope} .cm-editor{background:${colour('editor.background')};color:${colour('editor.foreground')}}`,
    `${scope} .cm-gutters{background:${colour('editor.background')};color:${colour('editorLineNumber.foreground')};border:none}`,
    `${scope} .cm-activeLine{background:${colour('editor.lineHighlightBackground')}}`,
    `${scope} .cm-activeLineGutter{background:${colour('editor.lineHighlightBackground')};color:${colour('editorLineNumber.activeForeground')}}`,
    `${scope} .cm-selectionBackground{background:${colour('editor.inactiveSelectionBackground')} !important}`,
    `${scope} .cm-focused .cm-selectionBackground,${scope} .cm-content ::selection{background:${colour('editor.selectionBackground')} !important}`,
    `${scope} .cm-cursor,${scope} .cm-dropCursor{border-left-color:${caretColour(theme, highlight)}}`,
    `${scope} .cm-indent-guide{box-shadow:inset 1px 0 ${colour('editorIndentGuide.background1')}}`,
  ];
  for (const type of tokenTypes) {
    const row = rowFor(type);
    if (!row) continue;
    const text = declarations(theme === 'light' ? row[2] : row[1], row[3]);
    if (text) lines.push(`${scope} .${tokenClassName(type)}{${text}}`);
  }
  return lines.join('\n');
}
