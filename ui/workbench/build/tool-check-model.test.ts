import { describe, expect, it } from 'vitest';
import { defaultToolSettings } from '../settings/preference-model';
import { emulatorsByFamily, fillSettingsFromStatuses, targetCardEmulatorLine, toolCheckSummary, type ToolStatus } from './tool-check-model';

const status = (id: string, path: string | null, state = 'ready', message = 'ok'): ToolStatus => ({
  id,
  label: id.toUpperCase(),
  path,
  version: null,
  status: state,
  message,
});

describe('tool check answers', () => {
  it('fills the compiler and NASM when they differ and the assembler folder only when unset', () => {
    const settings = { ...defaultToolSettings(), nasmPath: '/old/nasm', assemblerPath: '' };
    const filled = fillSettingsFromStatuses(settings, [
      status('compiler', '/opt/glimby/glimbybasic'),
      status('assembler', '/opt/vasm/vasm6502_oldstyle'),
      status('nasm', '/usr/bin/nasm'),
      status('emulator', null),
    ]);
    expect(filled).toMatchObject({
      compilerPath: '/opt/glimby/glimbybasic',
      assemblerPath: '/opt/vasm',
      nasmPath: '/usr/bin/nasm',
    });
    const kept = fillSettingsFromStatuses({ ...settings, assemblerPath: '/mine' }, [status('assembler', '/opt/vasm/vasmz80_oldstyle')]);
    expect(kept).toBeNull();
  });

  it('never takes a path from a tool reported missing', () => {
    const settings = { ...defaultToolSettings(), compilerPath: '/opt/glimby/glimbybasic', nasmPath: '/usr/bin/nasm' };
    expect(fillSettingsFromStatuses(settings, [status('compiler', '', 'missing'), status('nasm', '/usr/local/bin/nasm', 'missing')])).toBeNull();
  });

  it('changes nothing when the answer has no paths or the same ones', () => {
    const settings = { ...defaultToolSettings(), compilerPath: '/c' };
    expect(fillSettingsFromStatuses(settings, [status('compiler', '/c'), status('nasm', null, 'missing')])).toBeNull();
  });

  it('passes when all are ready and lists the others one per line', () => {
    expect(toolCheckSummary([status('compiler', '/c'), status('nasm', '/n')])).toEqual({ kind: 'success', text: 'Toolchain check passed.' });
    expect(
      toolCheckSummary([status('compiler', '/c'), status('nasm', null, 'missing', 'Not found.'), status('emulator', null, 'warning', 'None.')]),
    ).toEqual({ kind: 'info', text: 'NASM: Not found.\nEMULATOR: None.' });
  });

  it('maps the scan answer by family', () => {
    const entry = { id: 'x64sc', label: 'VICE x64sc', path: '/usr/bin/x64sc' };
    expect(emulatorsByFamily({ scans: [{ family: 'c64', emulators: [entry] }], cancelled: false })).toEqual({ c64: [entry] });
  });
});

describe('the target card\'s emulator line', () => {
  const vice = { id: '/usr/bin/x64sc', label: 'VICE x64sc', path: '/usr/bin/x64sc' };
  const mame = { id: '/usr/games/mame', label: 'MAME', path: '/usr/games/mame' };
  it.each([
    ['what was found', [vice, mame], undefined, false, true, 'Runs in VICE x64sc, MAME'],
    ['the chosen one first', [vice, mame], '/usr/games/mame', false, true, 'Runs in MAME, VICE x64sc'],
    ['nothing found', [], undefined, false, true, 'No emulator found'],
    ['nothing found but a program chosen by path', [], '/opt/vice/bin/x64sc', false, true, 'Runs in x64sc'],
    ['a search under way', [], undefined, true, false, 'Searching for emulators…'],
    ['no search yet, or the browser preview', [], undefined, false, false, 'VICE x64sc adapter'],
  ])('%s', (_case, found, selection, searching, searched, expected) => {
    expect(targetCardEmulatorLine('VICE x64sc adapter', found, selection, searching, searched)).toBe(expected);
  });
});
