// Names and routes of the host's file flows: the file name a create writes, which sprite
// workshop opens a file, the export rules and texts per workshop, and the checks of a
// rename. Pure.
import type { IncludeKind } from '../frame/include-header';
import { includeNameRuleA, includeNameRuleB, includeNameRuleC } from '../frame/include-names';
import { targetFamily, type FileWorkshopKey, type WorkshopKey } from '../frame/workshops';

export interface CreateTexts {
  noProject: string;
  separators: string;
  created: string;
  failed: string;
}

const SPRITE_CREATE = {
  noProject: 'Create or open a project before creating a sprite.',
  separators: 'Sprite names cannot contain folder separators.',
};
const TILE_MAP_SEPARATORS = 'Tile map names cannot contain folder separators.';

export const CREATE_TEXTS: Record<FileWorkshopKey, CreateTexts> = {
  sprites: { ...SPRITE_CREATE, created: 'Created new sprite', failed: 'Could not create sprite: ' },
  nesSprites: { ...SPRITE_CREATE, created: 'Created new NES sprite', failed: 'Could not create NES sprite: ' },
  atariSprites: { ...SPRITE_CREATE, created: 'Created new Atari sprite', failed: 'Could not create Atari sprite: ' },
  atari7800Sprites: { ...SPRITE_CREATE, created: 'Created new Atari 7800 sprite', failed: 'Could not create Atari 7800 sprite: ' },
  appleII: {
    noProject: 'Create or open a project before creating a bitmap.',
    separators: 'Apple II graphics asset names cannot contain folder separators.',
    created: 'Created Apple II graphics asset',
    failed: 'Could not create Apple II graphics asset: ',
  },
  charset: {
    noProject: 'Create or open a project before creating a charset.',
    separators: 'Charset names cannot contain folder separators.',
    created: 'Created new charset',
    failed: 'Could not create charset: ',
  },
  shapes: {
    noProject: 'Create or open a project before creating a shape set.',
    separators: 'Shape set names cannot contain folder separators.',
    created: 'Created new shape set',
    failed: 'Could not create shape set: ',
  },
  tiles: {
    noProject: 'Create or open a project before creating a tile map.',
    separators: TILE_MAP_SEPARATORS,
    created: 'Created new tile map',
    failed: 'Could not create tile map: ',
  },
  nesTiles: {
    noProject: 'Create or open a project before creating an NES tile map.',
    separators: TILE_MAP_SEPARATORS,
    created: 'Created new NES tile map',
    failed: 'Could not create NES tile map: ',
  },
  atari7800Tiles: {
    noProject: 'Create or open a project before creating an Atari 7800 tile map.',
    separators: TILE_MAP_SEPARATORS,
    created: 'Created new Atari 7800 tile map',
    failed: 'Could not create Atari 7800 tile map: ',
  },
  sidMusic: {
    noProject: 'Create or open a project before creating a SID tune.',
    separators: 'Enter a music name without folder separators.',
    created: 'Created new SID tune',
    failed: 'Could not create SID tune: ',
  },
  sound: {
    noProject: 'Create or open a project before creating a sound.',
    separators: 'Enter a sound name without folder separators.',
    created: 'Created new sound',
    failed: 'Could not create sound: ',
  },
  music: {
    noProject: 'Create a project before creating a music asset.',
    separators: 'Song names cannot contain folder separators.',
    created: 'Created new song',
    failed: 'Could not create song: ',
  },
};

const endsWithCi = (name: string, ending: string) => name.toLowerCase().endsWith(ending.toLowerCase());

export function isAtariFamily(target: string): boolean {
  const family = targetFamily(target);
  return family === 'atari800' || family === 'atari5200';
}

export interface CreateContext {
  /** The build target, whose family picks the charset variant. */
  buildTarget: string;
  /** The Apple II preset's mode. */
  apple2Mode?: 'hires' | 'lores';
}

