import { describe, expect, it } from 'vitest';
import { menuGroups, type MenuEntry } from './menu-model';
import { isApplePlatform, shortcutLabels } from './shortcuts';

const items = (entries: MenuEntry[]) =>
  entries.filter((entry) => entry.kind === 'item').map((entry) => entry.kind === 'item' && [entry.label, entry.shortcut ?? '', entry.enabled]);

describe('menu bar', () => {
  it('lists the groups in order with their shortcuts, later features disabled', () => {
    const groups = menuGroups([], undefined, shortcutLabels(true));
    expect(groups.map((group) => group.label)).toEqual(['Project', 'File', 'Edit', 'Run', 'Tools', 'Help']);
    const byLabel = Object.fromEntries(groups.map((group) => [group.label, group.entries]));
    expect(items(byLabel.File)).toEqual([
      ['New file', '⌘N', true],
      ['Open file…', '⌘O', true],
      ['Import into project…', '', true],
      ['Save', '⌘S', true],
      ['Close tab', '⌘W', true],
    ]);
    expect(items(byLabel.Edit)).toEqual([
      ['Undo', '⌘Z', true],
      ['Redo', '⇧⌘Z', true],
      ['Find', '⌘F', true],
      ['Find in project…', '⇧⌘F', true],
    ]);
    expect(items(byLabel.Run)).toEqual([
      ['Build', '⌘B', true],
      ['Build and run', '⌘R', true],
      ['Stop emulator', '⇧F5', false],
      ['Restart emulator', '⇧⌘F5', false],
    ]);
    expect(items(byLabel.Tools)[0]).toEqual(['Settings…', '⌘,', true]);
    expect(items(byLabel.Tools).slice(1).every((item) => item && item[2] === false)).toBe(true);
    expect(items(byLabel.Project)).toEqual([
      ['New', '', true],
      ['Open', '', true],
      ['Save', '', true],
      ['Rename project…', '', true],
    ]);
    expect(byLabel.Project).toContainEqual({ kind: 'note', label: 'No recent projects.' });
  });

  it('shows each recent project with its path below and as tooltip', () => {
    const project = menuGroups([{ path: '/p/space/space.glimby', name: 'Space Race' }])[0];
    expect(project.entries).toContainEqual(
      expect.objectContaining({
        kind: 'item',
        label: 'Space Race',
        detail: '/p/space/space.glimby',
        title: '/p/space/space.glimby',
        recentPath: '/p/space/space.glimby',
        enabled: true,
      }),
    );
  });

  it('spells the key caps for the platform', () => {
    expect(isApplePlatform('MacIntel', '')).toBe(true);
    expect(isApplePlatform('', 'Mozilla/5.0 (iPad; CPU OS 17_0)')).toBe(true);
    expect(isApplePlatform('Linux x86_64', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15')).toBe(false);
    const run = menuGroups([], undefined, shortcutLabels(false), { running: true, canRestart: true }).find((group) => group.id === 'run')!;
    expect(items(run.entries)).toEqual([
      ['Build', 'Ctrl+B', true],
      ['Build and run', 'Ctrl+R', true],
      ['Stop emulator', 'Shift+F5', true],
      ['Restart emulator', 'Ctrl+Shift+F5', true],
    ]);
    expect(shortcutLabels(false)).toMatchObject({ redo: 'Ctrl+Shift+Z', settings: 'Ctrl+,' });
  });

  it('offers the five guides, language help and About in the Help menu', () => {
    const help = menuGroups([]).find((group) => group.id === 'help')!;
    expect(items(help.entries)).toEqual([
      ['Glimby Studio Guide', '', true],
      ['Tilemap Editor Guide', '', true],
      ['Charset/Tile Editor Guide', '', true],
      ['Music Workshop Guide', '', true],
      ['SID Music Guide', '', true],
      ['glimbyBASIC Help', '', true],
      ['About Glimby Studio', '', true],
    ]);
  });
});

describe('Tools menu workshops', () => {
  it('turns the workshop entries into items, submenus and notes', async () => {
    const { toolsMenuView } = await import('../../assets/frame/tools-menu');
    const tools = menuGroups([], toolsMenuView({ buildTarget: 'c64', targets: ['c64', 'nes'], amigaEditors: false })).find((group) => group.id === 'tools')!;
    const sprite = tools.entries.find((entry) => entry.kind === 'submenu');
    expect(sprite).toMatchObject({ label: 'Sprite Workshop', choices: [{ label: 'Commodore 64' }, { label: 'NES' }] });
    expect(tools.entries).toContainEqual(expect.objectContaining({ kind: 'item', label: 'Portable Shapes', enabled: true, choice: expect.objectContaining({ entry: 'shapes' }) }));
    const lone = menuGroups([], toolsMenuView({ buildTarget: 'atari2600', targets: ['atari2600'], amigaEditors: false })).find((group) => group.id === 'tools')!;
    expect(lone.entries.filter((entry) => entry.kind === 'note')).toHaveLength(1);
  });
});
