// Project search and replace in files. One search at a time counts; a late answer to an older
// one is dropped. A plain search is the core's; with Whole word or Regular expression the
// workbench reads the files and matches them itself, with the core's limits. Replacing acts
// only on the files the user ticked in the preview: an open file changes in its editor (one
// undo step there, saved by the user), any other file is written, and Undo replace puts
// back what was there.
import { useSyncExternalStore } from 'react';
import { errorText, invoke } from '../../bridge/bridge';
import { revealLocation, setDocumentContent, writeDocumentFile } from '../documents/document-actions';
import { joinPath, projectFolderOf, samePath } from '../documents/document-model';
import { getDocumentState, updateDocumentState } from '../documents/document-store';
import { getProjectState, subscribeProject } from '../project/project';
import { TEXT_EXTENSIONS } from '../shell/file-classes';
import { selectBottomTab } from '../shell/layout-state';
import { log } from '../shell/output-log';
import {
  PLAIN_SEARCH,
  SEARCH_LIMITS,
  matchSelection,
  replaceInText,
  searchFileText,
  searchLogLine,
  searchPattern,
  type ReplacedLine,
  type SearchMatch,
  type SearchOptions,
  type SearchResult,
} from './search-model';

export interface ReplacePreviewFile {
  path: string;
  lines: ReplacedLine[];
  count: number;
}

export interface ReplaceState {
  replacement: string;
  preview: ReplacePreviewFile[] | null;
  ticked: readonly string[];
  busy: boolean;
  // What the last replacement wrote, so Undo replace can put it back.
  undo: { path: string; before: string; after: string; open: boolean }[] | null;
}

export interface SearchState {
  query: string | null;
  options: SearchOptions;
  result: SearchResult | null;
  pending: boolean;
  projectPath: string | null;
  replace: ReplaceState;
}

const NO_REPLACE: ReplaceState = { replacement: '', preview: null, ticked: [], busy: false, undo: null };

let state: SearchState = { query: null, options: PLAIN_SEARCH, result: null, pending: false, projectPath: null, replace: NO_REPLACE };
let generation = 0;
const listeners = new Set<() => void>();
const formListeners = new Set<() => void>();

function update(patch: Partial<SearchState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

function updateReplace(patch: Partial<ReplaceState>): void {
  update({ replace: { ...state.replace, ...patch } });
}

export function getSearchState(): SearchState {
  return state;
}

export function useSearchState(): SearchState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getSearchState,
    getSearchState,
  );
}

// Ctrl+Shift+F asks the Explorer's search form to open.
export function openSearchForm(): void {
  for (const listener of [...formListeners]) listener();
}

export function onSearchFormRequest(listener: () => void): () => void {
  formListeners.add(listener);
  return () => formListeners.delete(listener);
}

export const SEARCH_EXTENSIONS = ['cbs', 'cbi', 'bas', ...TEXT_EXTENSIONS];
const LARGEST_FILE_CHARACTERS = 2 * 1024 * 1024;