/** The file name a create writes, before the folder-separator check. */
export function createFileName(key: FileWorkshopKey, typed: string, extension: string, context: CreateContext): string {
  if (key === 'charset') {
    const stem = typed.replace(/\.(c64|atari8)?(charset|tiles)(\.json)?$/i, '');
    const atari = isAtariFamily(context.buildTarget);
    return `${stem === '' ? (atari ? 'tiles' : 'charset') : stem}${atari ? '.atari8tiles.json' : '.c64charset.json'}`;
  }
  if (key === 'appleII') {
    const stem = typed.replace(/\.(apple2graphics|apple2lores)\.json$/i, '');
    return `${stem === '' ? 'graphics' : stem}${context.apple2Mode === 'lores' ? '.apple2lores.json' : '.apple2graphics.json'}`;
  }
  if (key === 'shapes') return endsWithCi(typed, '.shapes.json') ? typed : `${typed.replace(/\.json$/i, '')}.shapes.json`;
  return endsWithCi(typed, extension) ? typed : `${typed}${extension}`;
}

// Other endings a kind's file may carry besides its workshop's own extension.
const OTHER_SAVE_ENDINGS: Partial<Record<FileWorkshopKey, readonly string[]>> = {
  appleII: ['.apple2graphics.json', '.apple2lores.json'],
  charset: ['.c64charset.json', '.atari8tiles.json', '.atari8charset.json'],
  sound: ['.nessound.json', '.c64sound.json', '.amigasound.json'],
};

/**
 * The file name a Save dialog's answer is written under: kept when it ends with one of the
 * kind's extensions, else given `extension` (a trailing ".json" folded into it), since the
 * explorer and the manifest know an asset by its extension.
 */
export function withAssetExtension(key: FileWorkshopKey, fileName: string, extension: string): string {
  const endings = [extension, ...(OTHER_SAVE_ENDINGS[key] ?? [])];
  if (endings.some((ending) => endsWithCi(fileName, ending))) return fileName;
  return `${fileName.replace(/\.json$/i, '')}${extension}`;
}

export const hasFolderSeparator = (name: string) => /[\\/]/.test(name);

/**
 * A name like `name` that is not taken: "art.shapes.json", then "art-2.shapes.json" and so
 * on, the number going before the whole extension (the part after the first dot).
 */
export function freeFileName(name: string, taken: (candidate: string) => boolean): string {
  if (!taken(name)) return name;
  const dot = name.indexOf('.', 1);
  const stem = dot < 0 ? name : name.slice(0, dot);
  const extension = dot < 0 ? '' : name.slice(dot);
  for (let n = 2; ; n += 1) {
    const candidate = `${stem}-${n}${extension}`;
    if (!taken(candidate)) return candidate;
  }
}

// ---- Routing -----------------------------------------------------------------------------

const endsWithExt = (name: string, ext: string) => endsWithCi(name, ext) || endsWithCi(name, `${ext}.json`);

export type SpriteWorkshop = 'sprites' | 'nesSprites' | 'atariSprites' | 'atari7800Sprites' | 'appleII';

/**
 * The sprite workshop for a file. The file's own format decides first; only a name that
 * names no machine (".sprite") falls back to the active document's target family.
 */
export function routeSpriteFile(name: string, family = ''): SpriteWorkshop {
  const lower = name.toLowerCase();
  if (endsWithExt(lower, '.atari7800sprite')) return 'atari7800Sprites';
  if (endsWithExt(lower, '.atari8sprite')) return 'atariSprites';
  if (endsWithExt(lower, '.nessprite') || lower.includes('nessprite')) return 'nesSprites';
  if (lower.includes('apple2graphics') || lower.includes('apple2lores')) return 'appleII';
  if (endsWithExt(lower, '.c64sprite')) return 'sprites';
  switch (family) {
    case 'atari7800':
      return 'atari7800Sprites';
    case 'atari800':
    case 'atari5200':
      return 'atariSprites';
    case 'nes':
      return 'nesSprites';
    case 'apple2':
      return 'appleII';
    default:
      return 'sprites';
  }
}

