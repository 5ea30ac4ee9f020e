// The build side's shared state: phase, last artefact, tool statuses and emulators found.
import { useSyncExternalStore } from 'react';
import type { EmulatorEntry, ToolStatus } from './tool-check-model';

export type BuildPhase = 'idle' | 'building' | 'running' | 'error';

// What Run last started, so Restart can start it again.
export interface LastRun {
  request: { artifactPath: string; target: string; emulatorPath?: string; emulatorPaths?: string[]; mameRomsPath?: string };
  label: string;
}

export interface BuildState {
  phase: BuildPhase;
  // The last build's or run's outcome for the status bar ("Built main.prg"); null says the phase word.
  statusNote: string | null;
  lastArtifact: string | null;
  lastRun: LastRun | null;
  // The emulator Run started is still running (the core reports its exit).
  emulatorRunning: boolean;
  toolStatuses: ToolStatus[];
  emulators: Record<string, EmulatorEntry[]>;
  searchingEmulators: boolean;
  // An emulator search has answered since the start (the browser preview never searches).
  emulatorsSearched: boolean;
}

let state: BuildState = { phase: 'idle', statusNote: null, lastArtifact: null, lastRun: null, emulatorRunning: false, toolStatuses: [], emulators: {}, searchingEmulators: false, emulatorsSearched: false };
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
  if (state.phase !== 'idle' || state.statusNote !== null) updateBuildState({ phase: 'idle', statusNote: null });
}

export function forgetArtifact(): void {
  if (state.lastArtifact !== null) updateBuildState({ lastArtifact: null });
}