function absolutePath(projectPath: string, relativePath: string): string {
  const separator = projectPath.includes('\\') ? '\\' : '/';
  return joinPath(projectFolderOf(projectPath), relativePath.replace(/\//g, separator));
}

function openDocument(path: string) {
  return getDocumentState().documents.find((document) => document.path && samePath(document.path, path));
}

// What the user sees: an open file's text, else the file on disk (null when unreadable).
async function currentText(path: string): Promise<string | null> {
  const open = openDocument(path);
  if (open) return open.content;
  try {
    return await invoke<string>('read_source_file', { path });
  } catch {
    return null;
  }
}

function searchable(relativePath: string): boolean {
  if (relativePath.split('/').some((segment) => segment.startsWith('.'))) return false;
  const dot = relativePath.lastIndexOf('.');
  return dot > relativePath.lastIndexOf('/') && SEARCH_EXTENSIONS.includes(relativePath.slice(dot + 1).toLowerCase());
}

async function searchInWorkbench(projectPath: string, query: string, options: SearchOptions, pattern: RegExp): Promise<SearchResult> {
  // A whole word is first of all the text itself: the core narrows the files quickly.
  // An open file counts with its unsaved text, whatever the disk holds.
  const openFiles = getDocumentState().documents.flatMap((document) => (document.path && document.relativePath ? [document.relativePath] : []));
  const onDisk = options.regex
    ? [...getProjectState().files]
    : (await invoke<SearchResult>('search_project_files', { projectPath, query, matchCase: options.matchCase, extensions: SEARCH_EXTENSIONS })).files.map(
        (file) => file.path,
      );
  const candidates = [...new Set([...onDisk, ...openFiles])].filter(searchable).sort();
  const result: SearchResult = { total: 0, truncated: false, files: [] };
  for (const path of candidates) {
    const text = await currentText(absolutePath(projectPath, path));
    if (text === null || text.length > LARGEST_FILE_CHARACTERS) continue;
    const { matches, full } = searchFileText(text, pattern);
    if (full) result.truncated = true;
    if (matches.length === 0) continue;
    result.files.push({ path, matches });
    result.total += matches.length;
    if (result.total >= SEARCH_LIMITS.totalLines) {
      result.truncated = true;
      break;
    }
  }
  return result;
}

function usesWorkbenchSearch(options: SearchOptions): boolean {
  return options.wholeWord || options.regex;
}

// `quiet` refreshes the results in place: no log line, no change of tab, the preview kept out.
export async function searchProject(projectPath: string | null, query: string, options: SearchOptions, quiet = false): Promise<void> {
  if (!projectPath) {
    log('info', 'Open a project before searching its files.');
    selectBottomTab('output');
    return;
  }
  const made = searchPattern(query, options);
  if ('error' in made) {
    log('error', `Search failed: ${made.error}`);
    if (!quiet) selectBottomTab('output');
    return;
  }
  const mine = ++generation;
  update({ query, options, projectPath, ...(quiet ? {} : { result: null, pending: true, replace: { ...NO_REPLACE, replacement: state.replace.replacement } }) });
  if (!quiet) selectBottomTab('search');
  try {
    const result = usesWorkbenchSearch(options)
      ? await searchInWorkbench(projectPath, query, options, made.pattern)
      : await invoke<SearchResult>('search_project_files', { projectPath, query, matchCase: options.matchCase, extensions: SEARCH_EXTENSIONS });
    if (mine !== generation) return;
    update({ result, ...(quiet ? { replace: { ...state.replace, preview: null, ticked: [] } } : {}) });
    if (!quiet) log('info', searchLogLine(result, query));
  } catch (error) {
    if (mine !== generation) return;
    log('error', `Search failed: ${errorText(error)}`);
  } finally {
    if (mine === generation) update({ pending: false });
  }
}

// Runs the last search again, as when a file was renamed, deleted or replaced in.
export function refreshSearch(): Promise<void> {
  if (state.query === null || state.projectPath === null || state.pending) return Promise.resolve();
  return searchProject(state.projectPath, state.query, state.options, true);
}

export function openMatch(relativePath: string, match: SearchMatch): void {
  if (!state.projectPath) return;
  const path = absolutePath(state.projectPath, relativePath);
  updateDocumentState(() => ({ helpActive: false }));
  const selection = matchSelection(match);
  void revealLocation(path, selection.line, selection.startColumn, selection.endColumn);
}

export function setReplacement(replacement: string): void {
  updateReplace({ replacement, preview: null, ticked: [] });
}

export function toggleReplaceFile(path: string, ticked: boolean): void {
  const rest = state.replace.ticked.filter((entry) => entry !== path);
  updateReplace({ ticked: ticked ? [...rest, path] : rest });
}

export function tickAllReplaceFiles(ticked: boolean): void {
  updateReplace({ ticked: ticked ? (state.replace.preview ?? []).map((file) => file.path) : [] });
}

function currentPattern(): RegExp | null {
  if (state.query === null) return null;
  const made = searchPattern(state.query, state.options);
  return 'pattern' in made ? made.pattern : null;
}

// The changes replacing would make in each file of the results, none of them ticked yet.
export async function previewReplace(): Promise<void> {
  const { projectPath, result } = state;
  const pattern = currentPattern();
  if (!projectPath || !result || !pattern) return;
  updateReplace({ busy: true });
  const preview: ReplacePreviewFile[] = [];
  for (const file of result.files) {
    const text = await currentText(absolutePath(projectPath, file.path));
    if (text === null) continue;
    const done = replaceInText(text, pattern, state.replace.replacement, state.options.regex);
    if (done.lines.length > 0) preview.push({ path: file.path, lines: done.lines, count: done.count });
  }
  updateReplace({ preview, ticked: [], busy: false });
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : word.endsWith('h') ? 'es' : 's'}`;

export async function applyReplace(): Promise<void> {
  const { projectPath, replace } = state;
  const pattern = currentPattern();
  if (!projectPath || !pattern || !replace.preview || replace.ticked.length === 0) return;
  updateReplace({ busy: true });
  const undo: NonNullable<ReplaceState['undo']> = [];
  let matches = 0;
  // Only ticked files, each replaced from its text as it is now.
  for (const file of replace.preview.filter((entry) => replace.ticked.includes(entry.path))) {
    const path = absolutePath(projectPath, file.path);
    const open = openDocument(path);
    const before = await currentText(path);
    if (before === null) {
      log('error', `Could not replace in ${file.path}: it could not be read.`);
      continue;
    }
    const done = replaceInText(before, pattern, replace.replacement, state.options.regex);
    if (done.count === 0 || done.text === before) continue;
    try {
      if (open) setDocumentContent(open.id, done.text);
      else await writeDocumentFile(path, done.text);
    } catch (error) {
      log('error', `Could not replace in ${file.path}: ${errorText(error)}`);
      continue;
    }
    undo.push({ path: file.path, before, after: done.text, open: Boolean(open) });
    matches += done.count;
  }
  updateReplace({ busy: false, preview: null, ticked: [], undo: undo.length > 0 ? undo : null });
  if (undo.length > 0) {
    const opened = undo.filter((entry) => entry.open).length;
    const note = opened > 0 ? ` ${plural(opened, 'open file')} changed in the editor and ${opened === 1 ? 'is' : 'are'} not saved yet.` : '';
    log('success', `Replaced ${plural(matches, 'match')} in ${plural(undo.length, 'file')}.${note}`);
  }
  await refreshSearch();
}

// Puts back what the last replacement changed, file by file, unless a file changed since.
export async function undoReplace(): Promise<void> {
  const { projectPath, replace } = state;
  if (!projectPath || !replace.undo) return;
  updateReplace({ busy: true });
  let restored = 0;
  for (const entry of replace.undo) {
    const path = absolutePath(projectPath, entry.path);
    const now = await currentText(path);
    if (now !== entry.after) {
      log('info', `${entry.path} changed after the replacement, so Undo replace left it alone.`);
      continue;
    }
    const open = openDocument(path);
    try {
      if (open) setDocumentContent(open.id, entry.before);
      else await writeDocumentFile(path, entry.before);
      restored += 1;
    } catch (error) {
      log('error', `Could not undo the replacement in ${entry.path}: ${errorText(error)}`);
    }
  }
  updateReplace({ busy: false, undo: null });
  if (restored > 0) log('success', `Undid the replacement in ${plural(restored, 'file')}.`);
  await refreshSearch();
}

// Results follow the project's files: a rename, a delete or a new file shows at once.
export function startSearchRefresh(): () => void {
  let files = getProjectState().files;
  return subscribeProject(() => {
    const next = getProjectState().files;
    if (next === files) return;
    files = next;
    void refreshSearch();
  });
}

// For tests only.
export function resetSearchState(): void {
  generation = 0;
  state = { query: null, options: PLAIN_SEARCH, result: null, pending: false, projectPath: null, replace: NO_REPLACE };
}
