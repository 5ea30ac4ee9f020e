// The word lists of glimbyBASIC, written in upper case and matched case-insensitively.

export const KEYWORDS = [
  'AND', 'AS', 'ASM', 'CALL', 'CASE', 'CONST', 'CONTINUE', 'DATA', 'DIM', 'DO', 'ELIF', 'ELSE', 'END',
  'EXIT', 'FALSE', 'FOR', 'FUNCTION', 'GET', 'GOSUB', 'GOTO', 'IF', 'INCLUDE', 'LET', 'LOOP', 'MOD',
  'NEXT', 'NOT', 'ON', 'OR', 'PROC', 'READ', 'REM', 'REPEAT', 'RESTORE', 'RETURN', 'RUN', 'SELECT',
  'STEP', 'SWAP', 'THEN', 'TO', 'TRUE', 'UNTIL', 'WHILE', 'XOR',
] as const;

export const CONTROL_KEYWORDS = [
  'CASE', 'CONTINUE', 'DO', 'ELIF', 'ELSE', 'EXIT', 'FOR', 'GOSUB', 'GOTO', 'IF', 'LOOP', 'NEXT',
  'REPEAT', 'RETURN', 'SELECT', 'STEP', 'THEN', 'TO', 'UNTIL', 'WHILE',
] as const;

export const END_KEYWORDS = ['END', 'ENDASM', 'ENDFUNCTION', 'ENDIF', 'ENDPROC', 'ENDSELECT', 'ENDWHILE'] as const;

export const OPTION_NAMES = ['OUTPUT_TYPE', 'SYSTEM', 'TARGET'] as const;

export const BUILTINS = [
  'ADDR', 'ASC', 'ATN', 'BAND', 'BIN', 'BNOT', 'BOR', 'BXOR', 'CHR', 'CLS', 'COS', 'DEC', 'DEG', 'DELAY',
  'DIG', 'DPEEK', 'DPOKE', 'ERR', 'HEX', 'INC', 'INKEY', 'INPUT', 'INSTR', 'INT', 'LEFT', 'LEN', 'LOG',
  'LOWER', 'LTRIM', 'MAX', 'MEMCOMPARE', 'MEMFILL', 'MEMMOVE', 'MID', 'MIN', 'NIBBLE', 'OCT', 'PEEK',
  'POKE', 'POSITION', 'POW', 'PRINT', 'RAD', 'RAND', 'RAND_SEED', 'REPLICATE', 'RIGHT', 'RND', 'RTRIM',
  'BEEP', 'SGN', 'SHL', 'SHR', 'SIN', 'SOUND', 'SPACE', 'SPRITE', 'STR', 'TILE', 'TRIM', 'UPPER', 'VAL',
] as const;

export const DIRECTIVES = ['@BANK', '@ENDBANK', '@INCLUDE', '@OPTION', '@REQUIRES', '@REWRITE', '@REWRITE_EXPR'] as const;

// The values completion offers after an option name.
export const OUTPUT_TYPES = ['prg', 'crt', 'd64', 'cart-easy-flash'] as const;
export const TARGET_VALUES = [
  'c64', 'c128', 'plus4', 'vic20', 'atari800', 'atari5200', 'atari2600', 'apple2', 'coco', 'nes',
  'amiga', 'atarist', 'dos16', 'win64',
] as const;
