import { describe, expect, it } from 'vitest';
import {
  addEmulatorFolder,
  defaultToolSettings,
  normaliseColor,
  readCompilerBuildOptions,
  readEditorFontSize,
  readRecentProjects,
  readSetup,
  readTheme,
  readToolSettings,
  readVerifiedTargets,
  writeToolSettings,
} from './preference-model';

describe('tool settings read back', () => {
  it.each([
    ['nothing stored', null],
    ['broken JSON', '{"projectsRoot":'],
    ['a JSON array', '[1,2]'],
    ['a JSON string', '"x"'],
  ])('gives the defaults for %s', (_label, stored) => {
    expect(readToolSettings(stored)).toEqual(defaultToolSettings());
  });

  it('clamps the interface size and normalises the colour', () => {
    expect(readToolSettings('{"uiScale":2,"highlightColor":"ABC"}')).toMatchObject({ uiScale: 1.6, highlightColor: '#aabbcc' });
    expect(readToolSettings('{"uiScale":0.2,"highlightColor":"blue"}')).toMatchObject({ uiScale: 0.85, highlightColor: '#f0b44d' });
    expect(readToolSettings('{"uiScale":"1.2"}').uiScale).toBe(1);
    expect(readToolSettings('{"uiScale":1.15}').uiScale).toBe(1.15);
  });

  it('moves the legacy emulator keys into their lists and drops them', () => {
    const read = readToolSettings(JSON.stringify({ emulatorPath: '/opt/vice', nesEmulatorPath: '/usr/bin/fceux' }));
    expect(read.emulatorPaths).toEqual(['/opt/vice']);
    expect(read.emulatorSelections).toEqual({ nes: '/usr/bin/fceux' });
    const written = JSON.parse(writeToolSettings(read));
    expect(written).not.toHaveProperty('emulatorPath');
    expect(written).not.toHaveProperty('nesEmulatorPath');
  });

  it('keeps a stored list and selection over the legacy keys, without blanks', () => {
    const read = readToolSettings(
      JSON.stringify({
        emulatorPath: '/legacy',
        emulatorPaths: ['/a', '  ', 3, '/b'],
        nesEmulatorPath: '/legacy-nes',
        emulatorSelections: { nes: '/mesen', c64: ' ', atari2600: 7 },
      }),
    );
    expect(read.emulatorPaths).toEqual(['/a', '/b']);
    expect(read.emulatorSelections).toEqual({ nes: '/mesen' });
  });

  it('takes wrong-typed values as their defaults and switches as true only when stored true', () => {
    const read = readToolSettings(JSON.stringify({ compilerPath: 42, nasmPath: '/usr/bin/nasm', keepAssembly: 'true', amigaEditors: true }));
    expect(read).toMatchObject({ compilerPath: '', nasmPath: '/usr/bin/nasm', keepAssembly: false, amigaEditors: true });
  });
});

describe('single stored values', () => {
  it.each([
    ['#F0B44D', '#f0b44d'],
    ['  abc ', '#aabbcc'],
    ['12ab3F', '#12ab3f'],
    ['#12ab3', '#f0b44d'],
    ['blue', '#f0b44d'],
    [null, '#f0b44d'],
  ])('colour %j reads as %j', (stored, expected) => {
    expect(normaliseColor(stored)).toBe(expected);
  });

  it.each([
    [null, 14],
    ['', 14],
    ['abc', 14],
    ['0', 14],
    ['-3', 14],
    ['9', 10],
    ['16.6', 17],
    ['40', 32],
  ])('code size %j reads as %d', (stored, expected) => {
    expect(readEditorFontSize(stored)).toBe(expected);
  });

  it('reads the theme and the first-run state strictly', () => {
    expect([readTheme('light'), readTheme('Light'), readTheme(null)]).toEqual(['light', 'dark', 'dark']);
    expect([readSetup('ready'), readSetup('deferred'), readSetup('done'), readSetup(null)]).toEqual(['ready', 'deferred', 'unset', 'unset']);
  });

  it('falls back per option for compiler options outside their set', () => {
    expect(readCompilerBuildOptions('{"optimize":"speed","arrayBase":1,"region":"REGION_PAL","debug":"yes","timings":true}')).toEqual({
      optimize: 'speed',
      arrayBase: '0',
      region: 'REGION_PAL',
      debug: false,
      showWarnings: false,
      timings: true,
      sizeReport: false,
    });
    expect(readCompilerBuildOptions('nonsense').optimize).toBe('default');
  });

  it('keeps only strings among verified targets and well-formed recent projects, at most ten', () => {
    expect(readVerifiedTargets('["msx", 4, null, "sms"]')).toEqual(['msx', 'sms']);
    expect(readVerifiedTargets('{"msx":true}')).toEqual([]);
    const many = Array.from({ length: 12 }, (_, i) => ({ path: `/p/${i}.glimby`, name: `P${i}`, extra: 1 }));
    const read = readRecentProjects(JSON.stringify([{ path: 1, name: 'bad' }, 'bad', ...many]));
    expect(read).toHaveLength(10);
    expect(read[0]).toEqual({ path: '/p/0.glimby', name: 'P0' });
  });

  it('does not add an emulator folder twice', () => {
    expect(addEmulatorFolder(['/a', '/b'], '/a')).toEqual(['/a', '/b']);
    expect(addEmulatorFolder(['/a'], '/c')).toEqual(['/a', '/c']);
  });
});
