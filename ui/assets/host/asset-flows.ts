// The host's file flows for the graphics workshops: create, save, auto-save, open from the
// project tree, rename, delete, include export, and the lists of existing includes and
// export sources. Each flow awaits its commands in order and reports to the Output log.
import { errorText } from '../../bridge/bridge';
import { fileNameOf, relativePathIn, samePath } from '../../workbench/documents/document-model';
import { overwriteVerdict } from '../frame/overwrite-verdict';
import { readIncludeHeader } from '../frame/include-header';
import { defaultPaletteTable, readPaletteTable, withSharedPalettes } from '../frame/atari7800-palettes';
import type { CharsetSource, ExportSource, IncludeExtras } from '../frame/workshop-contract';
import {
  ASSET_SAVE_FILTER,
  ATARI_TILE_FILES,
  WORKSHOP_FILES,
  WORKSHOP_HEADINGS,
  emptyAssetLists,
  type AssetArray,
  type AssetLists,
  soundFiles,
  type FileWorkshopKey,
  type WorkshopFiles,
  type WorkshopKey,
} from '../frame/workshops';
import { assetHost, clearWorkshopTarget, confirmDiscard, hostServices, showAsset } from './asset-host';
import { amigaGateRefusal } from '../frame/tools-menu';
import {
  CREATE_TEXTS,
  EXPORT_RULES,
  SPRITE_OPEN_TEXTS,
  SPRITE_SOURCE_EXTENSIONS,
  charsetJsonBeside,
  checkRenameName,
  createFileName,
  freeFileName,
  hasExtension,
  hasFolderSeparator,
  isAtariFamily,
  isCharsetDump,
  routeSpriteFile,
  sourceTargetFamily,
} from './asset-names';
import { flowDeps as deps } from './flow-deps';
import { assetText, parseTileMap, withExtensionOf } from './asset-files';
import { askUserText } from '../../workbench/documents/ask-user';
import { trashedText } from '../../workbench/explorer/trash-texts';
import { flushPendingAutoSaves } from '../../common/auto-save-timer';
import { renameCurrentFiles, setCurrentFile, slotOf, workshopsHolding } from './host-state-model';
import { isSidTuneFile, openSidTune } from './sid-music-flows';
import type { HostProject } from './project-port';

// ---- Paths ---------------------------------------------------------------------------------

/** An absolute path inside the project folder, with the folder's own separator. */
export function projectFile(project: HostProject, relative: string): string {
  const separator = project.folder.includes('\\') ? '\\' : '/';
  const base = project.folder.endsWith(separator) ? project.folder : project.folder + separator;
  return base + relative.split('/').join(separator);
}

function relativeOf(project: HostProject, path: string): string | undefined {
  return relativePathIn(project.manifestPath, path);
}

/** Whether anything is at the path; the core says without reading the file. */
async function exists(path: string): Promise<boolean> {
  try {
    return (await deps.invoke<unknown>('file_state', { path })) !== null;
  } catch {
    return false;
  }
}

/** A file's bytes, or null when it cannot be read (most often: it does not exist). */
async function readBytes(path: string): Promise<Uint8Array | null> {
  try {
    return Uint8Array.from(await deps.invoke<number[]>('read_binary_file', { path }));
  } catch {
    return null;
  }
}

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

export function bankReplaceQuestion(shown: string): string {
  return `${shown} already holds other sample data, perhaps another song's of the same name. Replace it with this song's samples?`;
}

async function writeText(path: string, content: string): Promise<void> {
  await deps.invoke('save_source_file', { path, content });
}

function withPath(lists: AssetLists, array: AssetArray, relative: string): AssetLists | null {
  if (lists[array].some((listed) => samePath(listed, relative))) return null;
  return { ...lists, [array]: [...lists[array], relative] };
}

/** Adds a path to a manifest array and writes the manifest, when it is not listed yet. */
async function listInManifest(project: HostProject, array: AssetArray, relative: string): Promise<void> {
  const assets = withPath({ ...emptyAssetLists(), ...project.assets }, array, relative);
  if (assets) await deps.updateManifest({ assets });
}

