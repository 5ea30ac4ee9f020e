// The menu bar's groups. Items whose feature is not in this build are shown disabled.
import type { RecentProject } from '../settings/preference-model';
import type { ToolsEntryId, ToolsMenuView, WorkshopOption } from '../../assets/frame/tools-menu';
import { SHORTCUT_LABELS, type ShortcutAction } from './shortcuts';
import type { MenuCommand } from './menu-commands';

// A workshop the Tools menu opens.
export interface WorkshopChoice {
  entry: ToolsEntryId;
  option: WorkshopOption;
}

// Menu commands without a keyboard shortcut.
export type ProjectMenuAction = 'newProject' | 'openProject' | 'saveProject' | 'renameProject' | 'importIntoProject';
export type MenuAction = ShortcutAction | ProjectMenuAction;

export type MenuEntry =
  | {
      kind: 'item';
      label: string;
      shortcut?: string;
      action?: MenuAction;
      // A recent project's path: choosing the entry opens it.
      recentPath?: string;
      // A workshop the Tools menu opens.
      choice?: WorkshopChoice;
      enabled: boolean;
      detail?: string;
      title?: string;
      command?: MenuCommand;
    }
  | { kind: 'submenu'; label: string; title?: string; choices: { label: string; choice: WorkshopChoice }[] }
  | { kind: 'heading'; label: string }
  | { kind: 'divider' }
  | { kind: 'note'; label: string };

export interface MenuGroup {
  id: string;
  label: string;
  entries: MenuEntry[];
}

const itemWith = (keyCaps: Partial<Record<ShortcutAction, string>>) => (label: string, action?: ShortcutAction): MenuEntry => ({
  kind: 'item',
  label,
  action,
  shortcut: action ? keyCaps[action] : undefined,
  enabled: action !== undefined,
});

const command = (label: string, action: ProjectMenuAction): MenuEntry => ({ kind: 'item', label, action, enabled: true });
const commandItem = (label: string, command: MenuCommand): MenuEntry => ({ kind: 'item', label, command, enabled: true });

const later = (label: string, shortcut?: string): MenuEntry => ({ kind: 'item', label, shortcut, enabled: false });

export const WORKSHOP_ITEMS = [
  'Sprite Workshop',
  'Charset/Tile Editor',
  'Tilemap Editor',
  'Sound Editor',
  'Music Workshop',
  'SID Music Workshop',
  'Portable Shapes',
];

export const GUIDE_ITEMS = [
  'Glimby Studio Guide',
  'Tilemap Editor Guide',
  'Charset/Tile Editor Guide',
  'Music Workshop Guide',
  'SID Music Guide',
];

function workshopEntries(tools: ToolsMenuView | undefined): MenuEntry[] {
  if (!tools) return WORKSHOP_ITEMS.map((label) => later(label));
  const entries = tools.entries.map((entry): MenuEntry => {
    switch (entry.kind) {
      case 'disabled':
        return { kind: 'item', label: entry.text, title: entry.tooltip, enabled: false };
      case 'item':
        return { kind: 'item', label: entry.text, title: entry.tooltip, enabled: true, choice: { entry: entry.id, option: entry.option } };
      case 'submenu':
        return {
          kind: 'submenu',
          label: entry.text,
          title: entry.tooltip,
          choices: entry.options.map((option) => ({ label: option.label, choice: { entry: entry.id, option } })),
        };
    }
  });
  return [...entries, ...tools.notes.map((label): MenuEntry => ({ kind: 'note', label }))];
}

// Whether Stop and Restart have an emulator to act on.
export interface EmulatorMenuState {
  running: boolean;
  canRestart: boolean;
}

export function menuGroups(
  recent: readonly RecentProject[],
  tools?: ToolsMenuView,
  keyCaps = SHORTCUT_LABELS,
  emulator: EmulatorMenuState = { running: false, canRestart: false },
): MenuGroup[] {
  const item = itemWith(keyCaps);
  const emulatorItem = (label: string, action: ShortcutAction, enabled: boolean): MenuEntry => ({
    kind: 'item',
    label,
    action,
    shortcut: keyCaps[action],
    enabled,
  });
  const recentEntries: MenuEntry[] =
    recent.length === 0
      ? [{ kind: 'note', label: 'No recent projects.' }]
      : recent.map((project) => ({
          kind: 'item',
          label: project.name,
          detail: project.path,
          title: project.path,
          recentPath: project.path,
          enabled: true,
        }));
  return [
    {
      id: 'project',
      label: 'Project',
      entries: [
        command('New', 'newProject'),
        command('Open', 'openProject'),
        command('Save', 'saveProject'),
        command('Rename project…', 'renameProject'),
        { kind: 'divider' },
        { kind: 'heading', label: 'Recent projects' },
        ...recentEntries,
      ],
    },
    {
      id: 'file',
      label: 'File',
      entries: [
        item('New file', 'newFile'),
        item('Open file…', 'openFile'),
        command('Import into project…', 'importIntoProject'),
        item('Save', 'save'),
        item('Close tab', 'closeTab'),
      ],
    },
    {
      id: 'edit',
      label: 'Edit',
      entries: [item('Undo', 'undo'), item('Redo', 'redo'), item('Find', 'find'), item('Find in project…', 'findInProject')],
    },
    {
      id: 'run',
      label: 'Run',
      entries: [
        item('Build', 'build'),
        item('Build and run', 'buildAndRun'),
        { kind: 'divider' },
        emulatorItem('Stop emulator', 'stopEmulator', emulator.running),
        emulatorItem('Restart emulator', 'restartEmulator', emulator.canRestart),
      ],
    },
    {
      id: 'tools',
      label: 'Tools',
      entries: [item('Settings…', 'settings'), { kind: 'divider' }, ...workshopEntries(tools)],
    },
    {
      id: 'help',
      label: 'Help',
      entries: [
        ...GUIDE_ITEMS.map((label) => commandItem(label, `guide:${label}`)),
        { kind: 'divider' },
        commandItem('glimbyBASIC Help', 'languageHelp'),
        commandItem('About Glimby Studio', 'about'),
      ],
    },
  ];
}
