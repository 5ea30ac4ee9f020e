import { describe, expect, it } from 'vitest';
import { DEFAULT_COMPILER_BUILD_OPTIONS } from '../settings/preference-model';
import {
  buildErrorText,
  changedOptionCount,
  chooseEmulatorPath,
  demoteTarget,
  emptyMainNotice,
  outputTypeFor,
  previewBuildCommand,
  promoteTarget,
  targetFamily,
  targetMismatchNotice,
} from './build-model';
import { maskBlockComments } from './source-mask';

describe('a source that names another machine', () => {
  it.each([
    ['the same family', '@OPTION TARGET C64\n', 'c64.demo', false],
    ['another machine', "' game\n  @option target nes\n@OPTION TARGET c64\n", 'c64', true],
    ['SYSTEM as the word', '@OPTION SYSTEM msx\n', 'c64', true],
    ['no such line', '@OPTION OUTPUT_TYPE crt\nPROC MAIN\n', 'c64', false],
    ['a word that only starts alike', '@OPTION TARGETS nes\n', 'c64', false],
  ])('%s', (_case, text, target, warned) => {
    const notice = targetMismatchNotice(text, 'main.cbs', target, 'Commodore 64');
    expect(notice !== null).toBe(warned);
  });

  it('names the line and the target being built', () => {
    expect(targetMismatchNotice('@option target nes\n', 'main.cbs', 'c64', 'Commodore 64')).toBe(
      'main.cbs says @OPTION TARGET NES, but this build is for Commodore 64, the project\'s build target. Choose the same machine in the Target menu, or change that line, so the two agree.',
    );
  });
});

describe('preview targets that build here', () => {
  it.each([
    ['a preview family builds for the first time', [], 'msx', true, ['msx']],
    ['a second success changes nothing', ['msx'], 'msx', true, null],
    ['a supported family is never recorded', [], 'c64', false, null],
  ])('promotion: %s', (_case, verified, family, preview, expected) => {
    expect(promoteTarget(verified, family, preview)).toEqual(expected);
  });

  it('demotes on the unimplemented-target failure and only then', () => {
    expect(buildErrorText('error: TILE_BACKEND" has no default value', 'msx')).toMatchObject({ demote: true });
    expect(buildErrorText("TILE_BACKEND has no default", 'msx').text).toMatch(/^glimbyBASIC does not implement the msx target yet/);
    expect(buildErrorText('  main.cbs:1:1: error: x \n', 'msx')).toEqual({ text: 'main.cbs:1:1: error: x', demote: false });
    expect(demoteTarget(['msx', 'sms'], 'msx')).toEqual(['sms']);
    expect(demoteTarget(['sms'], 'msx')).toBeNull();
  });

  it('takes the family from a suffixed id', () => {
    expect(targetFamily(' C64.Demo ')).toBe('c64');
  });
});

describe('output type', () => {
  it.each([
    ["  @option output_type D64 ' disk", 'c64', 'd64'],
    ['PRINT 1\n@OPTION OUTPUT_TYPE cart-16k\n@OPTION OUTPUT_TYPE prg', 'c64', 'cart-16k'],
    ['PRINT 1', 'coco', 'cart'],
    ['PRINT 1', 'c64', undefined],
    ['@OPTION OUTPUT_TYPE', 'c64', undefined],
  ])('%j for %s', (text, family, expected) => {
    expect(outputTypeFor(text, family)).toBe(expected);
  });
});

describe('empty MAIN notice', () => {
  it.each([
    ['PROC MAIN\nENDPROC', 'PROC'],
    ["function main ( ) ' entry\n\n  REM nothing yet\n  ' a comment\n  ENDPROC  ", 'FUNCTION'],
  ])('notices %j', (text, kind) => {
    expect(emptyMainNotice(text, 'main.cbs')).toBe(
      `main.cbs has an empty ${kind} MAIN, so the built program stops at once and the emulator shows only the machine's idle screen. ` +
        'Put the code you want to run inside it, or press ▶ beside another source file in the project tree to build that one.',
    );
  });

  it.each([
    ['a MAIN with code', 'PROC MAIN\n  PRINT "HI"\nENDPROC'],
    ['no MAIN', 'PROC GAME\nENDPROC'],
    ['MAIN with parameters', 'PROC MAIN(X)\nENDPROC'],
    ['a MAIN that never ends', 'PROC MAIN\n'],
  ])('stays quiet for %s', (_case, text) => {
    expect(emptyMainNotice(text, 'main.cbs')).toBeNull();
  });
});

describe('options and the emulator', () => {
  it('counts and spells the options that differ from the defaults', () => {
    const options = { ...DEFAULT_COMPILER_BUILD_OPTIONS, optimize: 'size' as const, arrayBase: '1' as const, debug: true, sizeReport: true };
    expect(changedOptionCount(DEFAULT_COMPILER_BUILD_OPTIONS)).toBe(0);
    expect(changedOptionCount(options)).toBe(4);
    expect(previewBuildCommand('/p/src/main.cbs', '', 'cart', options)).toBe(
      'glimbybasic build /p/src/main.cbs --set target=c64 --set output-type=cart --set optimize=size --set array-base=1 --debug --size-report',
    );
  });

  it('runs the chosen emulator, else the only one found', () => {
    const one = [{ path: '/usr/bin/x64sc' }];
    expect(chooseEmulatorPath('  /opt/x64  ', one)).toBe('/opt/x64');
    expect(chooseEmulatorPath(undefined, one)).toBe('/usr/bin/x64sc');
    expect(chooseEmulatorPath('', [...one, { path: '/usr/bin/x64' }])).toBeUndefined();
    expect(chooseEmulatorPath(undefined, undefined)).toBeUndefined();
  });
});

describe('block comments in the empty MAIN notice', () => {
  it.each([
    ['PROC MAIN\n/* PRINT "HI"\n*/\nENDPROC', true],
    ["PROC MAIN\n/' outer /* inner */ still '/\nENDPROC", true],
    ['PROC MAIN\n  PRINT "/* not a comment"\nENDPROC', false],
    ["PROC MAIN\n  X = 1 ' /* only a line comment\nENDPROC", false],
  ])('%j', (text, empty) => {
    const masked = maskBlockComments(text);
    expect(masked.length).toBe(text.length);
    expect(emptyMainNotice(masked, 'main.cbs') !== null).toBe(empty);
  });
});