const ARRAY_OF: Record<FileWorkshopKey, AssetArray> = {
  sprites: 'sprites',
  nesSprites: 'sprites',
  atariSprites: 'sprites',
  atari7800Sprites: 'sprites',
  appleII: 'sprites',
  charset: 'charsets',
  shapes: 'shapes',
  tiles: 'tilemaps',
  nesTiles: 'tilemaps',
  atari7800Tiles: 'tilemaps',
  sidMusic: 'music',
  sound: 'sounds',
  music: 'music',
};

/** The file conventions of a workshop now (the charset's depend on the machine). */
function filesOf(key: FileWorkshopKey): WorkshopFiles {
  const target = assetHost.get().workshopTarget ?? deps.project()?.buildTarget ?? '';
  if (key === 'sound') return soundFiles(target);
  if (key !== 'charset') return WORKSHOP_FILES[key];
  return isAtariFamily(target) ? ATARI_TILE_FILES : WORKSHOP_FILES.charset;
}

// ---- Create --------------------------------------------------------------------------------

export async function createAsset(key: FileWorkshopKey, typed: string, options?: unknown): Promise<boolean> {
  const texts = CREATE_TEXTS[key];
  const project = deps.project();
  if (!project || !deps.desktop()) {
    deps.log('info', texts.noProject);
    return false;
  }
  const apple2Mode = (options as { mode?: string } | undefined)?.mode === 'lores' ? 'lores' : 'hires';
  // The charset workshop says which side it shows; only without that does the build target decide.
  const askedVariant = (options as { variant?: string } | undefined)?.variant;
  const atariCharset = askedVariant === 'atari8' || askedVariant === 'c64' ? askedVariant === 'atari8' : isAtariFamily(project.buildTarget);
  // A sound's extension follows the machine it is made for (the workshop passes it).
  const soundTarget = (options as { target?: string } | undefined)?.target ?? assetHost.get().workshopTarget ?? project.buildTarget;
  const variantFiles = key === 'charset' && atariCharset ? ATARI_TILE_FILES : key === 'sound' ? soundFiles(soundTarget) : WORKSHOP_FILES[key];
  const wanted = createFileName(key, typed.trim(), variantFiles.extension, {
    buildTarget: key === 'charset' ? (atariCharset ? 'atari800' : 'c64') : project.buildTarget,
    apple2Mode,
  });
  if (hasFolderSeparator(wanted)) {
    deps.log('error', texts.separators);
    return false;
  }
  const format = await deps.format(key);
  if (!format) {
    deps.log('error', `${texts.failed}${WORKSHOP_HEADINGS[key]} is not part of this build.`);
    return false;
  }
  if (!(await confirmDiscard([key]))) return false;
  try {
    // An existing file of that name is never replaced: the new asset takes the next free name.
    const listed = new Set(Object.values(project.assets).flat().map((path) => path.toLowerCase()));
    const takenNames = new Set<string>();
    const taken = (name: string) => listed.has(`${variantFiles.folder}/${name}`.toLowerCase()) || takenNames.has(name);
    let fileName = freeFileName(wanted, taken);
    while (await exists(projectFile(project, `${variantFiles.folder}/${fileName}`))) {
      takenNames.add(fileName);
      fileName = freeFileName(wanted, taken);
    }
    const relative = `${variantFiles.folder}/${fileName}`;
    const path = projectFile(project, relative);
    // A new Atari 7800 asset takes the project's palette table.
    const sharedPalettes = readPaletteTable(project.atari7800ColourRam, project.atari7800Palettes) ?? undefined;
    const asset = format.fresh(fileName, { firstCharset: project.assets.charsets[0], options, sharedPalettes });
    await writeText(path, format.serialise(asset));
    await listInManifest(project, ARRAY_OF[key], relative);
    showAsset(key, asset, path);
    deps.log('success', `${key === 'charset' && variantFiles === ATARI_TILE_FILES ? 'Created new tile set' : texts.created} ${relative}`);
    return true;
  } catch (error) {
    deps.log('error', `${texts.failed}${errorText(error)}`);
    return false;
  }
}

