// The build side's shared state: phase, last artefact, tool statuses and emulators found.
import { useSyncExternalStore } from 'react';
import type { EmulatorEntry, ToolStatus } from './tool-check-model';

export type BuildPhase = 'idle' | 'building' | 'running' | 'error';

export interface BuildState {
  phase: BuildPhase;
  lastArtifact: string | null;
  toolStatuses: ToolStatus[];
  emulators: Record<string, EmulatorEntry[]>;
  searchingEmulators: boolean;
}

let state: BuildState = { phase: 'idle', lastArtifact: null, toolStatuses: [], emulators: {}, searchingEmulators: false };
const listeners = new Set<() => void>();

export function getBuildState(): BuildState {
  return state;
}

export function updateBuildState(patch: Partial<BuildState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function subscribeBuildState(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useBuildState(): BuildState {
  return useSyncExternalStore(subscribeBuildState, getBuildState, getBuildState);
}

export function setBuildIdle(): void {
  if (state.phase !== 'idle') updateBuildState({ phase: 'idle' });
}

export function forgetArtifact(): void {
  if (state.lastArtifact !== null) updateBuildState({ lastArtifact: null });
}
