// Where an imported picture comes from: a file picked in the page, a path from a desktop
// drop (read through the core), or an image on the clipboard. All end as RGBA pixels
// decoded by the web view.
import { invoke } from '../../bridge/bridge';
import { decodeImageFile } from '../../common/decode-image';
import type { RgbaImage } from './fit';

export const fileNameOf = (path: string) => path.split(/[\\/]/).pop() ?? path;

export async function pictureFromFile(file: Blob): Promise<RgbaImage> {
  try {
    return await decodeImageFile(file);
  } catch {
    throw new Error('This file is not a picture the web view can read; import a PNG image.');
  }
}

/** The picture at a path on disk, read with the core's binary read. */
export async function pictureFromPath(path: string): Promise<RgbaImage> {
  const bytes = Uint8Array.from(await invoke<number[]>('read_binary_file', { path }));
  return pictureFromFile(new Blob([bytes], { type: 'image/png' }));
}

/** The first image on a paste event's clipboard, or null when it holds none. */
export function clipboardPicture(event: ClipboardEvent): File | null {
  const items = event.clipboardData ? [...event.clipboardData.items] : [];
  return items.find((item) => item.kind === 'file' && item.type.startsWith('image/'))?.getAsFile() ?? null;
}
