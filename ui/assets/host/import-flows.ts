// Asset files from outside the workbench: "Open file…" on an asset, and the workshops an
// import into the project loads. A file outside the project is copied into its folder (a .64c
// charset dump converted to JSON); a file already there of that name is never replaced.
import { errorText } from '../../bridge/bridge';
import { fileNameOf, relativePathIn, samePath } from '../../workbench/documents/document-model';
import { emptyAssetLists, type AssetLists, type WorkshopKey } from '../frame/workshops';
import { confirmDiscard, showAsset } from './asset-host';
import type { AssetFormat } from '../frame/workshop-contract';
import { projectFile } from './asset-flows';
import { parseTileMap } from './asset-files';
import { IMPORT_WORDS, freeFileName, graphicsImportPlace, isCharsetDump, routeSpriteFile, sourceTargetFamily, type ImportPlace } from './asset-names';
import { flowDeps as deps } from './flow-deps';
import type { HostProject } from './project-port';

interface ReadAsset {
  key: WorkshopKey;
  asset: unknown;
  format: AssetFormat;
}

/** Reads and parses an asset file for the workshop its class and name select. */
async function readForWorkshop(path: string, place: ImportPlace): Promise<ReadAsset> {
  const name = fileNameOf(path);
  const candidates: WorkshopKey[] =
    place.kind === 'sprite'
      ? [routeSpriteFile(name, sourceTargetFamily(deps.activeSourceText()))]
      : place.kind === 'charset'
        ? ['charset']
        : ['shapes'];
  if (place.kind === 'tilemap') {
    const { key, asset } = await parseTileMap(await deps.invoke<string>('read_source_file', { path }), path);
    return { key, asset, format: (await deps.format(key))! };
  }
  let lastError: unknown = 'No workshop in this build reads this file.';
  for (const key of candidates) {
    const format = await deps.format(key);
    if (!format) continue;
    try {
      if (format.binary && format.binary.extensions.some((ext) => name.toLowerCase().endsWith(ext))) {
        const bytes = await deps.invoke<number[]>('read_binary_file', { path });
        return { key, asset: format.binary.parse(Uint8Array.from(bytes), path), format };
      }
      return { key, asset: format.parse(await deps.invoke<string>('read_source_file', { path }), path), format };
    } catch (error) {
      lastError = error;
    }
  }
  throw lastError;
}

/** Whether anything is at the path; the core says without reading the file. */
async function exists(path: string): Promise<boolean> {
  try {
    return (await deps.invoke<unknown>('file_state', { path })) !== null;
  } catch {
    return false;
  }
}

/**
 * Puts a file into the project: in place when it already lies under its folder, else a copy
 * (a converted dump for .64c) under a name not taken yet. Returns the project-relative path.
 */
async function placeInProject(project: HostProject, path: string, place: ImportPlace, read: ReadAsset, copyName?: string): Promise<string> {
  const relative = relativePathIn(project.manifestPath, path);
  if (relative !== undefined && relative.toLowerCase().startsWith(`${place.folder}/`) && !isCharsetDump(path) && copyName === undefined) return relative;
  const wanted = copyName ?? (isCharsetDump(path) ? fileNameOf(path).replace(/\.64c$/i, '.c64charset.json') : fileNameOf(path));
  const taken = new Set<string>();
  let name = wanted;
  while (await exists(projectFile(project, `${place.folder}/${name}`))) {
    taken.add(name);
    name = freeFileName(wanted, (candidate) => taken.has(candidate));
  }
  const target = `${place.folder}/${name}`;
  if (isCharsetDump(path)) await deps.invoke('save_source_file', { path: projectFile(project, target), content: read.format.serialise(read.asset) });
  else await deps.invoke('copy_project_file', { path, nextPath: projectFile(project, target) });
  return target;
}

function listed(lists: AssetLists, array: ImportPlace['array'], relative: string): AssetLists {
  if (lists[array].some((path) => samePath(path, relative))) return lists;
  return { ...lists, [array]: [...lists[array], relative] };
}

const NO_PROJECT_TEXTS: Record<ImportPlace['kind'], string> = {
  sprite: 'Opened sprite. Save a project first to add it to the project assets.',
  charset: 'Opened charset. Save a project first to add it to project assets.',
  tilemap: 'Opened tile map. Save a project first to add it to the project assets.',
  shapes: 'Opened shape set. Save a project first to add it to project assets.',
};

function addedText(place: ImportPlace, relative: string): string {
  if (place.kind === 'charset' && place.folder === 'tiles') return `Added and opened tile set ${relative}`;
  return `Added and opened ${IMPORT_WORDS[place.kind]} ${relative}`;
}

