import { describe, expect, it } from 'vitest';
import { includeHeaderLine } from './include-header';
import { overwriteVerdict, type OverwriteRequest } from './overwrite-verdict';

const charsetC64 = `${includeHeaderLine('charset', 'font', 'c64')}CONST X = 1\n`;
const shapesPortable = `${includeHeaderLine('shapes', 'art', 'portable')}CONST Y = 1\n`;
const noTarget = "' @glimby-asset kind=tilemap name=level\n";

const check = (request: Partial<OverwriteRequest> & Pick<OverwriteRequest, 'existingText'>) =>
  overwriteVerdict({ path: 'src/out.cbi', kind: 'charset', ...request });

describe('overwrite verdict', () => {
  it.each<[string, Partial<OverwriteRequest> & Pick<OverwriteRequest, 'existingText'>, string, boolean, string]>([
    ['no file', { existingText: null }, 'new', true, ''],
    ['same kind and machine', { existingText: charsetC64, expectedTarget: 'c64' }, 'safe', true, 'Replace the generated charset include src/out.cbi?'],
    ['same kind, no expected target', { existingText: charsetC64 }, 'safe', true, 'Replace the generated charset include src/out.cbi?'],
    ['same kind, file without target', { existingText: noTarget, kind: 'tilemap', expectedTarget: 'atari7800' }, 'safe', true, 'Replace the generated tile map include src/out.cbi?'],
    [
      'hand-written source',
      { existingText: 'PRINT "HELLO"\n', kind: 'tilemap' },
      'unmarked',
      false,
      'src/out.cbi is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.',
    ],
    [
      'another kind',
      { existingText: charsetC64, kind: 'tilemap' },
      'mismatch',
      false,
      "src/out.cbi is a generated tile map include's file, but it holds other generated output. Choose a different name.",
    ],
    [
      'another machine, named',
      { existingText: charsetC64, expectedTarget: 'atari8', messageTarget: 'atari8' },
      'target-mismatch',
      false,
      'src/out.cbi is a generated charset include for a different machine, and this export is for atari8. Choose a different name.',
    ],
    [
      'another machine, unnamed',
      { existingText: shapesPortable, kind: 'shapes', expectedTarget: 'c64' },
      'target-mismatch',
      false,
      'src/out.cbi is a generated portable shapes include for a different machine. Choose a different name.',
    ],
    [
      'header on line 13 counts as hand-written',
      { existingText: '\n'.repeat(12) + charsetC64 },
      'unmarked',
      false,
      'src/out.cbi is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.',
    ],
  ])('%s', (_case, request, verdict, allowed, message) => {
    expect(check(request)).toEqual({ verdict, allowed, message });
  });
});
