// The assembly the compiler emits (VASM syntax): editing configuration and token grammar.
import type { EditingConfiguration, TokenGrammar } from './token-grammar';

export const VASM_LANGUAGE_ID = 'vasm';

const BARE_DIRECTIVES = [
  'align', 'ascii', 'asciz', 'balign', 'byte', 'dc', 'dcb', 'dcbf', 'dcbw', 'dcbx', 'dcf', 'dcl', 'dcs',
  'dcw', 'ds', 'dseg', 'else', 'end', 'endif', 'endm', 'equ', 'even', 'if', 'ifdef', 'ifndef', 'include',
  'incbin', 'macro', 'org', 'print', 'section', 'set', 'text', 'word',
];

export const VASM_DIRECTIVES = [
  ...BARE_DIRECTIVES,
  ...BARE_DIRECTIVES.map((word) => `.${word}`),
  '.dc.b', '.dc.w', '.dc.l', '.dcb.b', '.dcb.w', '.dcb.l', '.ds.b', '.ds.w', '.ds.l',
];

const MNEMONICS_6502 = [
  'adc', 'and', 'asl', 'bcc', 'bcs', 'beq', 'bit', 'bmi', 'bne', 'bpl', 'bra', 'brk', 'bvc', 'bvs', 'clc',
  'cld', 'cli', 'clv', 'cmp', 'cpx', 'cpy', 'dec', 'dex', 'dey', 'eor', 'inc', 'inx', 'iny', 'jmp', 'jsr',
  'lda', 'ldx', 'ldy', 'lsr', 'nop', 'ora', 'pha', 'php', 'phx', 'phy', 'pla', 'plp', 'plx', 'ply', 'rol',
  'ror', 'rti', 'rts', 'sbc', 'sec', 'sed', 'sei', 'sta', 'stx', 'sty', 'stz', 'tax', 'tay', 'trb', 'tsb',
  'tsx', 'txa', 'txs', 'tya',
];

const MNEMONICS_68000 = [
  'abcd', 'add', 'adda', 'addq', 'addx', 'bra', 'bcc', 'bchg', 'bclr', 'bcs', 'beq', 'bge', 'bgt', 'bhi',
  'ble', 'bls', 'blt', 'bmi', 'bne', 'bpl', 'bset', 'bsr', 'btst', 'bvc', 'bvs', 'chk', 'clr', 'cmp', 'cmpa',
  'cmpi', 'cmpm', 'dbcc', 'dbf', 'dbra', 'dbt', 'divs', 'divu', 'exg', 'ext', 'jmp', 'jsr', 'lea', 'link',
  'lsl', 'lsr', 'move', 'movea', 'movem', 'movep', 'moveq', 'muls', 'mulu', 'nbcd', 'neg', 'negx', 'not',
  'or', 'pea', 'reset', 'rol', 'roxl', 'ror', 'roxr', 'rte', 'rtr', 'rts', 'sbcd', 'scc', 'scs', 'seq', 'sge',
  'sgt', 'shi', 'sle', 'sls', 'slt', 'smi', 'sne', 'spl', 'stop', 'sub', 'suba', 'subq', 'subx', 'swap',
  'tas', 'trap', 'tst', 'unlk',
];

export const VASM_MNEMONICS = [...new Set([...MNEMONICS_6502, ...MNEMONICS_68000])];

export const VASM_REGISTERS = [
  'a', 'x', 'y', 'sp', 'sr', 'ccr', 'usp', 'vbr', 's',
  ...Array.from({ length: 8 }, (_, n) => `d${n}`),
  ...Array.from({ length: 8 }, (_, n) => `a${n}`),
];

export const vasmLanguageConfiguration: EditingConfiguration = {
  comments: { lineComment: ';' },
  wordPattern: /[A-Za-z_.$?][A-Za-z0-9_.$?]*/,
  brackets: [
    ['(', ')'],
    ['[', ']'],
  ],
  autoClosingPairs: [
    { open: '(', close: ')' },
    { open: '[', close: ']' },
    { open: '"', close: '"' },
    { open: "'", close: "'" },
  ],
  surroundingPairs: [
    { open: '(', close: ')' },
    { open: '[', close: ']' },
    { open: '"', close: '"' },
    { open: "'", close: "'" },
  ],
};

const WORD = /[A-Za-z_.$?][\w.$?]*/.source;

export const vasmTokenGrammar: TokenGrammar = {
  ignoreCase: true,
  defaultToken: '',
  tokenPostfix: '.asm',
  directives: VASM_DIRECTIVES,
  mnemonics: VASM_MNEMONICS,
  registers: VASM_REGISTERS,
  tokenizer: {
    root: [
      [/^\s*\*.*$/, 'comment'],
      [/;.*$/, 'comment'],
      [new RegExp(`^(\\s*)(${WORD})(:)`), ['', 'entity.name.label', 'delimiter']],
      [/\.[A-Za-z_][\w.$?]*/, { cases: { '@directives': 'keyword.directive', '@default': 'identifier' } }],
      // A word in the first column is a mnemonic, a directive or else a label.
      [
        new RegExp(`^${WORD}(?=\\s|$)`),
        { cases: { '@mnemonics': 'keyword.mnemonic', '@directives': 'keyword.directive', '@default': 'entity.name.label' } },
      ],
      [/\$[0-9A-F]+/, 'number.hex'],
      [/%[01]+/, 'number.binary'],
      [/0x[0-9A-F]+/, 'number.hex'],
      [/0b[01]+/, 'number.binary'],
      [/\d+/, 'number'],
      [
        new RegExp(WORD),
        {
          cases: {
            '@mnemonics': 'keyword.mnemonic',
            '@directives': 'keyword.directive',
            '@registers': 'variable.register',
            '@default': 'identifier',
          },
        },
      ],
      [/\\[\d@]/, 'variable.parameter'],
      [/"([^"\\]|\\.)*$/, 'string.invalid'],
      [/'([^'\\]|\\.)*$/, 'string.invalid'],
      [/"/, 'string', '@doubleString'],
      [/'/, 'string', '@singleString'],
      [/[#<>:+\-*/%&|^~=!?]+/, 'operator'],
      [/[()[\],]/, 'delimiter'],
    ],
    doubleString: [
      [/[^\\"]+/, 'string'],
      [/\\./, 'string.escape'],
      [/"/, 'string', '@pop'],
    ],
    singleString: [
      [/[^\\']+/, 'string'],
      [/\\./, 'string.escape'],
      [/'/, 'string', '@pop'],
    ],
  },
};
