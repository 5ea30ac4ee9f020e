// The explorer's start-up: asset rows open, rename and delete through the workshops' own flows,
// and search results follow the project's files.
import { deleteAsset, openProjectAsset, renameAsset } from '../../assets/host/asset-flows';
import { setAssetHooks } from './asset-hooks';
import { startSearchRefresh } from './project-search';

export function startExplorer(): () => void {
  setAssetHooks({
    openAsset: (kind, relativePath) => void openProjectAsset(relativePath, kind),
    renameAsset: (kind, relativePath, typed) => renameAsset(relativePath, kind, typed, async () => null),
    deleteAsset: (kind, relativePath) => deleteAsset(relativePath, kind),
  });
  return startSearchRefresh();
}