// ---- Save and auto-save --------------------------------------------------------------------

function outsideQuestion(file: string, folder: string): string {
  return `${file} is outside ${folder}, the project folder.

Glimby Studio records assets by their path inside the project, so this file would be saved and kept open in the workshop, but not added to the project or shown in the project tree.

Save it outside the project? Choose Cancel and pick a folder inside it to keep it part of the project.`;
}

async function writeAsset(key: FileWorkshopKey, asset: unknown, path: string, quiet: boolean): Promise<string | null> {
  const label = filesOf(key).label;
  const project = deps.project();
  try {
    await writeText(path, await assetText(key, asset));
  } catch (error) {
    deps.log('error', `Could not save ${label}: ${errorText(error)}`);
    return null;
  }
  // An auto-save writes the current file it was given, which may have been forgotten since.
  if (!quiet) assetHost.update((state) => setCurrentFile(state, key, path));
  const relative = project ? relativeOf(project, path) : undefined;
  if (project && relative !== undefined) {
    try {
      await listInManifest(project, ARRAY_OF[key], relative);
    } catch (error) {
      deps.log('error', `Could not save ${label}: ${errorText(error)}`);
      return null;
    }
  }
  if (!quiet) {
    deps.log(
      'success',
      relative !== undefined ? `Saved ${label} ${relative}` : `Saved ${label} ${path} outside the project, so the project does not list it.`,
    );
  }
  return path;
}

export async function saveAsset(key: FileWorkshopKey, asset: unknown): Promise<string | null> {
  const project = deps.project();
  const files = filesOf(key);
  let path = slotOf(assetHost.get(), key).currentFile;
  // A charset read from a binary dump is saved as JSON beside it, never over it.
  if (path && isCharsetDump(path)) path = charsetJsonBeside(path);
  if (!path) {
    const defaultPath = project ? projectFile(project, files.defaultSavePath) : fileNameOf(files.defaultSavePath);
    const chosen = await deps.saveDialog({ purpose: files.purpose, defaultPath, filters: [ASSET_SAVE_FILTER] });
    if (!chosen) return null;
    path = withExtensionOf(key, asset, chosen, files);
    // The dialog asked about replacing the name typed, not the one with its extension added.
    if (path !== chosen && (await exists(path)) && !(await deps.ask(`${fileNameOf(path)} already exists. Replace it?`, 'Replace'))) return null;
    if (project && relativeOf(project, path) === undefined) {
      const file = fileNameOf(path);
      if (!(await deps.ask(outsideQuestion(file, project.folder), 'Save'))) {
        deps.log('info', `${file} was not saved. Choose a folder inside ${project.folder} to keep it in the project.`);
        return null;
      }
    }
  }
  return writeAsset(key, asset, path, false);
}

/**
 * The silent save to a workshop's current file. The workshop's props bind the file the
 * edits belong to, so a save still pending when another asset loads writes its own file.
 */
export async function autoSaveAsset(key: FileWorkshopKey, asset: unknown, file?: string | null): Promise<string | null> {
  const path = file ?? slotOf(assetHost.get(), key).currentFile;
  if (!path || isCharsetDump(path)) return null;
  return writeAsset(key, asset, path, true);
}

// ---- Open from the project tree ------------------------------------------------------------

async function readAsset(key: WorkshopKey, path: string): Promise<unknown> {
  const format = await deps.format(key);
  if (!format) throw `${WORKSHOP_HEADINGS[key]} is not part of this build.`;
  if (format.binary && format.binary.extensions.some((ext) => path.toLowerCase().endsWith(ext))) {
    const bytes = await deps.invoke<number[]>('read_binary_file', { path });
    return format.binary.parse(Uint8Array.from(bytes), path);
  }
  return format.parse(await deps.invoke<string>('read_source_file', { path }), path);
}

