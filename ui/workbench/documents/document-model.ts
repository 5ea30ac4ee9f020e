// The document record and the rules that name, compare and describe documents.
// Pure: no React, no editor, no commands.
import { isAssemblyFile, isSourceFile } from '../shell/file-classes';

export { isAssemblyFile, isOpenableTextFile, isProjectFile, isSourceFile } from '../shell/file-classes';

export interface Document {
  id: string;
  path: string | null;
  name: string;
  relativePath?: string;
  content: string;
  savedContent: string;
  externalContent?: string;
  ignoredExternalContent?: string;
}

export const EMPTY_EDITOR_ID = 'empty-editor';
export const EMPTY_EDITOR_NAME = 'No file open';

export function plural(n: number): string {
  return n === 1 ? '' : 's';
}

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

export function fileNameOf(path: string): string {
  const trimmed = path.replace(/[\\/]+$/, '');
  const cut = Math.max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\'));
  return cut < 0 ? trimmed : trimmed.slice(cut + 1);
}

export function documentIdForPath(path: string): string {
  return `${FILE_ID_PREFIX}${path.replace(/\\/g, '/')}`;
}

export function untitledId(name: string): string {
  return `untitled:${name}`;
}

// A Windows path: one on a drive (C:\ or c:/) or on a network share (\\server).
function isWindowsPath(path: string): boolean {
  return /^[A-Za-z]:[\\/]/.test(path) || /^[\\/]{2}[^\\/]/.test(path);
}

// Identity of paths ignores the kind of separator. Case is folded only where the file
// system folds it: on Windows "README.md" and "Readme.md" are one file, on Linux two.
export function pathKey(path: string): string {
  const key = path.replace(/\\/g, '/').replace(/\/+/g, '/');
  return isWindowsPath(path) ? key.toLowerCase() : key;
}

export function samePath(a: string, b: string): boolean {
  return pathKey(a) === pathKey(b);
}

const FILE_ID_PREFIX = 'file:';

export function sameDocumentId(a: string, b: string): boolean {
  if (a === b) return true;
  if (!a.startsWith(FILE_ID_PREFIX) || !b.startsWith(FILE_ID_PREFIX)) return false;
  return samePath(a.slice(FILE_ID_PREFIX.length), b.slice(FILE_ID_PREFIX.length));
}

export function findDocument(documents: readonly Document[], id: string): Document | undefined {
  return documents.find((document) => document.id === id) ?? documents.find((document) => sameDocumentId(document.id, id));
}

export function isDirty(document: Document): boolean {
  return document.content !== document.savedContent;
}

// Path inside the project folder with "/" separators, or undefined for a file outside it.
export function relativePathIn(projectPath: string | null | undefined, path: string | null): string | undefined {
  if (!projectPath || !path) return undefined;
  const separator = projectPath.includes('\\') ? '\\' : '/';
  const folder = projectFolderOf(projectPath);
  if (!folder) return undefined;
  const prefix = folder.endsWith(separator) ? folder : folder + separator;
  if (path.length <= prefix.length || pathKey(path.slice(0, prefix.length)) !== pathKey(prefix)) return undefined;
  return path.slice(prefix.length).replace(/\\/g, '/');
}

// The project path names the manifest file; its folder is the text before the last separator.
export function projectFolderOf(projectPath: string): string {
  const cut = Math.max(projectPath.lastIndexOf('/'), projectPath.lastIndexOf('\\'));
  if (cut < 0) return '';
  return cut === 0 ? projectPath.slice(0, 1) : projectPath.slice(0, cut);
}

export function joinPath(folder: string, name: string): string {
  const separator = folder.includes('\\') ? '\\' : '/';
  return folder.endsWith('/') || folder.endsWith('\\') ? folder + name : folder + separator + name;
}

export function fileDocument(path: string, text: string, projectPath?: string | null): Document {
  return {
    id: documentIdForPath(path),
    path,
    name: fileNameOf(path),
    relativePath: relativePathIn(projectPath, path),
    content: text,
    savedContent: text,
  };
}

export function modelAddress(document: Pick<Document, 'id' | 'name'>): string {
  return `glimbystudio://source/${encodeURIComponent(document.id)}/${encodeURIComponent(document.name)}`;
}

// Highlighting of the other text files a project holds, by extension.
const TEXT_LANGUAGES: Record<string, string> = {
  md: 'markdown',
  markdown: 'markdown',
  json: 'json',
  ini: 'ini',
  cfg: 'ini',
  toml: 'ini',
  yaml: 'yaml',
  yml: 'yaml',
  xml: 'xml',
};

export function editorLanguageFor(name: string): string {
  if (isAssemblyFile(name)) return 'vasm';
  if (isSourceFile(name)) return 'glimbybasic';
  return TEXT_LANGUAGES[extensionOf(name)] ?? 'plaintext';
}

export function typeBadge(name: string): string {
  if (isAssemblyFile(name)) return 'ASM';
  if (extensionOf(name) === 'cbi') return 'CI';
  if (isSourceFile(name)) return 'CB';
  return 'TXT';
}

export function tabTooltip(document: Document): string {
  const marks: string[] = [];
  if (document.externalContent !== undefined) marks.push('changed on disk');
  if (isDirty(document)) marks.push('unsaved changes');
  const label = document.path ?? document.name;
  return marks.length ? `${label} — ${marks.join(', ')}` : label;
}

// "untitled.cbs", else "untitled-{n}.cbs" with the smallest free n from 2.
export function nextUntitledName(documents: readonly Pick<Document, 'name'>[]): string {
  const taken = new Set(documents.map((document) => document.name.toLowerCase()));
  if (!taken.has('untitled.cbs')) return 'untitled.cbs';
  for (let n = 2; ; n += 1) {
    const name = `untitled-${n}.cbs`;
    if (!taken.has(name)) return name;
  }
}

// After removing documents, who is active: the old active one if it survived, else the
// document now at the old index (clamped), else nothing.
export function activeAfterRemoval(
  before: readonly Document[],
  after: readonly Document[],
  activeId: string | null,
): string | null {
  if (activeId !== null && after.some((document) => document.id === activeId)) return activeId;
  if (after.length === 0) return null;
  const oldIndex = activeId === null ? 0 : Math.max(0, before.findIndex((document) => document.id === activeId));
  return after[Math.min(oldIndex, after.length - 1)].id;
}

// Left and Right on a focused tab, wrapping.
export function neighbourTab(ids: readonly string[], currentId: string, step: 1 | -1): string | null {
  if (ids.length === 0) return null;
  const index = ids.indexOf(currentId);
  if (index < 0) return ids[0];
  return ids[(index + step + ids.length) % ids.length];
}
