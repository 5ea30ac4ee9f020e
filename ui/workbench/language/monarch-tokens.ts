// Runs a Monarch grammar outside an editor, line by line as the editor does, for the grammar
// tests and the tokenising benchmark. Only the lexer is loaded, not the editor.
import { compile } from 'monaco-editor/esm/vs/editor/standalone/common/monarch/monarchCompile.js';
import { MonarchTokenizer } from 'monaco-editor/esm/vs/editor/standalone/common/monarch/monarchLexer.js';
import type * as Monaco from 'monaco-editor/esm/vs/editor/editor.api.js';

export interface LineToken {
  text: string;
  type: string;
}

interface LexerToken {
  offset: number;
  type: string;
}
interface Tokenizer {
  getInitialState(): unknown;
  tokenize(line: string, hasEOL: boolean, state: unknown): { tokens: LexerToken[]; endState: unknown };
}

// The lexer asks its services only for embedded languages and a line-length setting.
const languageService = {
  languageIdCodec: { encodeLanguageId: () => 1 },
  getLanguageIdByLanguageName: () => null,
  getLanguageIdByMimeType: () => null,
  isRegisteredLanguageId: () => false,
};
const configurationService = {
  getValue: () => 20_000,
  onDidChangeConfiguration: () => ({ dispose() {} }),
};

export function monarchTokenizer(languageId: string, grammar: Monaco.languages.IMonarchLanguage): Tokenizer {
  const lexer = compile(languageId, grammar as never);
  return new (MonarchTokenizer as unknown as new (...args: unknown[]) => Tokenizer)(languageService, {}, languageId, lexer, configurationService);
}

export function tokenizeLines(tokenizer: Tokenizer, text: string): LineToken[][] {
  let state = tokenizer.getInitialState();
  return text.split('\n').map((line) => {
    const result = tokenizer.tokenize(line, true, state);
    state = result.endState;
    return result.tokens.map((token, index) => ({
      text: line.slice(token.offset, result.tokens[index + 1]?.offset ?? line.length),
      type: token.type,
    }));
  });
}
