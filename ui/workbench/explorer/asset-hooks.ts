// What the asset workshops add to the project tree. The workshops fill these in at start;
// an empty hook means the workshop is not there, and the tree says so.
import type { AssetKind } from './tree-model';

export interface AssetHooks {
  // Opens an asset file (project-relative path) in the workshop of its kind.
  openAsset?: (kind: AssetKind, relativePath: string) => void;
  // Opens a music file (a module, sample or tune) in the Music Workshop.
  openMusicFile?: (relativePath: string) => void;
  // The whole rename and delete of an asset, when the workshops carry them out themselves
  // (file, manifest list and any workshop holding the file).
  renameAsset?: (kind: AssetKind, relativePath: string, typed: string) => Promise<void>;
  deleteAsset?: (kind: AssetKind, relativePath: string) => Promise<void>;
  // A workshop that has the old file loaded follows it to the new one.
  assetRenamed?: (kind: AssetKind, oldPath: string, newPath: string) => void;
  // A workshop that has the file loaded closes.
  assetDeleted?: (kind: AssetKind, path: string) => void;
}

export const assetHooks: AssetHooks = {};

export function setAssetHooks(hooks: Partial<AssetHooks>): void {
  Object.assign(assetHooks, hooks);
}
