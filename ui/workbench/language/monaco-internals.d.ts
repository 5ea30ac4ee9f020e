// The editor's own Monarch compiler and lexer, which ship without type declarations.
declare module 'monaco-editor/esm/vs/editor/standalone/common/monarch/monarchCompile.js' {
  export function compile(languageId: string, json: unknown): unknown;
}
declare module 'monaco-editor/esm/vs/editor/standalone/common/monarch/monarchLexer.js' {
  export const MonarchTokenizer: unknown;
}
