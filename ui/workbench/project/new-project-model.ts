// New projects: name validation, the parent folder as remembered, where the files go, the
// first manifest and the machine-specific starter source. Pure.
import { defaultManifest, type ProjectManifest } from './manifest-model';
import { targetFamily, targetStatus, type TargetInfo } from './targets';

export interface NewProjectFields {
  name: string;
  parent: string;
  target: string;
  empty: boolean;
}

// Characters no file name may hold on the machines the studio runs on, and control characters.
const FORBIDDEN_NAME = /[<>:"|?*\u0000-\u001f\u007f]/;

// The first problem with the fields, or null. Separators come before the other name rules so
// the message names what is wrong.
export function validateNewProject(fields: Pick<NewProjectFields, 'name' | 'parent'>, desktop: boolean): string | null {
  const name = fields.name.trim();
  if (name === '') return 'Enter a project name.';
  if (name.includes('/') || name.includes('\\')) return 'Project name cannot contain path separators.';
  if (name === '.' || name === '..') return 'Project name cannot be "." or "..".';
  if (FORBIDDEN_NAME.test(name)) return 'Project name cannot contain < > : " | ? * or control characters.';
  if (name.endsWith('.')) return 'Project name cannot end with a dot.';
  if (desktop && fields.parent.trim() === '') return 'Choose a parent folder.';
  return null;
}

// Trimmed, trailing separators removed; "C:" becomes "C:/", a path of separators "/" or "\\".
export function normaliseParent(path: string): string {
  const trimmed = path.trim();
  if (trimmed === '') return '';
  if (/^[\\/]+$/.test(trimmed)) return trimmed.startsWith('\\') ? '\\' : '/';
  const bare = trimmed.replace(/[\\/]+$/, '');
  return /^[A-Za-z]:$/.test(bare) ? `${bare}/` : bare;
}

export interface NewProjectPaths {
  folder: string;
  manifestPath: string;
  mainPath: string;
}

export function newProjectPaths(parentField: string, name: string): NewProjectPaths {
  const parent = parentField.replace(/[\\/]$/, '');
  const folder = parent === '' ? name : `${parent}/${name}`;
  return { folder, manifestPath: `${folder}/${name}.glimby`, mainPath: `${folder}/src/main.cbs` };
}

export function newProjectManifest(name: string, target: string, folder: string, empty: boolean): ProjectManifest {
  const manifest = defaultManifest();
  return { ...manifest, name, target, targets: [target], main: empty ? '' : 'src/main.cbs', folder };
}

const NES_STARTER = [
  '@OPTION TARGET nes',
  '@OPTION MAPPER nrom',
  '',
  "' NES INVADERS starter project",
  "' Use the NES Sprite Workshop for 8 × 8 sprite tiles and the NES Tilemap Editor for background tiles and the map.",
  '',
  'CONST SCREEN_WIDTH = 32',
  'CONST SCREEN_HEIGHT = 30',
  'DIM frame AS U16',
  '',
  'PROC MAIN',
  "    ' TODO: configure the palette and draw the first nametable.",
  "    ' TODO: read the controller and update the player sprite.",
  "    ' TODO: move invaders, fire shots, and wait for the next frame.",
  '    WHILE 1 = 1',
  '        frame = frame + 1',
  '        DELAY 1',
  '    ENDWHILE',
  'ENDPROC',
];

const ATARI_STARTER_BODY = [
  '',
  "' Atari 8-bit starter project",
  "' Use the Atari Sprite Workshop for Player/Missile sprites. A player is an",
  "' 8 x 16 one-colour shape; a missile is a two-colour-clock sliver. The exported",
  "' include has a loader for each (SPRITE_DATA for players, PMG_STRIP_PAINT for",
  "' missiles) and says which state is chip-wide rather than per sprite.",
  '',
  'PROC MAIN',
  '    DISPLAY GRAPHICS_0',
  '    CURSOR_HIDE',
  '    PMGRAPHICS PMG_DOUBLE_LINE',
  '    PMPRIORITY PMG_PRIORITY_PM_OVER_PF',
  '    DO',
  '        FRAME_WAIT',
  '    LOOP',
  'ENDPROC',
];

// The text of src/main.cbs for a new project, by the target's family.
export function starterSource(target: string): string {
  const family = targetFamily(target);
  let lines: string[];
  if (family === 'nes') lines = NES_STARTER;
  else if (family === 'atari800' || family === 'atari5200') lines = [`@OPTION TARGET ${target}`, ...ATARI_STARTER_BODY];
  else lines = [`@OPTION TARGET ${target}`, '', 'PROC MAIN', 'ENDPROC'];
  return `${lines.join('\n')}\n`;
}

// An entry of the Computer list: the label, and what a preview target is worth today.
export function computerOptionLabel(target: TargetInfo, verifiedTargets: readonly string[]): string {
  const status = targetStatus(target.id, verifiedTargets);
  if (status === 'new') return `${target.label} — newly working`;
  if (status === 'preview') return `${target.label} — not yet supported`;
  return target.label;
}
