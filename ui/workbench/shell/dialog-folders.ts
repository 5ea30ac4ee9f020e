// Which folder a native dialog remembers and where the next one starts. Pure path text
// handling: the dialogs may see Windows or POSIX paths, so both separators count.

const SEPARATORS = /[\\/]/;

function isSeparator(ch: string): boolean {
  return ch === '/' || ch === '\\';
}

export function normaliseFolder(path: string): string {
  const trimmed = path.trim();
  if (trimmed === '') return '';
  if ([...trimmed].every(isSeparator)) return /^\\+$/.test(trimmed) ? '\\' : '/';
  let end = trimmed.length;
  while (end > 0 && isSeparator(trimmed[end - 1])) end -= 1;
  const stripped = trimmed.slice(0, end);
  if (/^[A-Za-z]:$/.test(stripped)) return `${stripped}/`;
  return stripped;
}

export function parentFolder(path: string): string {
  const text = path.trim();
  const cut = Math.max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
  if (cut < 0) return '';
  if (cut === 0) return text[0];
  // Directly on a drive ("C:\game.cbs"): the parent is the drive root.
  if (cut === 2 && /^[A-Za-z]:$/.test(text.slice(0, 2))) return text.slice(0, 3);
  return text.slice(0, cut);
}

export type DialogKind = 'open' | 'folder' | 'save';

// The folder to remember after a dialog returned `chosen`.
export function folderToRemember(kind: DialogKind, chosen: string): string {
  return normaliseFolder(kind === 'folder' ? chosen : parentFolder(chosen));
}

function comparable(path: string): string {
  return normaliseFolder(path).replace(/\\/g, '/').toLowerCase();
}

function isSameOrInside(folder: string, base: string): boolean {
  const f = comparable(folder);
  const b = comparable(base);
  if (f === '' || b === '') return false;
  if (f === b) return true;
  return f.startsWith(b.endsWith('/') ? b : `${b}/`);
}

function lastSegment(path: string): string {
  const parts = path.split(SEPARATORS);
  return parts[parts.length - 1] ?? '';
}

// Open and folder dialogs start where the user last went, else at the caller's default.
export function openDialogStart(remembered: string | null, fallback: string | undefined): string | undefined {
  const folder = remembered ? normaliseFolder(remembered) : '';
  return folder !== '' ? folder : fallback;
}

// A save dialog keeps its suggested name and only moves to the remembered folder when that
// folder is the default's own folder or inside it, so a save that belongs in the project
// never wanders out of the project.
export function saveDialogStart(remembered: string | null, defaultPath: string | undefined): string | undefined {
  if (!defaultPath || !remembered) return defaultPath;
  const folder = normaliseFolder(remembered);
  const defaultFolder = parentFolder(defaultPath);
  if (folder === '' || defaultFolder === '' || !isSameOrInside(folder, defaultFolder)) return defaultPath;
  const name = lastSegment(defaultPath);
  const separator = folder.includes('\\') && !folder.includes('/') ? '\\' : '/';
  return isSeparator(folder[folder.length - 1]) ? `${folder}${name}` : `${folder}${separator}${name}`;
}
