// A graphics workshop's picture import: from its Import PNG button, from a desktop drop on
// the workshop (the shell hands the path to the open workshop through the workspace hook)
// and from Ctrl+V of an image. Each arrives as one call of `onPicture`.
import { useEffect, useRef } from 'react';
import { errorText } from '../../bridge/bridge';
import { setWorkspaceHooks, workspaceHooks } from '../../workbench/documents/workspace-hooks';
import type { RgbaImage } from './fit';
import { clipboardPicture, fileNameOf, pictureFromFile, pictureFromPath } from './picture-import';

export function usePictureImport(active: boolean, onPicture: (image: RgbaImage, name: string) => void, onError: (message: string) => void) {
  const handlers = useRef({ onPicture, onError });
  handlers.current = { onPicture, onError };
  const take = async (name: string, read: () => Promise<RgbaImage>) => {
    try {
      handlers.current.onPicture(await read(), name);
    } catch (error) {
      handlers.current.onError(`Could not import ${name}: ${errorText(error)}`);
    }
  };

  useEffect(() => {
    if (!active) return undefined;
    const drop = (path: string) => take(fileNameOf(path), () => pictureFromPath(path));
    setWorkspaceHooks({ dropPictureOnWorkshop: drop });
    // A paste event carries the picture where the web view sends one; where it does not
    // (outside editable text), Ctrl+V reads the clipboard once the key's handlers have run,
    // unless one of them claimed it (the Select tool's paste of pixels) or a paste event came.
    let pasted = false;
    const paste = (event: ClipboardEvent) => {
      const target = event.target as HTMLElement | null;
      if (target?.closest('input, textarea, select, [contenteditable="true"]')) return;
      if (event.defaultPrevented) return;
      const file = clipboardPicture(event);
      if (!file) return;
      pasted = true;
      event.preventDefault();
      void take('the pasted picture', () => pictureFromFile(file));
    };
    const key = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'v' || event.altKey) return;
      const target = event.target as HTMLElement | null;
      if (target?.closest?.('input, textarea, select, [contenteditable="true"]')) return;
      const clipboard = navigator.clipboard as Clipboard | undefined;
      if (!clipboard?.read) return;
      pasted = false;
      setTimeout(() => {
        if (event.defaultPrevented || pasted) return;
        void clipboard.read().then(
          async (items) => {
            const item = items.find((entry) => entry.types.some((type) => type.startsWith('image/')));
            if (!item) return handlers.current.onError('The clipboard holds no picture to import.');
            const blob = await item.getType(item.types.find((type) => type.startsWith('image/')) as string);
            await take('the pasted picture', () => pictureFromFile(blob));
          },
          () => handlers.current.onError('The clipboard could not be read.'),
        );
      }, 0);
    };
    document.addEventListener('keydown', key);
    document.addEventListener('paste', paste);
    return () => {
      document.removeEventListener('keydown', key);
      document.removeEventListener('paste', paste);
      if (workspaceHooks.dropPictureOnWorkshop === drop) setWorkspaceHooks({ dropPictureOnWorkshop: undefined });
    };
  }, [active]); // eslint-disable-line react-hooks/exhaustive-deps

  return { importFile: (file: File) => void take(file.name, () => pictureFromFile(file)) };
}
