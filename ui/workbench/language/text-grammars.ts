// Small highlighting grammars for the YAML, XML, Markdown and INI files a project may hold.
import type { EditingConfiguration, TokenGrammar } from './token-grammar';

export const yamlLanguageConfiguration: EditingConfiguration = {
  comments: { lineComment: '#' },
  brackets: [
    ['{', '}'],
    ['[', ']'],
  ],
  autoClosingPairs: [
    { open: '{', close: '}' },
    { open: '[', close: ']' },
    { open: '"', close: '"' },
    { open: "'", close: "'" },
  ],
};

export const yamlTokenGrammar: TokenGrammar = {
  defaultToken: '',
  tokenPostfix: '.yaml',
  tokenizer: {
    root: [
      [/#.*$/, 'comment'],
      [/^(---|\.\.\.)\s*$/, 'delimiter'],
      [/^(\s*-\s+)?[^\s#:'"[\]{},][^#:]*?(?=\s*:(\s|$))/, 'type'],
      [/"(?:[^"\\]|\\.)*"/, 'string'],
      [/'(?:[^']|'')*'/, 'string'],
      [/[&*][^\s,[\]{}]+/, 'tag'],
      [/!!?[^\s]*/, 'tag'],
      [/-?\d+(\.\d+)?([eE][-+]?\d+)?(?=\s*(#|$|,|\]|\}))/, 'number'],
      [/\b(true|false|null|yes|no|on|off)\b(?=\s*(#|$|,|\]|\}))/, 'keyword'],
      // A plain word, so digits inside it ("c64") are not read as a number.
      [/[A-Za-z_][\w.-]*/, ''],
      [/[{}[\]]/, '@brackets'],
      [/[,:|>-]/, 'delimiter'],
    ],
  },
};

export const xmlLanguageConfiguration: EditingConfiguration = {
  comments: { blockComment: ['<!--', '-->'] },
  brackets: [['<', '>']],
  autoClosingPairs: [
    { open: '<', close: '>' },
    { open: '"', close: '"' },
    { open: "'", close: "'" },
  ],
};

export const xmlTokenGrammar: TokenGrammar = {
  defaultToken: '',
  tokenPostfix: '.xml',
  tokenizer: {
    root: [
      [/<!--/, 'comment', '@comment'],
      [/<!\[CDATA\[/, 'delimiter.cdata', '@cdata'],
      [/<[?!]?\/?[\w:.-]+/, 'tag', '@tag'],
      [/&[\w#]+;/, 'string.escape'],
      [/[^<&]+/, ''],
    ],
    tag: [
      [/[\w:.-]+(?=\s*=)/, 'attribute.name'],
      [/=/, 'delimiter'],
      [/"[^"]*"/, 'attribute.value'],
      [/'[^']*'/, 'attribute.value'],
      [/\s+/, ''],
      [/[?/]?>/, 'tag', '@pop'],
    ],
    comment: [
      [/-->/, 'comment', '@pop'],
      [/[^-]+/, 'comment'],
      [/./, 'comment'],
    ],
    cdata: [
      [/\]\]>/, 'delimiter.cdata', '@pop'],
      [/[^\]]+/, ''],
      [/./, ''],
    ],
  },
};

export const markdownLanguageConfiguration: EditingConfiguration = {
  comments: { blockComment: ['<!--', '-->'] },
  brackets: [
    ['[', ']'],
    ['(', ')'],
  ],
  autoClosingPairs: [
    { open: '[', close: ']' },
    { open: '(', close: ')' },
  ],
};

export const markdownTokenGrammar: TokenGrammar = {
  defaultToken: '',
  tokenPostfix: '.md',
  tokenizer: {
    root: [
      [/^\s*#{1,6}\s.*$/, 'keyword'],
      [/^\s*```.*$/, 'string', '@fence'],
      [/^\s*([-*+]|\d+\.)\s/, 'keyword'],
      [/^\s*>.*$/, 'comment'],
      [/<!--/, 'comment', '@comment'],
      [/`[^`]*`/, 'variable.source'],
      [/\*\*[^*]+\*\*|__[^_]+__/, 'strong'],
      [/\*[^*\s][^*]*\*|_[^_\s][^_]*_/, 'emphasis'],
      [/!?\[[^\]]*\]\([^)]*\)/, 'string.link'],
      [/[^`*_![<]+/, ''],
    ],
    fence: [
      [/^\s*```\s*$/, 'string', '@pop'],
      [/.*$/, 'variable.source'],
    ],
    comment: [
      [/-->/, 'comment', '@pop'],
      [/[^-]+/, 'comment'],
      [/./, 'comment'],
    ],
  },
};

export const iniLanguageConfiguration: EditingConfiguration = {
  comments: { lineComment: '#' },
  brackets: [['[', ']']],
  autoClosingPairs: [
    { open: '[', close: ']' },
    { open: '"', close: '"' },
    { open: "'", close: "'" },
  ],
};

export const iniTokenGrammar: TokenGrammar = {
  defaultToken: '',
  tokenPostfix: '.ini',
  tokenizer: {
    root: [
      [/^\s*[#;].*$/, 'comment'],
      [/^\s*\[[^\]]*\]/, 'metatag'],
      [/^(\s*)([\w.-]+)(\s*)(=)/, ['', 'key', '', 'delimiter']],
      [/"(?:[^"\\]|\\.)*"/, 'string'],
      [/'[^']*'/, 'string'],
      [/-?\d+(\.\d+)?(?![\w.])/, 'number'],
      [/\b(true|false)\b/, 'keyword'],
    ],
  },
};