/** The family named by the first @OPTION TARGET or @OPTION SYSTEM line, or `c64`. */
export function sourceTargetFamily(text: string | null): string {
  const match = /^\s*@OPTION\s+(?:TARGET|SYSTEM)\s*[= ]\s*"?([A-Za-z0-9_.-]+)/im.exec(text ?? '');
  return match ? targetFamily(match[1]) : 'c64';
}

export const SPRITE_OPEN_TEXTS: Record<SpriteWorkshop, string> = {
  atari7800Sprites: 'Opened Atari 7800 sprite',
  atariSprites: 'Opened Atari sprite',
  nesSprites: 'Opened NES sprite',
  appleII: 'Opened Apple II graphics asset',
  sprites: 'Opened sprite',
};

/** Sprite export sources: the extension each sprite workshop lists. */
export const SPRITE_SOURCE_EXTENSIONS: Partial<Record<WorkshopKey, string>> = {
  sprites: '.c64sprite',
  nesSprites: '.nessprite',
  atariSprites: '.atari8sprite',
  atari7800Sprites: '.atari7800sprite',
};

export function hasExtension(name: string, ext: string): boolean {
  return endsWithExt(name, ext);
}

// ---- Include export ------------------------------------------------------------------------

export interface ExportRule {
  check(name: string): string | null;
  kind: IncludeKind;
  /** The target compared against the file's header: from the new text, fixed, or none. */
  expectedTarget: 'header' | 'none' | string;
  /** The machine named in a target-mismatch message. */
  messageTarget: 'header' | 'header-or-portable' | 'none' | string;
  badName: string;
  created: string;
  /** Follows the name in the success entry. */
  createdSuffix?: string;
  failed: string;
}

const spriteRule = (machine: string, created: string): ExportRule => ({
  check: includeNameRuleA,
  kind: 'sprites',
  expectedTarget: 'header',
  messageTarget: 'header',
  badName: `${machine} include names must end in -sprites.cbi and stay inside src/.`,
  created: `Created ${created} include src/`,
  failed: `Could not create ${created} include: `,
});

export const EXPORT_RULES: Partial<Record<WorkshopKey, ExportRule>> = {
  sprites: spriteRule('Sprite', 'C64 sprite'),
  nesSprites: spriteRule('NES sprite', 'NES sprite'),
  atariSprites: spriteRule('Atari sprite', 'Atari sprite'),
  atari7800Sprites: spriteRule('Atari 7800 sprite', 'Atari 7800 sprite'),
  charset: {
    check: includeNameRuleB,
    kind: 'charset',
    expectedTarget: 'header',
    messageTarget: 'header',
    badName: 'Charset include names must stay inside src/.',
    created: 'Created charset include src/',
    failed: 'Could not create charset include: ',
  },
  shapes: {
    check: includeNameRuleB,
    kind: 'shapes',
    expectedTarget: 'portable',
    messageTarget: 'header-or-portable',
    badName: 'Portable shapes include names must stay inside src/.',
    created: 'Created portable shapes include src/',
    failed: 'Could not create portable shapes include: ',
  },
  tiles: {
    check: includeNameRuleC,
    kind: 'tilemap',
    expectedTarget: 'none',
    messageTarget: 'none',
    badName: 'Tile map include names cannot contain folder separators.',
    created: 'Created tile map include src/',
    failed: 'Could not create tile map include: ',
  },
  nesTiles: {
    check: includeNameRuleC,
    kind: 'tilemap',
    expectedTarget: 'none',
    messageTarget: 'none',
    badName: 'NES tile map include names cannot contain folder separators.',
    created: 'Created NES tile map include src/',
    failed: 'Could not create NES tile map include: ',
  },
  atari7800Tiles: {
    check: includeNameRuleC,
    kind: 'tilemap',
    expectedTarget: 'atari7800',
    messageTarget: 'atari7800',
    badName: 'Atari 7800 tile map include names cannot contain folder separators.',
    created: 'Created Atari 7800 tile map include src/',
    failed: 'Could not create Atari 7800 tile map include: ',
  },
  sidMusic: {
    check: includeNameRuleC,
    kind: 'music',
    expectedTarget: 'c64',
    messageTarget: 'c64',
    badName: 'Enter a file name without folder separators.',
    created: 'Created ',
    createdSuffix: ' in the project src folder',
    failed: 'Could not create SID player include: ',
  },
  sound: {
    check: includeNameRuleB,
    kind: 'sfx',
    expectedTarget: 'header',
    messageTarget: 'header',
    badName: 'Enter a valid include name without folder traversal.',
    created: 'Created ',
    failed: 'Could not create SFX player include: ',
  },
  music: {
    check: includeNameRuleB,
    kind: 'music',
    expectedTarget: 'header',
    messageTarget: 'header',
    badName: 'Enter a valid include name without folder traversal.',
    created: 'Created music player include src/',
    failed: 'Could not create music player include: ',
  },
};

