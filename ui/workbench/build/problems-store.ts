// The diagnostics the Problems tab lists: the editor's own checks of the open documents and
// the compiler's, with the markers the compiler's put in the editor.
import { useSyncExternalStore } from 'react';
import type { Diagnostic } from './compiler-output';
import { mergeProblems, sortProblems } from './problems-model';

interface ProblemsState {
  editor: Diagnostic[];
  compiler: Diagnostic[];
  // The file the compiler's diagnostics were made for.
  compilerSource: string | null;
  list: Diagnostic[];
}

let state: ProblemsState = { editor: [], compiler: [], compilerSource: null, list: [] };
const listeners = new Set<() => void>();

function publish(patch: Partial<ProblemsState>): void {
  const next = { ...state, ...patch };
  state = { ...next, list: sortProblems(mergeProblems(next.editor, next.compiler)) };
  for (const listener of [...listeners]) listener();
}

export function getProblems(): readonly Diagnostic[] {
  return state.list;
}

export function compilerDiagnostics(): { diagnostics: readonly Diagnostic[]; source: string | null } {
  return { diagnostics: state.compiler, source: state.compilerSource };
}

export function useProblems(): readonly Diagnostic[] {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getProblems,
    getProblems,
  );
}

// The editor's checks of every open glimbyBASIC document (their owner publishes them here).
export function setEditorDiagnostics(diagnostics: Diagnostic[]): void {
  publish({ editor: diagnostics });
}

export function setCompilerDiagnostics(diagnostics: Diagnostic[], source: string | null, shown?: () => void): void {
  publish({ compiler: diagnostics, compilerSource: source });
  void import('./compiler-markers').then((markers) => {
    markers.showCompilerMarkers(diagnostics, source);
    shown?.();
  });
}

export function republishProblems(): void {
  publish({});
}
