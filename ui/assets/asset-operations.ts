// The asset workshops' entry for the rest of the workbench. The project explorer opens,
// renames and deletes asset rows through these; the tree badge of a row comes from
// assetBadge; "Open file…" and imports reach the workshops through the workspace hooks set
// by startAssetHost.
export { assetArrayOf, assetBadge, type AssetArray } from './frame/workshops';
export { deleteAsset, openProjectAsset, renameAsset } from './host/asset-flows';
export { closeWorkshops, showWorkshop } from './host/asset-host';
export { startAssetHost } from './host/start-asset-host';
