import { describe, expect, it } from 'vitest';
import { glimbyTokenGrammar } from './glimby-grammar';
import { compileGrammar, tokenizeLines, type Tokenizer } from './token-grammar';
import { vasmTokenGrammar } from './vasm-grammar';

const glimby = compileGrammar(glimbyTokenGrammar);
const vasm = compileGrammar(vasmTokenGrammar);

// One line per row: the tokens with a class (the lexer merges neighbours of one class), as "text=class" (blanks and unclassed text left out).
function dump(tokenizer: Tokenizer, text: string): string[] {
  return tokenizeLines(tokenizer, text).map((line) =>
    line
      .filter((token) => token.type !== '' && token.text.trim() !== '')
      .map((token) => `${token.text.trim()}=${token.type}`)
      .join(' '),
  );
}

const FIXTURE = [
  "@OPTION TARGET c64 ' comment",
  '@INCLUDE "lib/{target}.cbi"',
  '@EXPORT PROC Draw(x AS U8, y)',
  'FUNCTION Twice AS U16',
  'CONST LIMIT = $FF + %1010 + 3.5',
  'CALL Draw(1, 2) : GOSUB Setup',
  'IF a <> b THEN PRINT "x\\ty" ELSE ENDIF',
  'sprite.x = Hex$(LEN(s$)) REM the rest',
  'PRINT "never closed',
  "x = 1 /* star /' quote */ still '/ end */ y = 2",
  "/' quote",
  '/* star */ inside',
  "'/ after",
  'next_value: ENDPROC',
];

describe('glimbyBASIC token grammar', () => {
  it('classes every construct of the fixture', () => {
    expect(dump(glimby, FIXTURE.join('\n'))).toEqual([
      '@OPTION=keyword.directive.cbs TARGET=variable.option.cbs c64=identifier.cbs \' comment=comment.cbs',
      '@INCLUDE=keyword.directive.cbs "lib/{target}.cbi"=string.cbs',
      '@EXPORT=annotation.cbs PROC=keyword.declaration.cbs Draw=entity.name.function.cbs (=delimiter.parenthesis.cbs x AS U8, y=variable.parameter.cbs )=delimiter.parenthesis.cbs',
      'FUNCTION=keyword.declaration.cbs Twice=entity.name.function.cbs AS=keyword.cbs U16=identifier.cbs',
      'CONST=keyword.cbs LIMIT=variable.constant.cbs ==operator.cbs $FF=number.hex.cbs +=operator.cbs %1010=number.binary.cbs +=operator.cbs 3.5=number.cbs',
      'CALL=keyword.control.cbs Draw=entity.name.function.cbs (=delimiter.parenthesis.cbs 1=number.cbs ,=delimiter.cbs 2=number.cbs )=delimiter.parenthesis.cbs :=operator.cbs GOSUB=keyword.control.cbs Setup=entity.name.function.cbs',
      'IF=keyword.control.cbs a=identifier.cbs <>=operator.cbs b=identifier.cbs THEN=keyword.control.cbs PRINT=predefined.cbs "x=string.cbs \\t=string.escape.cbs y"=string.cbs ELSE=keyword.control.cbs ENDIF=keyword.end.cbs',
      'sprite=namespace.cbs .=delimiter.cbs x=member.cbs ==operator.cbs Hex$=identifier.cbs (=delimiter.parenthesis.cbs LEN=predefined.cbs (=delimiter.parenthesis.cbs s$=identifier.cbs ))=delimiter.parenthesis.cbs REM the rest=comment.cbs',
      'PRINT=predefined.cbs "never closed=string.invalid.cbs',
      "x=identifier.cbs ==operator.cbs 1=number.cbs /* star /' quote */ still '/ end */=comment.cbs y=identifier.cbs ==operator.cbs 2=number.cbs",
      "/' quote=comment.cbs",
      '/* star */ inside=comment.cbs',
      "'/=comment.cbs after=identifier.cbs",
      'next_value=identifier.cbs :=operator.cbs ENDPROC=keyword.end.cbs',
    ]);
  });

  it('keeps a star block open past a quote-block end inside it', () => {
    const lines = tokenizeLines(glimby, "/* a '/ b\nstill */ PRINT");
    expect(lines[1].find((token) => token.text.includes('PRINT'))?.type).toBe('predefined.cbs');
    expect(lines[1][0].type).toBe('comment.cbs');
    expect(lines[0].every((token) => token.type === 'comment.cbs')).toBe(true);
  });
});

describe('VASM token grammar', () => {
  it('classes labels, mnemonics, directives, registers, numbers, strings and comments', () => {
    const text = [
      '* full-line comment',
      'start:  lda #$20 ; set',
      '        .byte 1, %101, 0x1F, 0b11',
      'loop    move.l d0,(a1)+',
      "        dc.b \"hi\\n\", 'x'",
      'rts',
      '        .unknown \\1',
    ].join('\n');
    expect(dump(vasm, text)).toEqual([
      '* full-line comment=comment.asm',
      'start=entity.name.label.asm :=delimiter.asm lda=keyword.mnemonic.asm #=operator.asm $20=number.hex.asm ; set=comment.asm',
      '.byte=keyword.directive.asm 1=number.asm ,=delimiter.asm %101=number.binary.asm ,=delimiter.asm 0x1F=number.hex.asm ,=delimiter.asm 0b11=number.binary.asm',
      'loop=entity.name.label.asm move.l=identifier.asm d0=variable.register.asm ,(=delimiter.asm a1=variable.register.asm )=delimiter.asm +=operator.asm',
      'dc.b=identifier.asm "hi=string.asm \\n=string.escape.asm "=string.asm ,=delimiter.asm \'x\'=string.asm',
      'rts=keyword.mnemonic.asm',
      '.unknown=identifier.asm \\1=variable.parameter.asm',
    ]);
  });
});
