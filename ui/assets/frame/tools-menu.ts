// Which workshops the Tools menu offers for the project's machines, how each entry is shown,
// the notes under the entries and the Amiga gate. Pure: the menu view and the host feed it
// the build target, the project's targets and the "Amiga editors" setting.
import { targetFamily, type WorkshopKey } from './workshops';

export type ToolsMenuKey = 'sprites' | 'charset' | 'tilemap' | 'sound' | 'sidMusic';

export type ToolsEntryId = ToolsMenuKey | 'music' | 'shapes';

export interface WorkshopOption {
  workshop: WorkshopKey;
  target: string;
  label: string;
}

interface Candidate {
  families: readonly string[];
  workshop: WorkshopKey;
  label: string;
  variant: string;
}

const C64_LINE = ['c64', 'c128', 'plus4'];
const ATARI8 = ['atari800', 'atari5200'];

const CANDIDATES: Record<ToolsMenuKey, readonly Candidate[]> = {
  sprites: [
    { families: C64_LINE, workshop: 'sprites', label: 'Commodore 64', variant: 'c64' },
    { families: ['nes'], workshop: 'nesSprites', label: 'NES', variant: 'nes' },
    { families: ATARI8, workshop: 'atariSprites', label: 'Atari 8-bit', variant: 'atari8' },
    { families: ['atari7800'], workshop: 'atari7800Sprites', label: 'Atari 7800', variant: 'atari7800' },
    { families: ['apple2'], workshop: 'appleII', label: 'Apple II', variant: 'apple2' },
  ],
  charset: [
    { families: C64_LINE, workshop: 'charset', label: 'Commodore 64', variant: 'c64' },
    { families: ATARI8, workshop: 'charset', label: 'Atari 8-bit', variant: 'atari8' },
  ],
  tilemap: [
    { families: C64_LINE, workshop: 'tiles', label: 'Commodore 64', variant: 'c64' },
    { families: ['nes'], workshop: 'nesTiles', label: 'NES', variant: 'nes' },
    { families: ['atari7800'], workshop: 'atari7800Tiles', label: 'Atari 7800', variant: 'atari7800' },
  ],
  sound: [
    { families: C64_LINE, workshop: 'sound', label: 'Commodore 64', variant: 'c64' },
    { families: ['nes'], workshop: 'sound', label: 'NES', variant: 'nes' },
    { families: ['atari7800'], workshop: 'sound', label: 'Atari 7800', variant: 'atari7800' },
    { families: ['amiga'], workshop: 'sound', label: 'Commodore Amiga', variant: 'amiga' },
  ],
  sidMusic: [{ families: C64_LINE, workshop: 'sidMusic', label: 'Commodore 64', variant: 'c64' }],
};

/** What the menu rules need to know of the open project. */
export interface MenuProject {
  buildTarget: string;
  /** The project's targets, the build target first. */
  targets: readonly string[];
  amigaEditors: boolean;
}

/** The options of one keyed entry: at most one per machine variant, the build target's first. */
export function workshopOptions(menuKey: ToolsMenuKey, project: MenuProject): WorkshopOption[] {
  const candidates = CANDIDATES[menuKey].filter((row) => project.amigaEditors || !row.families.includes('amiga'));
  const buildFamily = targetFamily(project.buildTarget);
  const families = [buildFamily, ...project.targets.map(targetFamily)];
  const taken = new Set<string>();
  const options: WorkshopOption[] = [];
  for (const family of families) {
    for (const row of candidates) {
      if (!row.families.includes(family) || taken.has(row.variant)) continue;
      taken.add(row.variant);
      const target =
        project.targets.find((candidate) => targetFamily(candidate) === family) ??
        (buildFamily === family ? project.buildTarget : family);
      options.push({ workshop: row.workshop, target, label: row.label });
    }
  }
  return options;
}

export interface ToolsEntryInfo {
  id: ToolsEntryId;
  text: string;
  tooltip: string;
}

export const TOOLS_ENTRIES: readonly ToolsEntryInfo[] = [
  { id: 'sprites', text: 'Sprite Workshop', tooltip: 'Draw sprites for a machine this project builds for.' },
  { id: 'charset', text: 'Charset/Tile Editor', tooltip: 'Draw a character set or tile glyphs for a machine this project builds for.' },
  { id: 'tilemap', text: 'Tilemap Editor', tooltip: 'Build a tile map for a machine this project builds for.' },
  { id: 'sound', text: 'Sound Editor', tooltip: 'Design a sound effect for a machine this project builds for.' },
  { id: 'music', text: 'Music Workshop', tooltip: 'Write music for a machine this project builds for.' },
  { id: 'sidMusic', text: 'SID Music Workshop', tooltip: 'Write a SID tune, for a machine this project builds for.' },
  {
    id: 'shapes',
    text: 'Portable Shapes',
    tooltip: 'Edit shapes/*.shapes.json: named 8 × 8 pictures whose generated include is plain bytes that compile on every target.',
  },
];

