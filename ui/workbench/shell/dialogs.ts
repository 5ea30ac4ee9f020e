// Native open, folder and save dialogs with a remembered folder per purpose.
// Outside the desktop shell they answer nothing.
import { shellMode } from '../../bridge/bridge';
import { shellRequest } from '../../bridge/shell-events';
import { readStored, writeStored } from '../../common/safe-storage';
import { folderToRemember, openDialogStart, saveDialogStart, type DialogKind } from './dialog-folders';

export interface FileFilter {
  name: string;
  extensions: string[];
}

const folderKey = (purpose: string) => `glimbystudio.dialogFolder.${purpose}`;

function remember(purpose: string, kind: DialogKind, chosen: string): void {
  const folder = folderToRemember(kind, chosen);
  if (folder !== '') writeStored(folderKey(purpose), folder);
}

export async function openFileDialog(options: {
  purpose: string;
  defaultPath?: string;
  filters?: FileFilter[];
  multiple?: boolean;
  title?: string;
}): Promise<string[] | null> {
  if (shellMode !== 'desktop') return null;
  const defaultPath = openDialogStart(readStored(folderKey(options.purpose)), options.defaultPath);
  const answer = await shellRequest<string[] | string | null>('shell.open_file_dialog', {
    title: options.title,
    defaultPath,
    filters: options.filters,
    multiple: options.multiple ?? false,
  });
  const paths = answer === null || answer === undefined ? [] : Array.isArray(answer) ? answer : [answer];
  const chosen = paths.filter((path): path is string => typeof path === 'string' && path !== '');
  if (chosen.length === 0) return null;
  remember(options.purpose, 'open', chosen[0]);
  return chosen;
}

export async function chooseFolderDialog(options: {
  purpose: string;
  defaultPath?: string;
  title?: string;
  // Start at the default when there is one (a settings field's own value), else remembered.
  preferDefault?: boolean;
}): Promise<string | null> {
  if (shellMode !== 'desktop') return null;
  const defaultPath =
    options.preferDefault && options.defaultPath
      ? options.defaultPath
      : openDialogStart(readStored(folderKey(options.purpose)), options.defaultPath);
  const chosen = await shellRequest<string | null>('shell.choose_folder_dialog', { title: options.title, defaultPath });
  if (typeof chosen !== 'string' || chosen === '') return null;
  remember(options.purpose, 'folder', chosen);
  return chosen;
}

export async function saveFileDialog(options: {
  purpose: string;
  defaultPath?: string;
  filters?: FileFilter[];
  title?: string;
}): Promise<string | null> {
  if (shellMode !== 'desktop') return null;
  const defaultPath = saveDialogStart(readStored(folderKey(options.purpose)), options.defaultPath);
  const chosen = await shellRequest<string | null>('shell.save_file_dialog', {
    title: options.title,
    defaultPath,
    filters: options.filters,
  });
  if (typeof chosen !== 'string' || chosen === '') return null;
  remember(options.purpose, 'save', chosen);
  return chosen;
}
