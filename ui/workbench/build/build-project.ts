// What the build controls need from the open project. The project feature installs the real
// one at start; until then a workspace without a project (the default manifest) answers.
import { useSyncExternalStore } from 'react';
import { getDocumentState } from '../documents/document-store';
import type { EntryPoint } from '../project/entry-point';
import type { CatalogueTarget, TargetStatus } from './target-menu-model';

export type { EntryPoint };

export interface BuildProject {
  projectPath(): string | null;
  // The manifest's `main` (relative, may be empty) and its NES mirroring value.
  main(): string;
  nesMirroring(): unknown;
  activeTarget(): string;
  projectTargets(): string[];
  files(): readonly string[];
  targetLabel(id: string): string;
  // The machines in menu order, and each one's status here.
  catalogue(): CatalogueTarget[];
  targetStatus(id: string): TargetStatus;
  // The adapter line of the Explorer's target card.
  adapterLabel(id: string): string;
  isPreviewFamily(family: string): boolean;
  resolveEntryPoint(): EntryPoint;
  // Rewrites `main` when the file that answers to it is not the one it names.
  repairEntryPoint(): Promise<void>;
  setActiveTarget(id: string): Promise<void> | void;
  // Takes a target off the project's list (never the last one).
  removeTarget(id: string): Promise<void> | void;
  setRunTarget(path: string): Promise<void> | void;
  // Changes of the project path, manifest or file list.
  subscribe(listener: () => void): () => void;
}

const noProject: BuildProject = {
  projectPath: () => getDocumentState().projectPath,
  main: () => 'src/main.cbs',
  nesMirroring: () => undefined,
  activeTarget: () => 'c64',
  projectTargets: () => ['c64'],
  files: () => [],
  targetLabel: (id) => (id === 'c64' ? 'Commodore 64' : id),
  catalogue: () => [{ id: 'c64', label: 'Commodore 64' }],
  targetStatus: () => 'supported',
  adapterLabel: () => 'VICE x64sc adapter',
  isPreviewFamily: () => false,
  resolveEntryPoint: () => ({ path: null, declared: false, needsRepair: false, relativePath: null }),
  repairEntryPoint: async () => {},
  setActiveTarget: () => {},
  removeTarget: () => {},
  setRunTarget: () => {},
  subscribe: () => () => {},
};

let current: BuildProject = noProject;
const listeners = new Set<() => void>();
let version = 0;
const notify = () => {
  version += 1;
  for (const listener of [...listeners]) listener();
};
let stopCurrent = current.subscribe(notify);

export function buildProject(): BuildProject {
  return current;
}

export function installBuildProject(project: BuildProject): void {
  stopCurrent();
  current = project;
  stopCurrent = project.subscribe(notify);
  notify();
}

// Changes of the project, whichever one is installed.
export function subscribeBuildProject(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// Views re-render on every project change; the project feature owns the data.
export function useBuildProjectVersion(): number {
  return useSyncExternalStore(subscribeBuildProject, () => version, () => version);
}
