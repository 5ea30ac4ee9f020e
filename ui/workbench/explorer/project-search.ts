// Project search: one search at a time counts; a late answer to an older one is dropped.
import { useSyncExternalStore } from 'react';
import { errorText, invoke } from '../../bridge/bridge';
import { revealLocation } from '../documents/document-actions';
import { joinPath, projectFolderOf } from '../documents/document-model';
import { updateDocumentState } from '../documents/document-store';
import { TEXT_EXTENSIONS } from '../shell/file-classes';
import { selectBottomTab } from '../shell/layout-state';
import { log } from '../shell/output-log';
import { matchSelection, searchLogLine, type SearchMatch, type SearchResult } from './search-model';

export interface SearchState {
  query: string | null;
  result: SearchResult | null;
  pending: boolean;
  projectPath: string | null;
}

let state: SearchState = { query: null, result: null, pending: false, projectPath: null };
let generation = 0;
const listeners = new Set<() => void>();

function update(patch: Partial<SearchState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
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

export const SEARCH_EXTENSIONS = ['cbs', 'cbi', 'bas', ...TEXT_EXTENSIONS];

export async function searchProject(projectPath: string | null, query: string, matchCase: boolean): Promise<void> {
  if (!projectPath) {
    log('info', 'Open a project before searching its files.');
    selectBottomTab('output');
    return;
  }
  const mine = ++generation;
  update({ query, result: null, pending: true, projectPath });
  selectBottomTab('search');
  try {
    const result = await invoke<SearchResult>('search_project_files', { projectPath, query, matchCase, extensions: SEARCH_EXTENSIONS });
    if (mine !== generation) return;
    update({ result });
    log('info', searchLogLine(result, query));
  } catch (error) {
    if (mine !== generation) return;
    log('error', `Search failed: ${errorText(error)}`);
  } finally {
    if (mine === generation) update({ pending: false });
  }
}

export function openMatch(relativePath: string, match: SearchMatch): void {
  if (!state.projectPath) return;
  const separator = state.projectPath.includes('\\') ? '\\' : '/';
  const path = joinPath(projectFolderOf(state.projectPath), relativePath.replace(/\//g, separator));
  updateDocumentState(() => ({ helpActive: false }));
  const selection = matchSelection(match);
  void revealLocation(path, selection.line, selection.startColumn, selection.endColumn);
}
