// What the asset host needs of the open project. The project feature fills this in at
// start; until then the host behaves as with no project open.
import type { AssetLists } from '../frame/workshops';

export interface HostProject {
  /** Absolute path of the manifest file. */
  manifestPath: string;
  /** Absolute path of the project folder. */
  folder: string;
  buildTarget: string;
  /** The project's targets, the build target first. */
  targets: readonly string[];
  /** Display name of the build target. */
  targetLabel: string;
  assets: AssetLists;
  /** The manifest's raw palette keys, read by the shared Atari 7800 palette table. */
  atari7800ColourRam?: unknown;
  atari7800Palettes?: unknown;
}

export interface ManifestChange {
  assets?: AssetLists;
  /** The shared Atari 7800 palette table; writing it drops the older key. */
  atari7800ColourRam?: number[][];
}

export interface ProjectPort {
  current(): HostProject | null;
  subscribe(listener: () => void): () => void;
  /** Applies the change to the in-memory manifest and writes the manifest file. */
  updateManifest(change: ManifestChange): Promise<void>;
  /** The active code document's text, for the target named by its @OPTION lines. */
  activeSourceText?(): string | null;
  /** The build target and targets, also of a project not saved yet (the Tools menu's machines). */
  machines?(): { buildTarget: string; targets: readonly string[] };
  /** Tells the project watcher an asset rename is under way, so an older listing does not undo it. */
  noteAssetRename?(): void;
}

const noProject: ProjectPort = {
  current: () => null,
  subscribe: () => () => undefined,
  updateManifest: async () => undefined,
};

let port: ProjectPort = noProject;
const portListeners = new Set<() => void>();

export function projectPort(): ProjectPort {
  return port;
}

export function setProjectPort(next: ProjectPort): void {
  port = next;
  for (const listener of [...portListeners]) listener();
}

/** Told when the port itself is replaced (the project feature starting). */
export function onProjectPortChange(listener: () => void): () => void {
  portListeners.add(listener);
  return () => portListeners.delete(listener);
}
