// The project manifest ("{name}.glimby"): reading with validation, the normalisations applied
// whenever it changes, and writing as two-space JSON with a final line feed. Keys this build
// does not know are carried through every rewrite untouched. Pure.
//
// Offers: ProjectManifest, AssetLists, AssetKind, ASSET_KINDS, MANIFEST_FORMAT,
// MANIFEST_VERSION, defaultManifest, parseManifest, isValidManifest, normaliseManifest,
// effectiveTargets, withFolderFill, withActiveTarget, withoutTarget, withAssets, withMain, withName,
// sameAssetLists, serialiseManifest, manifestsEqual.

export const MANIFEST_FORMAT = 'glimby-project';
export const MANIFEST_VERSION = 1;
export const UNTITLED_PROJECT = 'Untitled Project';

export const ASSET_KINDS = ['sprites', 'charsets', 'tilemaps', 'shapes', 'sounds', 'music'] as const;
export type AssetKind = (typeof ASSET_KINDS)[number];
export type AssetLists = Record<AssetKind, string[]>;

export interface ProjectManifest {
  format: string;
  version: number;
  name: string;
  target: string;
  targets: string[];
  main: string;
  folder?: string;
  assets: AssetLists & { [unknownKey: string]: unknown };
  [unknownKey: string]: unknown;
}

export type ManifestRead = { ok: true; manifest: ProjectManifest } | { ok: false; error: string };

const REQUIRED_ASSETS: readonly AssetKind[] = ['sprites', 'sounds', 'music'];
const OPTIONAL_ASSETS: readonly AssetKind[] = ['charsets', 'tilemaps', 'shapes'];

export const INVALID_MANIFEST = 'Invalid Glimby project manifest.';

export function newerFormatMessage(version: number): string {
  return `This project uses manifest format ${version}, and this build understands ${MANIFEST_VERSION}. Update Glimby Studio to open it.`;
}

export function emptyAssetLists(): AssetLists {
  return { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] };
}

// The workbench's manifest when no project is open.
export function defaultManifest(): ProjectManifest {
  return {
    format: MANIFEST_FORMAT,
    version: MANIFEST_VERSION,
    name: UNTITLED_PROJECT,
    target: 'c64',
    targets: ['c64'],
    main: 'src/main.cbs',
    assets: emptyAssetLists(),
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isStringArray = (value: unknown): value is string[] =>
  Array.isArray(value) && value.every((element) => typeof element === 'string');

export function isValidManifest(value: unknown): boolean {
  if (!isRecord(value)) return false;
  if (value.format !== MANIFEST_FORMAT || value.version !== MANIFEST_VERSION) return false;
  if (typeof value.name !== 'string' || typeof value.target !== 'string' || typeof value.main !== 'string') return false;
  if (value.targets !== undefined && !isStringArray(value.targets)) return false;
  const assets = value.assets;
  if (!isRecord(assets)) return false;
  if (!REQUIRED_ASSETS.every((kind) => isStringArray(assets[kind]))) return false;
  return OPTIONAL_ASSETS.every((kind) => assets[kind] === undefined || isStringArray(assets[kind]));
}

// Parses a manifest's text. The result is valid but not yet normalised (optional lists may
// be missing at run time until normaliseManifest fills them in).
export function parseManifest(text: string): ManifestRead {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, error: INVALID_MANIFEST };
  }
  if (isValidManifest(value)) return { ok: true, manifest: value as ProjectManifest };
  if (isRecord(value) && value.format === MANIFEST_FORMAT && typeof value.version === 'number' && value.version > MANIFEST_VERSION) {
    return { ok: false, error: newerFormatMessage(value.version) };
  }
  return { ok: false, error: INVALID_MANIFEST };
}

// `targets` (or nothing) with `target` put in front when it is missing.
export function effectiveTargets(manifest: Pick<ProjectManifest, 'target'> & { targets?: unknown }): string[] {
  const list = isStringArray(manifest.targets) ? manifest.targets : [];
  return list.includes(manifest.target) ? [...list] : [manifest.target, ...list];
}

