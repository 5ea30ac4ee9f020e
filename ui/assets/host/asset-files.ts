// How asset files meet their formats: the text an asset is written as (its kind's own
// writer), a tile map read by whichever tile map workshop takes it, and the extension a file
// chosen in a Save dialog is given.
import { fileNameOf } from '../../workbench/documents/document-model';
import { ATARI_TILE_FILES, WORKSHOP_FILES, WORKSHOP_HEADINGS, type FileWorkshopKey, type WorkshopFiles, type WorkshopKey } from '../frame/workshops';
import { withAssetExtension } from './asset-names';
import { flowDeps as deps } from './flow-deps';

/** The file text of an asset of a workshop, written by the workshop's own format. */
export async function assetText(key: FileWorkshopKey, asset: unknown): Promise<string> {
  const format = await deps.format(key);
  if (!format) throw `${WORKSHOP_HEADINGS[key]} is not part of this build.`;
  return format.serialise(asset);
}

const TILE_MAP_KEYS = ['atari7800Tiles', 'nesTiles', 'tiles'] as const;

/**
 * A tile map file read by the first tile map workshop that takes it. When none does, the
 * refusal is the one of the workshop whose format tag the file carries, so a broken NES map
 * is called an NES tile map, not the last reader tried.
 */
export async function parseTileMap(text: string, path: string): Promise<{ key: WorkshopKey; asset: unknown }> {
  let tag: unknown;
  try {
    tag = (JSON.parse(text) as { format?: unknown } | null)?.format;
  } catch {
    tag = undefined;
  }
  let refusal: unknown = 'No tile map editor reads this file.';
  let tagged = false;
  for (const key of TILE_MAP_KEYS) {
    const format = await deps.format(key);
    if (!format) continue;
    try {
      return { key, asset: format.parse(text, path) };
    } catch (error) {
      const own = format.formatTags?.includes(tag as string) === true;
      if (own || !tagged) refusal = error;
      tagged ||= own;
    }
  }
  throw refusal;
}

/** The chosen path with the asset's extension: a lo-res Apple II picture or an Atari tile set keeps its own. */
export function withExtensionOf(key: FileWorkshopKey, asset: unknown, path: string, files: WorkshopFiles): string {
  const own = asset as { mode?: unknown; target?: unknown } | null;
  const extension =
    key === 'appleII' && (own?.mode === 'BITMAP_LORES' || own?.mode === 'LGR_MIXED')
      ? '.apple2lores.json'
      : key === 'charset'
        ? own?.target === 'atari8'
          ? ATARI_TILE_FILES.extension
          : WORKSHOP_FILES.charset.extension
        : files.extension;
  const name = fileNameOf(path);
  return path.slice(0, path.length - name.length) + withAssetExtension(key, name, extension);
}