/** The Sound Editor and Music Workshop open for the Amiga only with the "Amiga editors" setting. */
function passesAmigaGate(key: WorkshopKey, target: string): boolean {
  const refusal = amigaGateRefusal(key, target, hostServices().amigaEditors());
  if (refusal) deps.log('info', refusal);
  return refusal === null;
}

async function loadInto(key: WorkshopKey, asset: unknown, path: string | null): Promise<boolean> {
  await flushPendingAutoSaves();
  if (!(await confirmDiscard([key]))) return false;
  showAsset(key, asset, path);
  return true;
}

export async function openProjectAsset(relative: string, array: AssetArray): Promise<void> {
  const project = deps.project();
  if (!deps.desktop() || !project) {
    deps.log('info', 'Open project assets is available in the installed desktop application.');
    return;
  }
  const path = projectFile(project, relative);
  switch (array) {
    case 'sprites': {
      clearWorkshopTarget();
      const key = routeSpriteFile(fileNameOf(relative), sourceTargetFamily(deps.activeSourceText()));
      try {
        if (await loadInto(key, await readAsset(key, path), path)) deps.log('success', `${SPRITE_OPEN_TEXTS[key]} ${relative}`);
      } catch (error) {
        deps.log('error', `Could not open sprite ${relative}: ${errorText(error)}`);
      }
      return;
    }
    case 'charsets': {
      clearWorkshopTarget();
      try {
        if (await loadInto('charset', await readAsset('charset', path), path)) {
          const tileSet = /\.atari8(tiles|charset)(\.json)?$/i.test(relative);
          deps.log('success', `${tileSet ? 'Opened tile set' : 'Opened charset'} ${relative}`);
        }
      } catch (error) {
        deps.log('error', `Could not open sprite ${relative}: ${errorText(error)}`);
      }
      return;
    }
    case 'tilemaps': {
      let text: string;
      try {
        text = await deps.invoke<string>('read_source_file', { path });
      } catch (error) {
        deps.log('error', `Could not open tile map ${relative}: ${errorText(error)}`);
        return;
      }
      let read: { key: WorkshopKey; asset: unknown };
      try {
        read = await parseTileMap(text, path);
      } catch (error) {
        deps.log('error', `Could not open tile map ${relative}: ${errorText(error)}`);
        return;
      }
      if (await loadInto(read.key, read.asset, path)) deps.log('success', `Opened ${relative} in the Tilemap Editor.`);
      return;
    }
    case 'shapes':
      try {
        if (await loadInto('shapes', await readAsset('shapes', path), path)) deps.log('success', `Opened ${relative} in the Portable Shapes Editor.`);
      } catch (error) {
        deps.log('error', `Could not open shape set ${relative}: ${errorText(error)}`);
      }
      return;
    case 'sounds':
      try {
        const sound = (await readAsset('sound', path)) as { apiTarget?: string };
        // A sound opens for its own machine, behind the same Amiga gate as the Tools menu.
        const target = sound.apiTarget ?? project.buildTarget;
        if (!passesAmigaGate('sound', target)) return;
        if (await loadInto('sound', sound, path)) {
          assetHost.update((state) => ({ ...state, workshopTarget: target }));
          deps.log('success', `Opened ${relative} in the Sound Editor.`);
        }
      } catch (error) {
        deps.log('error', `Could not open sound ${relative}: ${errorText(error)}`);
      }
      return;
    case 'music':
      if (array === 'music' && isSidTuneFile(relative)) return openSidTune(path, relative);
      if (/\.glimbymusic\.json$/i.test(relative)) {
        try {
          if (!passesAmigaGate('music', project.buildTarget)) return;
          if (await loadInto('music', await readAsset('music', path), path)) deps.log('success', `Opened ${relative} in the Music Workshop.`);
        } catch (error) {
          deps.log('error', `Could not open ${relative}: ${errorText(error)}`);
        }
        return;
      }
      deps.log('info', `${fileNameOf(relative)} is neither a song nor a SID tune; import it from the Music Workshop.`);
      return;
  }
}