export const AMIGA_MUSIC_TOOLTIP =
  'Switched off for the Amiga while its instruments are still being built. Turn on "Amiga editors" in Tools - Settings - Toolchain.';
export const GREYED_OUT_NOTE =
  'A greyed-out editor has no machine in this project that uses it. Add a machine in the Target menu to use it here.';
export const AMIGA_OFF_NOTE =
  'The Amiga editors are switched off while they are still being built. Building and running an Amiga game is unaffected; turn them on in Tools - Settings - Toolchain.';

export type ToolsEntryView =
  | { kind: 'disabled'; id: ToolsEntryId; text: string; tooltip: string }
  | { kind: 'item'; id: ToolsEntryId; text: string; tooltip: string; option: WorkshopOption }
  | { kind: 'submenu'; id: ToolsEntryId; text: string; tooltip: string; options: WorkshopOption[] };

export interface ToolsMenuView {
  entries: ToolsEntryView[];
  notes: string[];
}

function amigaSwitchedOff(project: MenuProject): boolean {
  return !project.amigaEditors && targetFamily(project.buildTarget) === 'amiga';
}

function isKeyed(id: ToolsEntryId): id is ToolsMenuKey {
  return id !== 'music' && id !== 'shapes';
}

/** The workshop entries after "Settings…", and the notes shown under them. */
export function toolsMenuView(project: MenuProject): ToolsMenuView {
  const buildFamily = targetFamily(project.buildTarget);
  const amigaOff = amigaSwitchedOff(project);
  let greyedOut = false;
  const entries = TOOLS_ENTRIES.map((entry): ToolsEntryView => {
    const { id, text, tooltip } = entry;
    if (id === 'shapes') return { kind: 'item', id, text, tooltip, option: { workshop: 'shapes', target: project.buildTarget, label: '' } };
    if (id === 'music') {
      return amigaOff
        ? { kind: 'disabled', id, text, tooltip: AMIGA_MUSIC_TOOLTIP }
        : { kind: 'item', id, text, tooltip, option: { workshop: 'music', target: project.buildTarget, label: '' } };
    }
    const options = isKeyed(id) ? workshopOptions(id, project) : [];
    if (options.length === 0) {
      // The Sound Editor of an Amiga project is off by the setting, not for want of a machine.
      const amigaSound = id === 'sound' && amigaOff && project.targets.some((target) => targetFamily(target) === 'amiga');
      if (!amigaSound) greyedOut = true;
      return { kind: 'disabled', id, text, tooltip };
    }
    if (options.length === 1) {
      const [option] = options;
      const label = targetFamily(option.target) === buildFamily ? text : `${text} (${option.label})`;
      return { kind: 'item', id, text: label, tooltip, option };
    }
    return { kind: 'submenu', id, text, tooltip, options };
  });
  const notes: string[] = [];
  if (greyedOut) notes.push(GREYED_OUT_NOTE);
  if (amigaOff) notes.push(AMIGA_OFF_NOTE);
  return { entries, notes };
}

/** The workshops whose loaded asset a Tools choice forgets. */
export function workshopsForgottenBy(id: ToolsEntryId): WorkshopKey[] {
  switch (id) {
    case 'sprites':
      return ['sprites', 'nesSprites', 'atariSprites', 'atari7800Sprites', 'appleII'];
    case 'charset':
      return ['charset', 'sprites'];
    case 'tilemap':
      return ['tiles', 'nesTiles', 'atari7800Tiles'];
    case 'sound':
      return ['sound'];
    case 'sidMusic':
      return ['sidMusic'];
    case 'music':
      return ['music'];
    case 'shapes':
      return ['shapes'];
  }
}

/**
 * The refusal of the Amiga gate, or null when the workshop may open. `target` is the build
 * target, or a sound asset's own target when a sound is opened.
 */
export function amigaGateRefusal(workshop: WorkshopKey, target: string, amigaEditors: boolean): string | null {
  if (amigaEditors || targetFamily(target) !== 'amiga') return null;
  const name = workshop === 'music' ? 'The Music Workshop' : workshop === 'sound' ? 'The Sound Editor' : null;
  if (name === null) return null;
  return `${name} is switched off for the Amiga while it is still being built. Turn on "Amiga editors" in Tools - Settings - Toolchain to use it. Building and running an Amiga game is unaffected.`;
}
