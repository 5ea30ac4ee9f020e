// Decisions of the project watcher's poll: which files changed on disk, what the manifest's
// asset lists are by the folders, which sources to open and which tabs to close, and what
// to log. Pure: the watcher service feeds it the listing, its baseline and the documents.
import { isDirty, type Document } from '../documents/document-model';
import { isSourceFile, TEXT_EXTENSIONS } from '../shell/file-classes';
import type { AssetLists } from './manifest-model';

export interface FileState {
  path: string;
  modified: number;
  size: number;
}

export interface PollInput {
  // The project file list as last listed.
  previous: readonly string[];
  states: readonly FileState[];
  // Relative path → "modified:size" from the previous poll.
  baseline: ReadonlyMap<string, string>;
  // Set after a project change and whenever our own writes settle, or while one is in flight:
  // this poll only records keys and reports nothing.
  rebaseline: boolean;
  // Relative paths (any case) that an open document holds.
  openPaths: ReadonlySet<string>;
}

export interface PollResult {
  files: string[];
  listChanged: boolean;
  added: string[];
  removed: string[];
  baseline: Map<string, string>;
  changed: string[];
}

const hasDotSegment = (path: string) => path.startsWith('.') || path.includes('/.');

// The openable-text rule by a set lookup of the last extension: a poll runs it on every
// listed file, so it must not scan a suffix list per file.
const TEXT_FILE_EXTENSIONS = new Set<string>(['cbs', 'cbi', 'bas', ...TEXT_EXTENSIONS]);

function isTextPath(path: string): boolean {
  const dot = path.lastIndexOf('.');
  return dot > path.lastIndexOf('/') && TEXT_FILE_EXTENSIONS.has(path.slice(dot + 1).toLowerCase());
}

export function relativeKey(path: string): string {
  return path.replace(/\\/g, '/').toLowerCase();
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((path, index) => path === b[index]);
}

export function pollStep(input: PollInput): PollResult {
  const files = input.states.map((state) => state.path);
  const listChanged = !sameList(files, input.previous);
  let added: string[] = [];
  let removed: string[] = [];
  if (listChanged) {
    const before = new Set(input.previous);
    const after = new Set(files);
    added = files.filter((path) => !before.has(path));
    removed = input.previous.filter((path) => !after.has(path));
  }
  const baseline = new Map<string, string>();
  const changed: string[] = [];
  for (const state of input.states) {
    if (!isTextPath(state.path) || hasDotSegment(state.path)) continue;
    const key = `${state.modified}:${state.size}`;
    baseline.set(state.path, key);
    const old = input.baseline.get(state.path);
    if (!input.rebaseline && old !== undefined && old !== key && !input.openPaths.has(relativeKey(state.path))) changed.push(state.path);
  }
  changed.sort();
  return { files, listChanged, added, removed, baseline, changed };
}

// Which manifest list a path belongs to: folder prefixes (any depth below) and suffixes.
interface AssetRule {
  list: keyof AssetLists;
  folders: readonly string[];
  suffixes: readonly string[];
}

const pair = (...stems: string[]) => stems.flatMap((stem) => [stem, `${stem}.json`]);

export const SPRITE_SUFFIXES = pair('.sprite', '.c64sprite', '.nessprite', '.atari8sprite', '.atari7800sprite', '.apple2graphics', '.apple2lores');
export const TILEMAP_SUFFIXES = pair('.tilemap', '.c64tilemap', '.nestilemap', '.atari7800tilemap');

// Charsets come first from charsets/, then the Atari tile sets from tiles/.
const ASSET_RULES: readonly AssetRule[] = [
  { list: 'sprites', folders: ['sprites'], suffixes: SPRITE_SUFFIXES },
  { list: 'charsets', folders: ['charsets'], suffixes: ['.64c', ...pair('.charset', '.c64charset', '.atari8charset')] },
  { list: 'charsets', folders: ['tiles'], suffixes: pair('.atari8tiles') },
  { list: 'tilemaps', folders: ['tiles'], suffixes: TILEMAP_SUFFIXES },
  { list: 'shapes', folders: ['shapes'], suffixes: pair('.shapes') },
  {
    list: 'sounds',
    folders: ['sound', 'sounds'],
    suffixes: ['.json', '.bin', '.c64sound.json', '.nessound.json', '.amigasound.json', '.c64sound', '.sound', '.sfx'],
  },
  {
    list: 'music',
    folders: ['music'],
    suffixes: ['.json', '.bin', '.glimbymusic.json', '.c64music.json', '.c64music', '.music', '.mod', '.sng', '.ftm', '.fmt', '.wav', '.8svx', '.svx'],
  },
];

const RULES_BY_FOLDER = new Map<string, AssetRule[]>();
for (const rule of ASSET_RULES) {
  for (const folder of rule.folders) RULES_BY_FOLDER.set(folder, [...(RULES_BY_FOLDER.get(folder) ?? []), rule]);
}

export function assetListsFromPaths(paths: readonly string[]): AssetLists {
  const lists: AssetLists = { sprites: [], charsets: [], tilemaps: [], shapes: [], sounds: [], music: [] };
  // Tile-set charsets come after every charsets/ entry, so they wait in their own list.
  const tileCharsets: string[] = [];
  for (const path of paths) {
    const slash = path.indexOf('/');
    if (slash < 0) continue;
    const rules = RULES_BY_FOLDER.get(path.slice(0, slash).toLowerCase());
    if (!rules) continue;
    const lower = path.toLowerCase();
    for (const rule of rules) {
      if (!rule.suffixes.some((suffix) => lower.endsWith(suffix))) continue;
      if (rule.list === 'charsets' && rule.folders[0] === 'tiles') tileCharsets.push(path);
      else lists[rule.list].push(path);
    }
  }
  lists.charsets.push(...tileCharsets);
  return lists;
}

export interface DocumentChange {
  // Sources new to the listing that no document holds: to be read and appended.
  open: string[];
  // Ids of clean documents inside the project whose source file left the listing.
  close: string[];
}

// Only sources that appeared since the last listing are opened, so tabs the user closed do
// not come back on every change of the file list.
export function documentChanges(
  added: readonly string[],
  files: readonly string[],
  documents: readonly Document[],
): DocumentChange {
  const held = new Set(documents.flatMap((document) => (document.relativePath ? [relativeKey(document.relativePath)] : [])));
  const open = added.filter((path) => isSourceFile(path) && !held.has(relativeKey(path)));
  const listed = new Set(files.map(relativeKey));
  const close = documents
    .filter((document) => document.relativePath !== undefined && isSourceFile(document.name))
    .filter((document) => !listed.has(relativeKey(document.relativePath!)) && !isDirty(document))
    .map((document) => document.id);
  return { open, close };
}

export function changeLogLine(added: number, removed: number): string {
  const parts: string[] = [];
  if (added > 0) parts.push(`detected ${added} new file${added === 1 ? '' : 's'}`);
  if (removed > 0) parts.push(`${removed} file${removed === 1 ? '' : 's'} removed`);
  return parts.length === 0 ? 'Project files changed on disk.' : `Project files changed on disk — ${parts.join('; ')}`;
}
