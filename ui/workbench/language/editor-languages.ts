// The code editor's languages: glimbyBASIC, VASM, JSON, YAML, XML, Markdown and INI, each
// a highlighter running its token grammar with its editing configuration (comment marks,
// the pairs typing closes, glimbyBASIC's indentation and folding), and the two themes'
// style sheet.
import { foldService, indentService, LanguageSupport, StreamLanguage, syntaxHighlighting, type StringStream } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { Tag, type Highlighter } from '@lezer/highlight';
import { getPreferences } from '../settings/preferences';
import type { Theme } from '../settings/preference-model';
import { blockEnd, indentFor, REINDENT_ON_INPUT } from './block-structure';
import { editorThemeCss, editorThemeName, tokenClassName } from './editor-themes';
import { GLIMBY_LANGUAGE_ID, glimbyLanguageConfiguration, glimbyTokenGrammar } from './glimby-grammar';
import { jsonLanguageConfiguration, jsonTokenGrammar } from './json-grammar';
import {
  iniLanguageConfiguration,
  iniTokenGrammar,
  markdownLanguageConfiguration,
  markdownTokenGrammar,
  xmlLanguageConfiguration,
  xmlTokenGrammar,
  yamlLanguageConfiguration,
  yamlTokenGrammar,
} from './text-grammars';
import { compileGrammar, type EditingConfiguration, type TokenGrammar, type TokenState, type Tokenizer } from './token-grammar';
import { VASM_LANGUAGE_ID, vasmLanguageConfiguration, vasmTokenGrammar } from './vasm-grammar';

const GRAMMARS: Record<string, [TokenGrammar, EditingConfiguration]> = {
  [GLIMBY_LANGUAGE_ID]: [glimbyTokenGrammar, glimbyLanguageConfiguration],
  [VASM_LANGUAGE_ID]: [vasmTokenGrammar, vasmLanguageConfiguration],
  json: [jsonTokenGrammar, jsonLanguageConfiguration],
  yaml: [yamlTokenGrammar, yamlLanguageConfiguration],
  xml: [xmlTokenGrammar, xmlLanguageConfiguration],
  markdown: [markdownTokenGrammar, markdownLanguageConfiguration],
  ini: [iniTokenGrammar, iniLanguageConfiguration],
};

// ---- Highlighting: one tag per token class, drawn with the class the themes colour.

const tagClasses = new Map<Tag, string>();
const tagsByType = new Map<string, Tag>();

// The parser's name of a token class: its own tag names may not hold dots.
const tokenName = (type: string) => type.replace(/\./g, '_');

function tagFor(type: string): Tag {
  let tag = tagsByType.get(type);
  if (!tag) {
    tag = Tag.define();
    tagsByType.set(type, tag);
    tagClasses.set(tag, tokenClassName(type));
  }
  return tag;
}

const highlighter: Highlighter = {
  style(tags) {
    const classes = tags.map((tag) => tagClasses.get(tag)).filter(Boolean);
    return classes.length === 0 ? null : classes.join(' ');
  },
};

export const tokenHighlighting: Extension = syntaxHighlighting(highlighter);

interface LineState {
  stack: TokenState;
  // The rest of the line's tokens: [length, parser name or ''].
  pending: Array<[number, string]>;
}

function streamLanguage(id: string, tokenizer: Tokenizer, configuration: EditingConfiguration): StreamLanguage<LineState> {
  const tokenTable: Record<string, Tag> = {};
  for (const type of tokenizer.tokenTypes) tokenTable[tokenName(type)] = tagFor(type);
  const closing = (configuration.autoClosingPairs ?? []).map((pair) => pair.open);
  const comments = configuration.comments ?? {};
  return StreamLanguage.define<LineState>({
    name: id,
    startState: () => ({ stack: tokenizer.initialState, pending: [] }),
    copyState: (state) => ({ stack: state.stack, pending: state.pending.slice() }),
    token(stream: StringStream, state: LineState) {
      if (stream.sol() && state.pending.length === 0) {
        const { tokens, endState } = tokenizer.tokenizeLine(stream.string, state.stack);
        state.stack = endState;
        state.pending = tokens.map((token) => [token.text.length, token.type === '' ? '' : tokenName(token.type)]);
      }
      const next = state.pending.shift();
      if (!next) {
        stream.skipToEnd();
        return null;
      }
      stream.pos = Math.min(stream.string.length, stream.pos + next[0]);
      return next[1] || null;
    },
    tokenTable,
    languageData: {
      commentTokens: {
        ...(comments.lineComment ? { line: comments.lineComment } : {}),
        ...(comments.blockComment ? { block: { open: comments.blockComment[0], close: comments.blockComment[1] } } : {}),
      },
      closeBrackets: { brackets: closing },
      ...(id === GLIMBY_LANGUAGE_ID ? { indentOnInput: REINDENT_ON_INPUT } : {}),
      ...(id === VASM_LANGUAGE_ID ? { wordChars: '.$?' } : { wordChars: '$' }),
    },
  });
}

// glimbyBASIC's blocks: indentation from the line above, folding to the block's end word.
const glimbyIndentation = indentService.of((context, pos) => {
  const line = context.lineAt(pos, 1);
  let previous: string | null = null;
  for (let at = line.from - 1; at >= 0; ) {
    const above = context.lineAt(at, -1);
    if (above.text.trim() !== '') {
      previous = above.text;
      break;
    }
    at = above.from - 1;
  }
  return indentFor(previous, line.text, context.unit);
});

const glimbyFolding = foldService.of((state, lineStart) => {
  const doc = state.doc;
  const first = doc.lineAt(lineStart);
  const end = blockEnd((index) => (index < doc.lines ? doc.line(index + 1).text : null), first.number - 1, 5_000);
  // end is 0-based: the closing line is doc.line(end + 1); the fold stops before it.
  if (end === null) return null;
  const to = doc.line(end + 1).from - 1;
  return to > first.to ? { from: first.to, to } : null;
});

const supports = new Map<string, Extension>();

// The editor extension of a language id; a language without a grammar is plain text.
export function languageExtension(id: string): Extension {
  let found = supports.get(id);
  if (!found) {
    const entry = GRAMMARS[id];
    if (!entry) return [];
    const language = streamLanguage(id, compileGrammar(entry[0]), entry[1]);
    found = id === GLIMBY_LANGUAGE_ID ? new LanguageSupport(language, [glimbyIndentation, glimbyFolding]) : new LanguageSupport(language);
    supports.set(id, found);
  }
  return found;
}

// Every token class of every language, for the themes' style sheet.
function allTokenTypes(): string[] {
  return Object.values(GRAMMARS).flatMap(([grammar]) => compileGrammar(grammar).tokenTypes);
}

// ---- Themes: the style sheet is rewritten whenever the theme or highlight colour changes.

let themeSheet: HTMLStyleElement | null = null;
let appliedTheme = '';
let tokenTypes: string[] | null = null;

// Returns the theme's name, which the editor's element carries as its class.
export function applyEditorTheme(theme: Theme = getPreferences().theme): string {
  const highlight = getPreferences().tools.highlightColor;
  const name = editorThemeName(theme);
  const key = `${name}|${highlight}`;
  if (key !== appliedTheme && typeof document !== 'undefined') {
    themeSheet ??= document.head.appendChild(document.createElement('style'));
    themeSheet.dataset.editorTheme = name;
    themeSheet.textContent = editorThemeCss(theme, highlight, (tokenTypes ??= allTokenTypes()));
    appliedTheme = key;
  }
  return name;
}
