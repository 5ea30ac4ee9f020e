// The project tree: standard folders, the project's files, open documents and the
// manifest's assets merged into one ordered tree. Pure.
import { ASSET_KINDS, type AssetKind } from '../project/manifest-model';

export const STANDARD_FOLDERS = ['src', 'sprites', 'charsets', 'tiles', 'shapes', 'sound', 'music', 'generated', 'build'] as const;

export { ASSET_KINDS, type AssetKind };

export interface TreeEntry {
  path: string;
  documentId?: string;
  assetKind?: AssetKind;
}

export interface TreeNode {
  folders: Map<string, TreeNode>;
  entries: TreeEntry[];
}

export interface TreeDocument {
  id: string;
  name: string;
  relativePath?: string;
}

export interface TreeInput {
  files: readonly string[];
  documents: readonly TreeDocument[];
  assets: Partial<Record<AssetKind, readonly string[]>>;
  manifestFileName: string | null;
}

const emptyNode = (): TreeNode => ({ folders: new Map(), entries: [] });

function normalise(path: string): string {
  return path.replace(/\\/g, '/').replace(/^\/+/, '');
}

const key = (path: string) => path.toLowerCase();

export function buildTree(input: TreeInput): TreeNode {
  const root = emptyNode();
  for (const folder of STANDARD_FOLDERS) root.folders.set(folder, emptyNode());
  const added = new Set<string>();
  const documentByPath = new Map(
    input.documents.filter((document) => document.relativePath).map((document) => [key(normalise(document.relativePath!)), document.id]),
  );
  const kindByPath = new Map<string, AssetKind>();
  for (const kind of ASSET_KINDS) for (const path of input.assets[kind] ?? []) kindByPath.set(key(normalise(path)), kind);

  const add = (rawPath: string, entry: Omit<TreeEntry, 'path'>) => {
    const path = normalise(rawPath);
    const segments = path.split('/');
    if (path === '' || (input.manifestFileName && path === input.manifestFileName)) return;
    if (segments.some((segment) => segment.startsWith('.')) || added.has(key(path))) return;
    added.add(key(path));
    let node = root;
    for (const segment of segments.slice(0, -1).filter((segment) => segment !== '')) {
      let child = node.folders.get(segment);
      if (!child) {
        child = emptyNode();
        node.folders.set(segment, child);
      }
      node = child;
    }
    if (!node.entries.some((existing) => existing.path === path)) node.entries.push({ path, ...entry });
  };

  for (const file of input.files) {
    const id = documentByPath.get(key(normalise(file)));
    const kind = kindByPath.get(key(normalise(file)));
    add(file, id ? { documentId: id } : kind ? { assetKind: kind } : {});
  }
  for (const document of input.documents) add(document.relativePath ?? `src/${document.name}`, { documentId: document.id });
  for (const kind of ASSET_KINDS) for (const path of input.assets[kind] ?? []) add(path, { assetKind: kind });
  return root;
}

const textOrder = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

// Standard folders in their own order, then the others in text order, at every depth.
export function orderedFolders(node: TreeNode): [string, TreeNode][] {
  const rank = (name: string) => {
    const index = (STANDARD_FOLDERS as readonly string[]).indexOf(name);
    return index < 0 ? STANDARD_FOLDERS.length : index;
  };
  return [...node.folders.entries()].sort(([a], [b]) => rank(a) - rank(b) || textOrder(a, b));
}

export function orderedEntries(node: TreeNode): TreeEntry[] {
  return [...node.entries].sort((a, b) => textOrder(a.path, b.path));
}

export function entryName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

export function assetBadge(kind: AssetKind, path: string): string {
  switch (kind) {
    case 'sprites':
      return 'SP';
    case 'charsets':
      return /\.atari8(tiles|charset)(\.json)?$/i.test(path) ? 'TL' : 'CH';
    case 'shapes':
      return 'SH';
    case 'tilemaps':
      return 'TM';
    case 'music':
      return 'M';
    case 'sounds':
      return 'SFX';
  }
}

// "untitled.cbi", else "untitled-{n}.cbi" with the smallest n from 2 no file or document uses.
export function newFileName(taken: readonly string[]): string {
  const names = new Set(taken.map((name) => entryName(name.replace(/\\/g, '/')).toLowerCase()));
  if (!names.has('untitled.cbi')) return 'untitled.cbi';
  for (let n = 2; ; n += 1) if (!names.has(`untitled-${n}.cbi`)) return `untitled-${n}.cbi`;
}

// A rename commits only a real, different, single-segment name.
export function acceptedNewName(text: string, oldName: string): string | null {
  const name = text.trim();
  if (name === '' || name === oldName || name.includes('/') || name.includes('\\')) return null;
  return name;
}

export function indent(depth: number, kind: 'folder' | 'file'): number {
  return (kind === 'folder' ? 2 : 8) + 14 * depth;
}