// Sets a key, keeping the key order of the object; a new key goes right after `after`.
function withKey<T extends Record<string, unknown>>(object: T, key: string, value: unknown, after: string): T {
  if (key in object) return { ...object, [key]: value };
  const result: Record<string, unknown> = {};
  let placed = false;
  for (const [existing, existingValue] of Object.entries(object)) {
    result[existing] = existingValue;
    if (existing === after) {
      result[key] = value;
      placed = true;
    }
  }
  if (!placed) result[key] = value;
  return result as T;
}

// A manifest called "Untitled Project" takes its file's stem as name, unless the file is
// itself called untitled (or "untitled project"/"untitled-project").
function nameFromFile(name: string, manifestFileName: string): string {
  if (name !== UNTITLED_PROJECT && name !== 'Untitled C64 Project') return name;
  const stem = manifestFileName.replace(/\.glimby$/i, '');
  if (stem === '' || /^untitled([ -]project)?$/i.test(stem)) return name;
  return stem;
}

// The normalisations applied when a manifest is opened: the effective target list, the
// three optional asset lists filled in, and a name for an untitled manifest.
export function normaliseManifest(manifest: ProjectManifest, manifestFileName: string): ProjectManifest {
  let result = withKey(manifest, 'targets', effectiveTargets(manifest), 'target');
  let assets = result.assets;
  for (const kind of OPTIONAL_ASSETS) {
    if (assets[kind] === undefined) assets = { ...assets, [kind]: [] };
  }
  if (assets !== result.assets) result = { ...result, assets };
  const name = nameFromFile(result.name, manifestFileName);
  return name === result.name ? result : { ...result, name };
}

// When written for a known project path, a manifest without `folder` records the project
// folder; an existing `folder` is never changed.
export function withFolderFill(manifest: ProjectManifest, projectFolder: string | null): ProjectManifest {
  if (projectFolder === null || projectFolder === '' || typeof manifest.folder === 'string') return manifest;
  return withKey(manifest, 'folder', projectFolder, 'main');
}

// The active target moves to the front of the target list. Unchanged (the same object)
// when it already leads the list and is `target`.
export function withActiveTarget(manifest: ProjectManifest, id: string): ProjectManifest {
  const list = effectiveTargets(manifest);
  if (manifest.target === id && list[0] === id) return manifest;
  return { ...manifest, target: id, targets: [id, ...list.filter((target) => target !== id)] };
}

// Takes a target off the project's list; the last one stays. Removing the active target
// makes the next one in the list active.
export function withoutTarget(manifest: ProjectManifest, id: string): ProjectManifest {
  const list = effectiveTargets(manifest);
  if (list.length <= 1 || !list.includes(id)) return manifest;
  const targets = list.filter((target) => target !== id);
  return { ...manifest, target: manifest.target === id ? targets[0] : manifest.target, targets };
}

export function withMain(manifest: ProjectManifest, main: string): ProjectManifest {
  return manifest.main === main ? manifest : { ...manifest, main };
}

export function withName(manifest: ProjectManifest, name: string): ProjectManifest {
  return manifest.name === name ? manifest : { ...manifest, name };
}

export function sameAssetLists(a: Partial<AssetLists>, b: Partial<AssetLists>): boolean {
  return ASSET_KINDS.every((kind) => {
    const left = a[kind] ?? [];
    const right = b[kind] ?? [];
    return left.length === right.length && left.every((path, index) => path === right[index]);
  });
}

// Replaces the six lists; other keys of `assets` stay.
export function withAssets(manifest: ProjectManifest, lists: AssetLists): ProjectManifest {
  if (sameAssetLists(manifest.assets, lists)) return manifest;
  return { ...manifest, assets: { ...manifest.assets, ...lists } };
}

// Two-space JSON and one final line feed.
export function serialiseManifest(manifest: ProjectManifest): string {
  return `${JSON.stringify(manifest, null, 2)}\n`;
}

export function manifestsEqual(a: ProjectManifest, b: ProjectManifest): boolean {
  return a === b || serialiseManifest(a) === serialiseManifest(b);
}
