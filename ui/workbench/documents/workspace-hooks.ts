// What the documents ask of features that arrive on their own (projects, workshops, build).
// Each feature fills in its hook at start; an empty hook means the feature is not there yet.

/** Unsaved work held outside the documents (a workshop's asset), offered by the unsaved-changes step. */
export interface UnsavedWork {
  id: string;
  name: string;
  detail: string;
  /** Saves it (asking where when it has no file yet); true once it is on disk. */
  save(): Promise<boolean>;
  /** Lets it go, when the user chose not to save it and the switch goes ahead. */
  discard(): void;
}

export interface WorkspaceHooks {
  // The workshops holding unsaved work, in the order they are listed.
  unsavedWork?: () => UnsavedWork[];
  // Closes the open workshop and forgets what it had loaded.
  closeAllWorkshops?: () => void;
  // The last built artefact is forgotten whenever the user opens, creates, selects or closes a document.
  forgetArtifact?: () => void;
  setBuildIdle?: () => void;
  // Called by the unsaved-changes step after the documents are gone.
  clearWorkspace?: () => void;
  // Opens a ".glimby" project through the unsaved-changes step.
  switchToProject?: (path: string, otherFiles: number) => Promise<void>;
  // Copies or moves dropped files into the open project.
  importIntoProject?: (paths: readonly string[]) => Promise<void>;
  projectsFolder?: () => string;
  // Opens the graphics asset files among the paths in their workshops; returns the others.
  openAssetFiles?: (paths: readonly string[]) => Promise<string[]>;
  // Loads the last imported asset of each workshop and opens those workshops.
  loadImportedAssets?: (relativePaths: readonly string[]) => Promise<void>;
  // Reads a .64c character dump and answers the charset project it converts to, as JSON text.
  // Set while a charset workshop is in the build.
  convertCharsetDump?: (path: string) => Promise<string>;
  // The Music Workshop's switched-off message while it may not open (else null).
  musicWorkshopRefusal?: () => string | null;
  // Hands an imported module or sample to the Music Workshop, or the reason it failed.
  handToMusicWorkshop?: (path: string, failure?: string) => void;
  // Hands a music file read in the page (browser preview) to the Music Workshop; false when the
  // workshop is switched off, whose message is then logged instead.
  handMusicBytesToWorkshop?: (name: string, bytes: Uint8Array) => boolean;
  // Hands a picture dropped over the open graphics workshop to it, to import.
  dropPictureOnWorkshop?: (path: string) => Promise<void>;
  // Hands a tune file dropped over the SID Music Workshop to it.
  dropTune?: (path: string) => Promise<void>;
  // Empties the help history.
  closeHelp?: () => void;
}

export const workspaceHooks: WorkspaceHooks = {};

export function setWorkspaceHooks(hooks: Partial<WorkspaceHooks>): void {
  Object.assign(workspaceHooks, hooks);
}

const unsavedWorkListeners = new Set<() => void>();

/** Told whenever unsaved work outside the documents appears or goes (the close guard follows it). */
export function onUnsavedWorkChange(listener: () => void): () => void {
  unsavedWorkListeners.add(listener);
  return () => {
    unsavedWorkListeners.delete(listener);
  };
}

export function noteUnsavedWorkChange(): void {
  for (const listener of [...unsavedWorkListeners]) listener();
}
