import { describe, expect, it } from 'vitest';
import {
  AMIGA_MUSIC_TOOLTIP,
  AMIGA_OFF_NOTE,
  GREYED_OUT_NOTE,
  amigaGateRefusal,
  toolsMenuView,
  workshopOptions,
  type MenuProject,
  type ToolsEntryView,
} from './tools-menu';

const project = (buildTarget: string, targets: string[], amigaEditors = false): MenuProject => ({ buildTarget, targets, amigaEditors });

// Each entry as its text and what it opens: "-" disabled, one workshop@target, or a list of labels.
function summary(view: ToolsEntryView): [string, string] {
  switch (view.kind) {
    case 'disabled':
      return [view.text, '-'];
    case 'item':
      return [view.text, `${view.option.workshop}@${view.option.target}`];
    case 'submenu':
      return [`${view.text} ›`, view.options.map((option) => `${option.label}:${option.workshop}@${option.target}`).join(' | ')];
  }
}

describe('Tools menu workshop entries', () => {
  it('offers the build target machine first, one option per variant', () => {
    const view = toolsMenuView(project('c64', ['c64', 'nes']));
    expect(view.entries.map(summary)).toEqual([
      ['Sprite Workshop ›', 'Commodore 64:sprites@c64 | NES:nesSprites@nes'],
      ['Charset/Tile Editor', 'charset@c64'],
      ['Tilemap Editor ›', 'Commodore 64:tiles@c64 | NES:nesTiles@nes'],
      ['Sound Editor ›', 'Commodore 64:sound@c64 | NES:sound@nes'],
      ['Music Workshop', 'music@c64'],
      ['SID Music Workshop', 'sidMusic@c64'],
      ['Portable Shapes', 'shapes@c64'],
    ]);
    expect(view.notes).toEqual([]);
  });

  it('names the machine of a single option that is not the build target', () => {
    const view = toolsMenuView(project('nes', ['nes', 'c64']));
    expect(view.entries.map(summary).slice(0, 2)).toEqual([
      ['Sprite Workshop ›', 'NES:nesSprites@nes | Commodore 64:sprites@c64'],
      ['Charset/Tile Editor (Commodore 64)', 'charset@c64'],
    ]);
  });

  it.each([
    ['c64 line collapses into one option, first listed target wins', project('zxspectrum', ['zxspectrum', 'c128', 'c64', 'plus4']), 'sprites', ['Commodore 64:sprites@c128']],
    ['suffixed ids keep their suffix and match by family', project('atari800.xl', ['atari800.xl', 'atari5200']), 'sprites', ['Atari 8-bit:atariSprites@atari800.xl']],
    ['build target outside the target list comes first', project('apple2', ['c64']), 'sprites', ['Apple II:appleII@apple2', 'Commodore 64:sprites@c64']],
    ['Amiga sound needs the setting', project('amiga', ['amiga', 'c64']), 'sound', ['Commodore 64:sound@c64']],
    ['Amiga sound with the setting on', project('amiga', ['amiga', 'c64'], true), 'sound', ['Commodore Amiga:sound@amiga', 'Commodore 64:sound@c64']],
    ['Atari 8-bit charset', project('atari5200', ['atari5200']), 'charset', ['Atari 8-bit:charset@atari5200']],
    ['no match', project('zxspectrum', ['zxspectrum']), 'tilemap', []],
  ] as const)('%s', (_case, menuProject, key, expected) => {
    expect(workshopOptions(key, menuProject).map((option) => `${option.label}:${option.workshop}@${option.target}`)).toEqual(expected);
  });

  it('greys out every keyed entry of an Atari 2600 project and says why', () => {
    const view = toolsMenuView(project('atari2600', ['atari2600']));
    expect(view.entries.map(summary)).toEqual([
      ['Sprite Workshop', '-'],
      ['Charset/Tile Editor', '-'],
      ['Tilemap Editor', '-'],
      ['Sound Editor', '-'],
      ['Music Workshop', 'music@atari2600'],
      ['SID Music Workshop', '-'],
      ['Portable Shapes', 'shapes@atari2600'],
    ]);
    expect(view.notes).toEqual([GREYED_OUT_NOTE]);
  });

  it('switches the music tools off for an Amiga build target without the setting', () => {
    const off = toolsMenuView(project('amiga', ['amiga']));
    const music = off.entries.find((entry) => entry.id === 'music')!;
    expect(music).toMatchObject({ kind: 'disabled', tooltip: AMIGA_MUSIC_TOOLTIP });
    // The other keyed entries have no Amiga machine; the Sound Editor is off by the setting, not greyed out.
    expect(off.notes).toEqual([GREYED_OUT_NOTE, AMIGA_OFF_NOTE]);
    const on = toolsMenuView(project('amiga', ['amiga'], true));
    expect(on.entries.find((entry) => entry.id === 'sound')).toMatchObject({ kind: 'item', option: { target: 'amiga' } });
    expect(on.notes).toEqual([GREYED_OUT_NOTE]);
  });
});

describe('Amiga gate', () => {
  it.each([
    ['music', 'amiga', false, 'The Music Workshop'],
    ['sound', 'amiga.ocs', false, 'The Sound Editor'],
    ['sound', 'amiga', true, null],
    ['music', 'c64', false, null],
    ['shapes', 'amiga', false, null],
  ] as const)('%s on %s with the setting %s', (workshop, target, setting, name) => {
    const refusal = amigaGateRefusal(workshop, target, setting);
    if (name === null) expect(refusal).toBeNull();
    else
      expect(refusal).toBe(
        `${name} is switched off for the Amiga while it is still being built. Turn on "Amiga editors" in Tools - Settings - Toolchain to use it. Building and running an Amiga game is unaffected.`,
      );
  });
});