// ---- Rename --------------------------------------------------------------------------------

export type RenameCheck = { kind: 'ignore' } | { kind: 'refuse'; message: string } | { kind: 'rename'; name: string };

/** What a typed new name does: nothing (empty, unchanged, a folder separator), a refusal, or the rename. */
export function checkRenameName(typed: string, current: string): RenameCheck {
  const name = typed.trim();
  if (name === '' || name === current || hasFolderSeparator(name)) return { kind: 'ignore' };
  // "." and ".." name the folder itself or its parent, never a file.
  if (name === '.' || name === '..') return { kind: 'refuse', message: `"${name}" cannot be a file name. Choose another name.` };
  return { kind: 'rename', name };
}

// ---- Charset dumps -------------------------------------------------------------------------

export const isCharsetDump = (path: string) => endsWithCi(path, '.64c');

/** The JSON file a charset read from a ".64c" dump is saved as, beside it. */
export function charsetJsonBeside(path: string): string {
  return path.replace(/\.64c$/i, '.c64charset.json');
}

// ---- Import classes ------------------------------------------------------------------------

export type GraphicsImportClass = 'sprite' | 'charset' | 'tilemap' | 'shapes';

export interface ImportPlace {
  kind: GraphicsImportClass;
  folder: string;
  array: 'sprites' | 'charsets' | 'tilemaps' | 'shapes';
}

const SPRITE_ENDINGS = ['.sprite', '.c64sprite', '.nessprite', '.atari8sprite', '.atari7800sprite', '.apple2graphics', '.apple2lores'];
const CHARSET_ENDINGS = ['.charset', '.c64charset', '.atari8charset'];
const TILEMAP_ENDINGS = ['.tilemap', '.c64tilemap', '.nestilemap', '.atari7800tilemap'];

/** Where a graphics asset file goes on import, by its file name; null for other files. */
export function graphicsImportPlace(fileName: string): ImportPlace | null {
  const lower = fileName.toLowerCase();
  if (SPRITE_ENDINGS.some((ending) => endsWithExt(lower, ending))) return { kind: 'sprite', folder: 'sprites', array: 'sprites' };
  if (lower.endsWith('.64c') || CHARSET_ENDINGS.some((ending) => endsWithExt(lower, ending))) return { kind: 'charset', folder: 'charsets', array: 'charsets' };
  if (endsWithExt(lower, '.atari8tiles')) return { kind: 'charset', folder: 'tiles', array: 'charsets' };
  if (TILEMAP_ENDINGS.some((ending) => endsWithExt(lower, ending))) return { kind: 'tilemap', folder: 'tiles', array: 'tilemaps' };
  if (endsWithExt(lower, '.shapes')) return { kind: 'shapes', folder: 'shapes', array: 'shapes' };
  return null;
}

export const IMPORT_WORDS: Record<GraphicsImportClass, string> = {
  sprite: 'sprite',
  charset: 'charset',
  tilemap: 'tile map',
  shapes: 'shape set',
};
