// Writes a picture as a PNG: on the desktop to a path the user picks, through the core's
// binary save; in the browser preview as a download.
import { invoke, shellMode } from '../../bridge/bridge';
import { saveFileDialog } from '../../workbench/shell/dialogs';
import type { RgbaImage } from './fit';
import { encodePng } from './png';

/** The path written, "downloaded" in the preview, or null when the user cancelled. */
export async function savePicture(picture: RgbaImage, suggestedName: string): Promise<string | null> {
  const bytes = encodePng(picture);
  if (shellMode !== 'desktop') {
    const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'image/png' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = suggestedName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
    return 'downloaded';
  }
  const path = await saveFileDialog({ purpose: 'picture-export', defaultPath: suggestedName, filters: [{ name: 'PNG image', extensions: ['png'] }], title: 'Export PNG' });
  if (!path) return null;
  const target = /\.png$/i.test(path) ? path : `${path}.png`;
  await invoke('save_binary_file', { path: target, bytes: Array.from(bytes) });
  return target;
}