/** Opens one asset file from outside in its workshop, copied into the open project if any. */
async function openFromOutside(path: string, place: ImportPlace, copyName?: string, given?: ReadAsset): Promise<void> {
  const project = deps.project();
  try {
    const read = given ?? (await readForWorkshop(path, place));
    if (!(await confirmDiscard([read.key]))) return;
    if (!project) {
      showAsset(read.key, read.asset, null);
      const tileSet = place.kind === 'charset' && (place.folder === 'tiles' || /\.atari8(tiles|charset)(\.json)?$/i.test(path));
      const text = tileSet ? 'Opened tile set. Save a project first to add it to project assets.' : NO_PROJECT_TEXTS[place.kind];
      deps.log('info', text);
      return;
    }
    const relative = await placeInProject(project, path, place, read, copyName);
    const assets = listed({ ...emptyAssetLists(), ...project.assets }, place.array, relative);
    if (assets !== project.assets) await deps.updateManifest({ assets });
    showAsset(read.key, read.asset, projectFile(project, relative));
    deps.log('success', addedText(place, relative));
  } catch (error) {
    deps.log('error', `Could not import ${IMPORT_WORDS[place.kind]} ${fileNameOf(path)}: ${errorText(error)}`);
  }
}

/**
 * "Open file…" for asset files: each opens in its own workshop, added to the project when
 * one is open. Returns the paths that are not graphics assets, for the caller to open.
 */
export async function openAssetFilesFromOutside(paths: readonly string[]): Promise<string[]> {
  const others: string[] = [];
  for (const path of paths) {
    const place = graphicsImportPlace(fileNameOf(path));
    if (place) await openFromOutside(path, place);
    else others.push(path);
  }
  return others;
}

export const CHARSET_IMPORT_FILTER = { name: 'Charset and tile files', extensions: ['c64charset.json', 'atari8tiles.json', 'atari8charset.json', 'json', '64c'] };

/**
 * The charset workshop's Import: a file chosen in a dialog is copied into the project and
 * opened, as any asset file from outside is. A file whose name does not tell its kind (a
 * plain .json) is read as a charset project and copied under its side's ending, so the
 * project lists it where the other charsets or tile sets are.
 */
export async function importCharsetFile(): Promise<void> {
  const chosen = (await deps.openDialog({ purpose: 'importCharset', filters: [CHARSET_IMPORT_FILTER] }))?.[0];
  if (!chosen) return;
  const name = fileNameOf(chosen);
  const known = graphicsImportPlace(name);
  if (known) {
    await openFromOutside(chosen, known);
    return;
  }
  const charsets: ImportPlace = { kind: 'charset', folder: 'charsets', array: 'charsets' };
  let read: ReadAsset;
  try {
    read = await readForWorkshop(chosen, charsets);
  } catch (error) {
    deps.log('error', `Could not import ${IMPORT_WORDS.charset} ${name}: ${errorText(error)}`);
    return;
  }
  const atari = (read.asset as { target?: unknown }).target === 'atari8';
  const base = name.replace(/\.json$/i, '');
  if (atari) await openFromOutside(chosen, { ...charsets, folder: 'tiles' }, `${base}.atari8tiles.json`, read);
  else await openFromOutside(chosen, charsets, `${base}.c64charset.json`, read);
}

/** A .64c dump read by the charset workshop's reader, as the JSON text of its charset project. */
export async function convertCharsetDump(path: string): Promise<string> {
  const format = await deps.format('charset');
  if (!format?.binary) throw 'No charset workshop in this build reads .64c files.';
  const bytes = await deps.invoke<number[]>('read_binary_file', { path });
  return format.serialise(format.binary.parse(Uint8Array.from(bytes), path));
}

// The order the workshops of an import are opened in; the last one stays visible.
const IMPORT_OPEN_ORDER: readonly WorkshopKey[] = ['sprites', 'atariSprites', 'atari7800Sprites', 'nesSprites', 'appleII', 'charset', 'shapes', 'tiles', 'atari7800Tiles', 'nesTiles'];

/**
 * After an import placed files in the project: the last imported file of each workshop is
 * loaded with its path as current file, the workshops opened in order (the last stays).
 */
export async function loadImportedAssets(relativePaths: readonly string[]): Promise<void> {
  const project = deps.project();
  if (!project) return;
  const lastOf = new Map<WorkshopKey, { asset: unknown; path: string }>();
  for (const relative of relativePaths) {
    const place = graphicsImportPlace(fileNameOf(relative));
    if (!place) continue;
    const path = projectFile(project, relative);
    try {
      const read = await readForWorkshop(path, place);
      lastOf.set(read.key, { asset: read.asset, path });
    } catch (error) {
      deps.log('error', `Could not import ${fileNameOf(relative)}: ${errorText(error)}`);
    }
  }
  const opening = IMPORT_OPEN_ORDER.filter((key) => lastOf.has(key));
  if (opening.length === 0 || !(await confirmDiscard(opening))) return;
  for (const key of opening) showAsset(key, lastOf.get(key)!.asset, lastOf.get(key)!.path);
}
