// The stored-preference store: read once at start, written on every change. Storage that
// is blocked or full is tolerated (the in-memory value still changes).
import { useSyncExternalStore } from 'react';
import { readStored, removeStored, writeStored } from '../../common/safe-storage';
import {
  PREFERENCE_KEYS,
  clampCodeSize,
  readCompilerBuildOptions,
  readEditorFontSize,
  readRecentProjects,
  readSetup,
  readTheme,
  readToolSettings,
  readVerifiedTargets,
  writeToolSettings,
  type CompilerBuildOptions,
  type RecentProject,
  type SetupState,
  type Theme,
  type ToolSettings,
} from './preference-model';

export type { CompilerBuildOptions, RecentProject, SetupState, Theme, ToolSettings } from './preference-model';

export interface Preferences {
  tools: ToolSettings;
  theme: Theme;
  editorFontSize: number;
  setup: SetupState;
  compilerBuildOptions: CompilerBuildOptions;
  verifiedTargets: string[];
  recentProjects: RecentProject[];
  lastProject: string | null;
}

function load(): Preferences {
  return {
    tools: readToolSettings(readStored(PREFERENCE_KEYS.tools)),
    theme: readTheme(readStored(PREFERENCE_KEYS.theme)),
    editorFontSize: readEditorFontSize(readStored(PREFERENCE_KEYS.editorFontSize)),
    setup: readSetup(readStored(PREFERENCE_KEYS.setup)),
    compilerBuildOptions: readCompilerBuildOptions(readStored(PREFERENCE_KEYS.compilerBuildOptions)),
    verifiedTargets: readVerifiedTargets(readStored(PREFERENCE_KEYS.verifiedTargets)),
    recentProjects: readRecentProjects(readStored(PREFERENCE_KEYS.recentProjects)),
    lastProject: readStored(PREFERENCE_KEYS.lastProject),
  };
}

let current: Preferences = load();
const listeners = new Set<() => void>();

function update(patch: Partial<Preferences>): void {
  current = { ...current, ...patch };
  for (const listener of [...listeners]) listener();
}

export function getPreferences(): Preferences {
  return current;
}

export function subscribePreferences(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function usePreferences(): Preferences {
  return useSyncExternalStore(subscribePreferences, getPreferences, getPreferences);
}

// Re-reads storage (start-up, and tests that seed storage).
export function reloadPreferences(): Preferences {
  update(load());
  return current;
}

export function setToolSettings(tools: ToolSettings): void {
  writeStored(PREFERENCE_KEYS.tools, writeToolSettings(tools));
  update({ tools });
}

export function setTheme(theme: Theme): void {
  writeStored(PREFERENCE_KEYS.theme, theme);
  update({ theme });
}

export function setEditorFontSize(size: number): void {
  const editorFontSize = clampCodeSize(size);
  if (editorFontSize === current.editorFontSize) return;
  writeStored(PREFERENCE_KEYS.editorFontSize, String(editorFontSize));
  update({ editorFontSize });
}

export function setSetup(setup: Exclude<SetupState, 'unset'>): void {
  writeStored(PREFERENCE_KEYS.setup, setup);
  update({ setup });
}

export function setCompilerBuildOptions(options: CompilerBuildOptions): void {
  writeStored(PREFERENCE_KEYS.compilerBuildOptions, JSON.stringify(options));
  update({ compilerBuildOptions: options });
}

export function setVerifiedTargets(targets: string[]): void {
  writeStored(PREFERENCE_KEYS.verifiedTargets, JSON.stringify(targets));
  update({ verifiedTargets: targets });
}

export function setRecentProjects(projects: RecentProject[]): void {
  writeStored(PREFERENCE_KEYS.recentProjects, JSON.stringify(projects));
  update({ recentProjects: projects });
}

export function setLastProject(path: string | null): void {
  if (path === null) removeStored(PREFERENCE_KEYS.lastProject);
  else writeStored(PREFERENCE_KEYS.lastProject, path);
  update({ lastProject: path });
}
