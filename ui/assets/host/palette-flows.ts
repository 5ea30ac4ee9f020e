// The shared Atari 7800 palette table: loaded when the project changes (adopted from the
// project's Atari 7800 assets when the manifest has none), and pushed into every Atari 7800
// asset file when a workshop changes it.
import { errorText } from '../../bridge/bridge';
import { createStore } from '../../common/create-store';
import { parseJsonOf } from '../../common/guarded-json';
import { fileNameOf, samePath } from '../../workbench/documents/document-model';
import {
  adoptPaletteTable,
  defaultPaletteTable,
  paletteDonor,
  readPaletteTable,
  threeColourRows,
  type PaletteDonor,
  type PaletteTable,
} from '../frame/atari7800-palettes';
import { assetHost } from './asset-host';
import { projectFile } from './asset-flows';
import { hasExtension } from './asset-names';
import { flowDeps as deps } from './flow-deps';
import { slotOf } from './host-state-model';
import type { HostProject } from './project-port';

export const sharedPalettes = createStore<PaletteTable>(defaultPaletteTable());

/** A 7800 sprite or tile map read for its palettes: a tile's pixel rows nest five deep. */
const ATARI7800_ASSET_FILE = { name: 'Atari 7800 asset', invalid: 'Invalid Atari 7800 asset project file.', maxDepth: 5 };

export const OUTSIDE_PROJECT_ERROR = 'the file is outside the project folder, so its copy is left as it was';

/**
 * The absolute path of a manifest entry when it names a file inside the project folder; null
 * for an absolute path, a drive or share, or a ".." step, which a hand-edited manifest may
 * hold and which must never be written through.
 */
export function fileInsideProject(project: HostProject, relative: string): string | null {
  if (/^[\\/]/.test(relative) || /^[A-Za-z]:/.test(relative)) return null;
  if (relative.split(/[\\/]/).some((segment) => segment === '..')) return null;
  return projectFile(project, relative);
}

// Only Atari 7800 assets carry this table; other machines' `palettes` mean other colours.
function atari7800AssetPaths(project: HostProject): string[] {
  return [
    ...project.assets.sprites.filter((path) => hasExtension(path, '.atari7800sprite')),
    ...project.assets.tilemaps.filter((path) => hasExtension(path, '.atari7800tilemap')),
  ];
}

/** Loads the table of the project now open; adopts one from its assets when the manifest has none. */
export async function loadSharedPalettes(): Promise<void> {
  const project = deps.project();
  const fromManifest = project ? readPaletteTable(project.atari7800ColourRam, project.atari7800Palettes) : null;
  if (fromManifest || !project) {
    sharedPalettes.update(() => fromManifest ?? defaultPaletteTable());
    return;
  }
  sharedPalettes.update(() => defaultPaletteTable());
  const donors: PaletteDonor[] = [];
  for (const relative of atari7800AssetPaths(project)) {
    try {
      const donor = paletteDonor(parseJsonOf(await deps.invoke<string>('read_source_file', { path: projectFile(project, relative) }), ATARI7800_ASSET_FILE));
      if (donor) donors.push(donor);
    } catch {
      // Unreadable assets give nothing to adopt.
    }
  }
  const adopted = adoptPaletteTable(donors);
  if (!adopted || deps.project()?.manifestPath !== project.manifestPath) return;
  sharedPalettes.update(() => adopted);
  await deps.updateManifest({ atari7800ColourRam: adopted });
  deps.log('info', `Adopted the Atari 7800 palette table from the project's assets into ${fileNameOf(project.manifestPath)}.`);
}

/** A workshop changed the table: keep it, write it to the manifest, and update every other asset's copy. */
export async function changeSharedPalettes(table: PaletteTable): Promise<void> {
  sharedPalettes.update(() => table);
  const project = deps.project();
  if (!project) return;
  await deps.updateManifest({ atari7800ColourRam: table });
  const state = assetHost.get();
  const live = [slotOf(state, 'atari7800Sprites').currentFile, slotOf(state, 'atari7800Tiles').currentFile].filter((path): path is string => path !== null);
  for (const relative of atari7800AssetPaths(project)) {
    const path = fileInsideProject(project, relative);
    if (path === null) {
      deps.log('error', `Could not update the palette copy in ${fileNameOf(relative)}: ${OUTSIDE_PROJECT_ERROR}`);
      continue;
    }
    if (live.some((current) => samePath(current, path))) continue;
    try {
      const asset = parseJsonOf(await deps.invoke<string>('read_source_file', { path }), ATARI7800_ASSET_FILE) as Record<string, unknown>;
      // The file's own object with new palettes: its form stays as it was written.
      const next = `${JSON.stringify({ ...asset, palettes: threeColourRows(table) }, null, 2)}\n`;
      await deps.invoke('save_source_file', { path, content: next });
    } catch (error) {
      deps.log('error', `Could not update the palette copy in ${fileNameOf(relative)}: ${errorText(error)}`);
    }
  }
}