// ---- Rename and delete ---------------------------------------------------------------------

const DELETE_TEXTS: Partial<Record<WorkshopKey, string>> = {
  sprites: 'The deleted sprite was closed in the Sprite Workshop.',
  nesSprites: 'The deleted sprite was closed in the NES Sprite Workshop.',
  atariSprites: 'The deleted sprite was closed in the Atari Sprite Workshop.',
  atari7800Sprites: 'The deleted sprite was closed in the Atari 7800 Sprite Workshop.',
  shapes: 'The deleted shape set was closed in the Portable Shapes Editor.',
  tiles: 'The deleted tile map was closed in the Tilemap Editor.',
  nesTiles: 'The deleted tile map was closed in the NES Tilemap Editor.',
  atari7800Tiles: 'The deleted tile map was closed in the Atari 7800 Tilemap Editor.',
  sidMusic: 'The deleted SID tune was closed in the SID Music Workshop.',
  music: 'The deleted song was closed in the Music Workshop.',
};

function deleteText(key: WorkshopKey, relative: string): string | undefined {
  if (key !== 'charset') return DELETE_TEXTS[key];
  return /\.atari8(tiles|charset)(\.json)?$/i.test(relative)
    ? 'The deleted tile set was closed in the Charset/Tile Editor.'
    : 'The deleted charset was closed in the Charset/Tile Editor.';
}

const askForName = (name: string): Promise<string | null> => askUserText('Rename asset', name);

/** Renames an asset in its folder. `typed` comes from the tree's inline editor, or null to ask. */
export async function renameAsset(relative: string, array: AssetArray, typed: string | null = null, prompt = askForName): Promise<void> {
  const current = fileNameOf(relative);
  const raw = typed ?? (await prompt(current));
  if (raw === null) return;
  const check = checkRenameName(raw, current);
  if (check.kind === 'ignore') return;
  // A pending auto-save would otherwise write the old name back after the rename.
  await flushPendingAutoSaves();
  if (check.kind === 'refuse') {
    deps.log('error', check.message);
    return;
  }
  const project = deps.project();
  if (!deps.desktop() || !project) {
    deps.log('info', 'Rename is available in the installed desktop application.');
    return;
  }
  const folder = relative.includes('/') ? relative.slice(0, relative.lastIndexOf('/') + 1) : '';
  const next = `${folder}${check.name}`;
  const from = projectFile(project, relative);
  const to = projectFile(project, next);
  try {
    deps.noteAssetRename();
    await deps.invoke('rename_project_file', { path: from, nextPath: to });
    const assets = { ...emptyAssetLists(), ...project.assets };
    assets[array] = assets[array].map((listed) => (samePath(listed, relative) ? next : listed));
    assetHost.update((state) => renameCurrentFiles(state, samePath, from, to));
    await deps.updateManifest({ assets });
    deps.log('success', `Renamed ${relative} to ${next}`);
  } catch (error) {
    deps.log('error', `Could not rename ${relative}: ${errorText(error)}`);
  }
}

export async function deleteAsset(relative: string, array: AssetArray): Promise<void> {
  const project = deps.project();
  if (!project) return;
  // A pending auto-save would otherwise bring the deleted file back.
  await flushPendingAutoSaves();
  const path = projectFile(project, relative);
  try {
    if (deps.desktop()) await deps.invoke('delete_project_file', { path });
    const assets = { ...emptyAssetLists(), ...project.assets };
    assets[array] = assets[array].filter((listed) => !samePath(listed, relative));
    await deps.updateManifest({ assets });
    const holding = workshopsHolding(assetHost.get(), samePath, path);
    if (holding.length > 0) {
      assetHost.update((state) => {
        const slots = { ...state.slots };
        for (const key of holding) delete slots[key];
        return { ...state, slots, open: state.open !== null && holding.includes(state.open) ? null : state.open };
      });
      for (const key of holding) {
        const text = deleteText(key, relative);
        if (text) deps.log('info', text);
      }
    }
    deps.log('success', trashedText(relative));
  } catch (error) {
    deps.log('error', `Could not delete ${relative}: ${errorText(error)}`);
  }
}

