// The open project as the asset host sees it, read from the workbench's project store.
// Snapshots are cached per store state, so React's external-store hooks see stable values.
import {
  getProjectState,
  noteAssetRename,
  subscribeProject,
  targetLabel,
  updateManifest,
  type ProjectState,
} from '../../workbench/project/project';
import { projectFolderOf } from '../../workbench/project/project-paths';
import { emptyAssetLists } from '../frame/workshops';
import type { HostProject, ManifestChange, ProjectPort } from './project-port';

function machinesOf(state: ProjectState): { buildTarget: string; targets: string[] } {
  const buildTarget = state.activeTarget;
  return { buildTarget, targets: [buildTarget, ...state.manifest.targets.filter((target) => target !== buildTarget)] };
}

function hostProjectOf(state: ProjectState): HostProject | null {
  if (state.projectPath === null) return null;
  const { manifest } = state;
  return {
    manifestPath: state.projectPath,
    folder: projectFolderOf(state.projectPath),
    ...machinesOf(state),
    targetLabel: targetLabel(state.activeTarget),
    assets: { ...emptyAssetLists(), ...manifest.assets },
    atari7800ColourRam: manifest.atari7800ColourRam,
    atari7800Palettes: manifest.atari7800Palettes,
  };
}

function cachedBy<T>(read: (state: ProjectState) => T): () => T {
  let seen: ProjectState | null = null;
  let value: T;
  return () => {
    const state = getProjectState();
    if (state !== seen) {
      seen = state;
      value = read(state);
    }
    return value;
  };
}

export const workbenchProjectPort: ProjectPort = {
  current: cachedBy(hostProjectOf),
  machines: cachedBy(machinesOf),
  subscribe: subscribeProject,
  async updateManifest(change: ManifestChange) {
    await updateManifest((manifest) => {
      let next = manifest;
      if (change.assets) next = { ...next, assets: { ...next.assets, ...change.assets } };
      if (change.atari7800ColourRam) {
        const { atari7800Palettes: _older, ...rest } = next;
        next = { ...rest, atari7800ColourRam: change.atari7800ColourRam } as typeof manifest;
      }
      return next;
    });
  },
  noteAssetRename,
};
