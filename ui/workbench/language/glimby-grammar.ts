// The glimbyBASIC language as the code editor sees it: the editing configuration and the
// token grammar. Data only; the editor registers it (language-registration.ts).
import type { EditingConfiguration, TokenGrammar } from './token-grammar';
import { BUILTINS, CONTROL_KEYWORDS, DIRECTIVES, END_KEYWORDS, KEYWORDS, OPTION_NAMES } from './keywords';

export const GLIMBY_LANGUAGE_ID = 'glimbybasic';
export const GLIMBY_EXTENSIONS = ['.cbs', '.cbi', '.bas'];

// Indentation rules: the words act only at the start of a line, in any case. ELIF is the
// language's else-if; ELSEIF is kept for sources written in the older spelling.
export const INDENT_AFTER = /^\s*((IF\b.*\bTHEN\s*$)|(PROC|FUNCTION|WHILE|FOR|DO)\b)/i;
export const OUTDENT_ON = /^\s*(ENDIF|ENDPROC|ENDFUNCTION|ENDWHILE|NEXT|LOOP|ELSE|ELSEIF|ELIF)\b/i;

export const glimbyLanguageConfiguration: EditingConfiguration = {
  comments: { lineComment: "'", blockComment: ['/*', '*/'] },
  wordPattern: /[A-Za-z_$][A-Za-z0-9_$]*/,
  brackets: [
    ['(', ')'],
    ['[', ']'],
  ],
  autoClosingPairs: [
    { open: '(', close: ')' },
    { open: '[', close: ']' },
    { open: '"', close: '"' },
  ],
  surroundingPairs: [
    { open: '(', close: ')' },
    { open: '"', close: '"' },
  ],
  indentationRules: { increaseIndentPattern: INDENT_AFTER, decreaseIndentPattern: OUTDENT_ON },
};

const NAME = /[A-Za-z_$][\w$]*/.source;

export const glimbyTokenGrammar: TokenGrammar = {
  ignoreCase: true,
  defaultToken: '',
  tokenPostfix: '.cbs',
  keywords: [...KEYWORDS],
  controlKeywords: [...CONTROL_KEYWORDS],
  endKeywords: [...END_KEYWORDS],
  builtins: [...BUILTINS],
  optionNames: [...OPTION_NAMES],
  directives: [...DIRECTIVES],
  brackets: [
    { open: '(', close: ')', token: 'delimiter.parenthesis' },
    { open: '[', close: ']', token: 'delimiter.square' },
  ],
  tokenizer: {
    root: [
      [/'.*$/, 'comment'],
      [/REM\b.*$/, 'comment'],
      [/\/\*/, 'comment', '@starBlock'],
      [/\/'/, 'comment', '@quoteBlock'],
      [
        new RegExp(`(PROC|FUNCTION)(\\s+)(${NAME})(\\s*)(\\()([^)]*)(\\))`),
        ['keyword.declaration', '', 'entity.name.function', '', 'delimiter.parenthesis', 'variable.parameter', 'delimiter.parenthesis'],
      ],
      [new RegExp(`(PROC|FUNCTION)(\\s+)(${NAME})`), ['keyword.declaration', '', 'entity.name.function']],
      [new RegExp(`(CALL|GOSUB)(\\s+)(${NAME})`), ['keyword.control', '', 'entity.name.function']],
      [new RegExp(`(CONST)(\\s+)(${NAME})`), ['keyword', '', 'variable.constant']],
      [/(@[A-Za-z_]+)(\s+)(TARGET|SYSTEM|OUTPUT_TYPE)(?![\w$])/, ['keyword.directive', '', 'variable.option']],
      [/@[A-Za-z_]+/, { cases: { '@directives': 'keyword.directive', '@default': 'annotation' } }],
      [/\$[0-9A-F]+(?![\w$])/, 'number.hex'],
      [/%[01]+(?![\w$])/, 'number.binary'],
      [/\d+(\.\d+)?(?![\w$])/, 'number'],
      [/"([^"\\]|\\.)*$/, 'string.invalid'],
      [/"/, 'string', '@string'],
      [new RegExp(`(${NAME})(\\.)(${NAME})`), ['namespace', 'delimiter', 'member']],
      [
        new RegExp(NAME),
        {
          cases: {
            '@controlKeywords': 'keyword.control',
            '@endKeywords': 'keyword.end',
            '@keywords': 'keyword',
            '@builtins': 'predefined',
            '@optionNames': 'variable.option',
            '@default': 'identifier',
          },
        },
      ],
      [/[=><!~?:&|+\-*/^%]+/, 'operator'],
      [/[()[\]]/, '@brackets'],
      [/[,:;.]/, 'delimiter'],
    ],
    string: [
      [/[^\\"]+/, 'string'],
      [/\\./, 'string.escape'],
      [/"/, 'string', '@pop'],
    ],
    // A block ends only at its own kind's end; the other kind's start nests inside it.
    starBlock: [
      [/\*\//, 'comment', '@pop'],
      [/\/\*/, 'comment', '@push'],
      [/\/'/, 'comment', '@quoteBlock'],
      [/[^*/']+/, 'comment'],
      [/./, 'comment'],
    ],
    quoteBlock: [
      [/'\//, 'comment', '@pop'],
      [/\/'/, 'comment', '@push'],
      [/\/\*/, 'comment', '@starBlock'],
      [/[^*/']+/, 'comment'],
      [/./, 'comment'],
    ],
  },
};