// ---- Include export ------------------------------------------------------------------------

export async function exportInclude(key: WorkshopKey, rawName: string, text: string, extra?: IncludeExtras): Promise<string | null> {
  const rule = EXPORT_RULES[key];
  const project = deps.project();
  if (!rule || !project || !deps.desktop()) return null;
  const name = rule.check(rawName);
  if (name === null) {
    deps.log('error', rule.badName);
    return null;
  }
  const shown = `src/${name}`;
  const path = projectFile(project, shown);
  let existing: string | null = null;
  try {
    existing = await deps.invoke<string>('read_source_file', { path });
  } catch {
    // A file that cannot be read as text is refused below only if it exists at all.
    existing = (await exists(path)) ? '' : null;
  }
  const headerTarget = readIncludeHeader(text)?.target ?? '';
  const expectedTarget = rule.expectedTarget === 'header' ? headerTarget : rule.expectedTarget === 'none' ? '' : rule.expectedTarget;
  const messageTarget =
    rule.messageTarget === 'header'
      ? headerTarget
      : rule.messageTarget === 'header-or-portable'
        ? headerTarget || 'portable'
        : rule.messageTarget === 'none'
          ? ''
          : rule.messageTarget;
  const verdict = overwriteVerdict({ existingText: existing, path: shown, kind: rule.kind, expectedTarget, messageTarget: messageTarget || undefined });
  if (!verdict.allowed) {
    deps.log('error', verdict.message);
    return null;
  }
  if (verdict.verdict === 'safe' && existing !== text && !(await deps.ask(verdict.message, 'Replace'))) return null;
  if (extra?.bank) {
    // The sample bank goes beside the include that embeds it. Two songs of one name share the
    // bank's name, so one whose bytes differ is replaced only when the user says so, and it is
    // written first: a bank that cannot be written leaves the include as it was.
    const bankPath = path.slice(0, path.length - fileNameOf(path).length) + extra.bank.name;
    const bankShown = shown.slice(0, shown.length - fileNameOf(shown).length) + extra.bank.name;
    const present = await readBytes(bankPath);
    if (present !== null && !sameBytes(present, extra.bank.bytes) && !(await deps.ask(bankReplaceQuestion(bankShown), 'Replace'))) return null;
    try {
      await deps.invoke('save_binary_file', { path: bankPath, bytes: Array.from(extra.bank.bytes) });
    } catch (error) {
      deps.log('error', `Could not write the sample bank ${bankShown}: ${errorText(error)}`);
      return null;
    }
  }
  try {
    await writeText(path, text);
  } catch (error) {
    deps.log('error', `${rule.failed}${errorText(error)}`);
    return null;
  }
  deps.openDocument(path, text);
  deps.log('success', `${rule.created}${name}${rule.createdSuffix ?? ''}`);
  return path;
}

/**
 * The text of `src/{name}`, read for the charset export's range adoption. Null when the
 * name (trimmed, a backslash read as "/") is empty or leaves src/, or the file cannot be read.
 */
export async function loadExportIncludeText(name: string): Promise<string | null> {
  const project = deps.project();
  const clean = name.trim().replace(/\\/g, '/');
  if (!project || clean === '' || clean.includes('/') || clean.includes('..')) return null;
  try {
    return await deps.invoke<string>('read_source_file', { path: projectFile(project, `src/${clean}`) });
  } catch {
    return null;
  }
}

