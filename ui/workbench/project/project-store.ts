// The open project: its manifest, project path, active target, file list and the watcher's
// changed set, with a React hook and plain getters. Manifest changes go through
// updateManifest, which writes the file (through the write guard) only when its text changed.
//
// Offers: ProjectState, getProjectState, subscribeProject, useProject, projectFolder,
// isProjectSaved, adoptProject, setProjectFiles, setChangedFiles, noteAssetRename,
// updateManifest, writeManifest, setProjectManifest, resetProjectState.
import { useSyncExternalStore } from 'react';
import { errorText, invoke } from '../../bridge/bridge';
import { setDocumentProject } from '../documents/document-actions';
import { log } from '../shell/output-log';
import { guardedWrite } from '../shell/write-guard';
import { defaultManifest, serialiseManifest, withFolderFill, type ProjectManifest } from './manifest-model';
import { projectFolderOf } from './project-paths';

export interface ProjectState {
  manifest: ProjectManifest;
  // The manifest file's absolute path; null until the project is saved or opened.
  projectPath: string | null;
  // Mirrors `manifest.target`.
  activeTarget: string;
  // Relative paths as the core lists them, kept current by the watcher.
  files: readonly string[];
  // Text files changed on disk by another program since the last poll (sorted).
  changedFiles: readonly string[];
  // Bumped by every asset rename, so a poll that overlapped one does not write a stale list.
  assetRenameCount: number;
}

function initialState(): ProjectState {
  const manifest = defaultManifest();
  return { manifest, projectPath: null, activeTarget: manifest.target, files: [], changedFiles: [], assetRenameCount: 0 };
}

let state: ProjectState = initialState();
const listeners = new Set<() => void>();
// The manifest text last read from or written to disk, per project path, so a rewrite
// with the same text is skipped.
let diskText: { path: string; text: string } | null = null;

function update(patch: Partial<ProjectState>): void {
  let changed = false;
  for (const key of Object.keys(patch) as (keyof ProjectState)[]) if (patch[key] !== state[key]) changed = true;
  if (!changed) return;
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function getProjectState(): ProjectState {
  return state;
}

export function subscribeProject(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useProject(): ProjectState {
  return useSyncExternalStore(subscribeProject, getProjectState, getProjectState);
}

export function projectFolder(current: ProjectState = state): string | null {
  return current.projectPath === null ? null : projectFolderOf(current.projectPath);
}

export function isProjectSaved(): boolean {
  return state.projectPath !== null;
}

// Makes a project the open one. `readText` is the manifest text as it is on disk, when known.
export function adoptProject(manifest: ProjectManifest, projectPath: string | null, files: readonly string[] = [], readText?: string): void {
  diskText = projectPath !== null && readText !== undefined ? { path: projectPath, text: readText } : null;
  update({ manifest, projectPath, activeTarget: manifest.target, files, changedFiles: [] });
  setDocumentProject(projectPath);
}

export function setProjectFiles(files: readonly string[]): void {
  update({ files });
}

export function setChangedFiles(changedFiles: readonly string[]): void {
  update({ changedFiles });
}

export function noteAssetRename(): void {
  update({ assetRenameCount: state.assetRenameCount + 1 });
}

// Changes the in-memory manifest without writing it (the project is unsaved, or the caller
// writes it later).
export function setProjectManifest(manifest: ProjectManifest): void {
  update({ manifest, activeTarget: manifest.target });
}

// Writes the in-memory manifest to the project path when its text differs from the disk's.
// Returns whether a write happened; throws the core's error text on failure.
export async function writeManifest(): Promise<boolean> {
  const path = state.projectPath;
  if (path === null) return false;
  const filled = withFolderFill(state.manifest, projectFolderOf(path));
  if (filled !== state.manifest) setProjectManifest(filled);
  const text = serialiseManifest(filled);
  if (diskText?.path === path && diskText.text === text) return false;
  await guardedWrite(() => invoke('save_source_file', { path, content: text }));
  diskText = { path, text };
  return true;
}

// The one way to change the manifest: applies the change (with the folder fill), then writes
// it for a saved project. A failed write is logged as "{failurePrefix}: {reason}" and leaves
// the in-memory manifest changed, so the next successful write carries it.
// Returns true when the change is in memory and, for a saved project, on disk.
export async function updateManifest(
  change: (manifest: ProjectManifest) => ProjectManifest,
  failurePrefix = 'Could not update the project manifest',
): Promise<boolean> {
  const next = withFolderFill(change(state.manifest), projectFolder());
  setProjectManifest(next);
  try {
    await writeManifest();
    return true;
  } catch (error) {
    log('error', `${failurePrefix}: ${errorText(error)}`);
    return false;
  }
}

// For tests only.
export function resetProjectState(): void {
  state = initialState();
  diskText = null;
  for (const listener of [...listeners]) listener();
}