/** The file names of the existing generated includes of a kind under src/, sorted. */
export async function loadExportNames(key: WorkshopKey): Promise<string[]> {
  const rule = EXPORT_RULES[key];
  const project = deps.project();
  if (!rule || !project) return [];
  const files = await deps.invoke<string[]>('list_project_files', { projectPath: project.manifestPath });
  const includes = files.filter((file) => /^src\//i.test(file) && /\.cbi$/i.test(file));
  if (key === 'nesTiles') return includes.map((file) => file.slice(4));
  const names: string[] = [];
  for (const file of includes) {
    try {
      const text = await deps.invoke<string>('read_source_file', { path: projectFile(project, file) });
      if (readIncludeHeader(text)?.kind === rule.kind) names.push(fileNameOf(file));
    } catch {
      // Unreadable includes are left out of the list.
    }
  }
  return names.sort((a, b) => a.localeCompare(b));
}

/** Every sprite asset of the workshop's machine, the in-memory one standing for the current file. */
export async function loadExportSources(key: WorkshopKey, current: unknown): Promise<ExportSource[]> {
  const project = deps.project();
  const currentFile = slotOf(assetHost.get(), key).currentFile;
  const ownSource: ExportSource = { id: currentFile ?? 'current', name: currentFile ? fileNameOf(currentFile) : 'sprite', project: current };
  const extension = SPRITE_SOURCE_EXTENSIONS[key];
  if (!project || !extension) return [ownSource];
  const format = await deps.format(key);
  const sources: ExportSource[] = [];
  for (const relative of project.assets.sprites) {
    if (!hasExtension(relative, extension)) continue;
    const path = projectFile(project, relative);
    if (currentFile && samePath(currentFile, path)) {
      sources.push({ ...ownSource, id: path });
      continue;
    }
    if (!format) continue;
    try {
      sources.push({ id: path, name: fileNameOf(relative), project: format.parse(await deps.invoke<string>('read_source_file', { path }), path) });
    } catch {
      // Unreadable sources are skipped.
    }
  }
  const all = sources.some((source) => source.project === current) ? sources : [ownSource, ...sources];
  if (key !== 'atari7800Sprites') return all;
  const table = readPaletteTable(project.atari7800ColourRam, project.atari7800Palettes) ?? defaultPaletteTable();
  // The open sprite keeps its identity: the export dialog ticks it by that.
  return all.map((source) => (source.project === current ? source : { ...source, project: withSharedPalettes(source.project as object, table) }));
}

/** Every sound of the project, the in-memory one standing for the current file; the workshop keeps those of its machine. */
export async function loadSoundExportSources(current: unknown): Promise<ExportSource[]> {
  const project = deps.project();
  const currentFile = slotOf(assetHost.get(), 'sound').currentFile;
  const ownSource: ExportSource = { id: currentFile ?? 'current', name: currentFile ? fileNameOf(currentFile) : 'sound', project: current };
  const format = await deps.format('sound');
  if (!project || !format) return [ownSource];
  const sources: ExportSource[] = [ownSource];
  for (const relative of project.assets.sounds) {
    const path = projectFile(project, relative);
    if (currentFile && samePath(currentFile, path)) continue;
    try {
      sources.push({ id: path, name: fileNameOf(relative), project: format.parse(await deps.invoke<string>('read_source_file', { path }), path) });
    } catch {
      // Files that are not sounds of this editor are left out.
    }
  }
  return sources;
}

/** The project's C64 charsets, read for the C64 tile map's glyph previews; unreadable ones are skipped. */
export async function loadCharsetSources(): Promise<CharsetSource[]> {
  const project = deps.project();
  if (!project) return [];
  const format = await deps.format('charset');
  if (!format) return [];
  const sources: CharsetSource[] = [];
  for (const relative of project.assets.charsets) {
    if (!/\.(c64charset|charset)(\.json)?$/i.test(relative)) continue;
    const path = projectFile(project, relative);
    try {
      sources.push({ id: path, name: fileNameOf(relative), path: relative, project: format.parse(await deps.invoke<string>('read_source_file', { path }), path) });
    } catch {
      // Unreadable charsets are left out of the list.
    }
  }
  return sources;
}
