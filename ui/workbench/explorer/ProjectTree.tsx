// The project tree: folders, documents, assets and plain files with their badges, the
// context menu, rename in place and the delete confirmation.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { trashQuestion } from './trash-texts';
import { askConfirm } from '../../common/ask-dialog';
import { TrashIcon } from '../../common/icons';
import { gridWindow } from '../../common/ui-scale';
import { currentUiScale } from '../../common/ui-scale';
import { isDirty, typeBadge, type Document } from '../documents/document-model';
import { useDocumentState } from '../documents/document-store';
import { manifestFileName } from '../project/project-paths';
import { setRunTarget, toAbsolutePath, useProject } from '../project/project';
import { isAssemblyFile } from '../shell/file-classes';
import {
  deleteAsset,
  deleteDocument,
  deleteFile,
  editAsset,
  editDocument,
  isOpenableProjectFile,
  newFileInFolder,
  openProjectFile,
  renameAsset,
  renameDocument,
  selectDocument,
} from './explorer-actions';
import { assetBadge, buildTree, entryName, indent, orderedEntries, orderedFolders, type TreeEntry, type TreeNode } from './tree-model';
import './explorer.css';

type MenuItem = 'Edit' | 'Rename' | 'Delete' | 'New File';
interface ContextMenu {
  top: number;
  left: number;
  items: MenuItem[];
  path: string;
}

export function ProjectTree() {
  const { documents, activeId } = useDocumentState();
  const project = useProject();
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const [menu, setMenu] = useState<ContextMenu | null>(null);
  const [renaming, setRenaming] = useState<{ path: string; text: string } | null>(null);
  const menuRef = useRef<HTMLDivElement>(null);

  // A new project starts with every folder closed.
  useEffect(() => setExpanded(new Set()), [project.projectPath]);

  useEffect(() => {
    if (!menu) return;
    const close = (event: Event) => {
      if (!menuRef.current?.contains(event.target as Node)) setMenu(null);
    };
    window.addEventListener('pointerdown', close, true);
    return () => window.removeEventListener('pointerdown', close, true);
  }, [menu]);

  const tree = useMemo(
    () =>
      buildTree({
        files: project.files,
        documents,
        assets: project.manifest.assets,
        manifestFileName: project.projectPath ? manifestFileName(project.projectPath) : null,
      }),
    [project.files, project.manifest.assets, project.projectPath, documents],
  );
  const byId = new Map(documents.map((document) => [document.id, document]));
  const changed = new Set(project.changedFiles.map((path) => path.toLowerCase()));
  const runTarget = project.manifest.main.toLowerCase();
  const entries = new Map<string, TreeEntry>();
  const collect = (node: TreeNode) => {
    for (const entry of node.entries) entries.set(entry.path, entry);
    for (const child of node.folders.values()) collect(child);
  };
  collect(tree);

  const openMenu = (event: MouseEvent, path: string, items: MenuItem[]) => {
    event.preventDefault();
    const scale = currentUiScale();
    const window = gridWindow();
    setMenu({ top: Math.min(event.clientY / scale, window.height - 120), left: Math.min(event.clientX / scale, window.width - 160), items, path });
  };

  const documentOf = (entry: TreeEntry): Document | undefined => (entry.documentId ? byId.get(entry.documentId) : undefined);

  const startRename = (entry: TreeEntry) => {
    const document = documentOf(entry);
    setRenaming({ path: entry.path, text: document ? document.name : entryName(entry.path) });
  };

  const commitRename = (text: string) => {
    const entry = renaming && entries.get(renaming.path);
    setRenaming(null);
    if (!entry) return;
    const document = documentOf(entry);
    if (document) void renameDocument(document, text);
    else if (entry.assetKind) void renameAsset(entry.assetKind, entry.path, text);
  };

  // Deleted files go to the desktop Trash, where the user can take them back.
  const askDelete = async (entry: TreeEntry) => {
    const document = documentOf(entry);
    if (!(await askConfirm(trashQuestion(document ? document.name : entryName(entry.path)), 'Delete', 'Delete file?'))) return;
    if (document) void deleteDocument(document);
    else if (entry.assetKind) void deleteAsset(entry.assetKind, entry.path);
    else void deleteFile(entry.path);
  };

  const runMenuItem = (item: MenuItem) => {
    const current = menu;
    setMenu(null);
    if (!current) return;
    if (item === 'New File') return void newFileInFolder(current.path);
    const entry = entries.get(current.path);
    if (!entry) return;
    const document = documentOf(entry);
    if (item === 'Edit') {
      if (document) editDocument(document.id);
      else if (entry.assetKind) editAsset(entry.assetKind, entry.path);
    } else if (item === 'Rename') startRename(entry);
    else void askDelete(entry);
  };

  const activate = (event: KeyboardEvent, action: () => void, keys = ['Enter', ' ']) => {
    if (!keys.includes(event.key)) return;
    event.preventDefault();
    action();
  };

  const nameOrField = (entry: TreeEntry, name: string) =>
    renaming?.path === entry.path ? (
      <input
        className="tree-rename"
        autoFocus
        value={renaming.text}
        aria-label={`New name for ${name}`}
        onChange={(event) => setRenaming({ path: entry.path, text: event.target.value })}
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === 'Enter') commitRename(renaming.text);
          if (event.key === 'Escape') setRenaming(null);
        }}
        onBlur={() => renaming && commitRename(renaming.text)}
        onClick={(event) => event.stopPropagation()}
      />
    ) : (
      <span className="tree-name" title={entry.path}>
        {name}
      </span>
    );

  const deleteButton = (entry: TreeEntry, label: string) => (
    <button
      type="button"
      className="tree-action tree-delete"
      aria-label={`Delete ${label}`}
      title={`Delete ${label} (moves it to the Trash)`}
      onClick={(event) => {
        event.stopPropagation();
        void askDelete(entry);
      }}
    >
      <TrashIcon />
    </button>
  );

  const renderEntry = (entry: TreeEntry, depth: number) => {
    const style = { paddingLeft: indent(depth, 'file') };
    const name = entryName(entry.path);
    const document = documentOf(entry);
    const isChanged = changed.has(entry.path.toLowerCase());
    if (document) {
      return (
        <div
          key={entry.path}
          role="treeitem"
          tabIndex={0}
          aria-selected={document.id === activeId}
          className={`tree-row tree-document${document.id === activeId ? ' is-active' : ''}`}
          style={style}
          onClick={() => selectDocument(document.id)}
          onDoubleClick={() => editDocument(document.id)}
          onKeyDown={(event) => activate(event, () => selectDocument(document.id))}
          onContextMenu={(event) => openMenu(event, entry.path, ['Edit', 'Rename', 'Delete'])}
        >
          <span className="tree-badge">{typeBadge(document.name) === 'CI' ? 'CI' : 'CB'}</span>
          {nameOrField(entry, document.name)}
          <span className="tree-marks">
            {(document.externalContent !== undefined || isChanged) && <span aria-label="Changed on disk">↻</span>}
            {isDirty(document) && <span className="tree-dirty" aria-label="Unsaved changes" />}
          </span>
          {deleteButton(entry, document.name)}
        </div>
      );
    }
    if (entry.assetKind) {
      const kind = entry.assetKind;
      return (
        <div
          key={entry.path}
          role="treeitem"
          tabIndex={0}
          className="tree-row tree-asset"
          style={style}
          onDoubleClick={() => editAsset(kind, entry.path)}
          onKeyDown={(event) => activate(event, () => editAsset(kind, entry.path), ['Enter'])}
          onContextMenu={(event) => openMenu(event, entry.path, ['Edit', 'Rename', 'Delete'])}
        >
          <span className="tree-badge">{assetBadge(kind, entry.path)}</span>
          {nameOrField(entry, name)}
          {deleteButton(entry, entry.path)}
        </div>
      );
    }
    const openable = isOpenableProjectFile(entry.path);
    const badge = isAssemblyFile(entry.path) ? 'ASM' : openable ? 'TXT' : '··';
    const isRunTarget = entry.path.toLowerCase() === runTarget;
    const projectPath = project.projectPath;
    return (
      <div
        key={entry.path}
        role="treeitem"
        tabIndex={0}
        className="tree-row tree-file"
        style={style}
        title={openable ? `Open ${entry.path}` : entry.path}
        onDoubleClick={() => openable && void openProjectFile(entry.path)}
        onKeyDown={(event) => openable && activate(event, () => void openProjectFile(entry.path))}
        onContextMenu={(event) => openMenu(event, entry.path, ['Delete'])}
      >
        <span className="tree-badge">{badge}</span>
        <span className="tree-name">{name}</span>
        {isChanged && <span aria-label="Changed on disk">↻</span>}
        {isRunTarget ? (
          <span className="tree-action is-run-target" title="This file is built when you run" aria-label="Run target">
            ▶
          </span>
        ) : (
          /\.cbs$/i.test(entry.path) && (
            <button
              type="button"
              className="tree-action"
              title={`Build ${name} when you run`}
              aria-label={`Set ${name} as the run target`}
              onClick={(event) => {
                event.stopPropagation();
                if (projectPath) void setRunTarget(toAbsolutePath(projectPath, entry.path));
                else void setRunTarget(entry.path);
              }}
            >
              ▶
            </button>
          )
        )}
        {deleteButton(entry, entry.path)}
      </div>
    );
  };

  const renderNode = (node: TreeNode, prefix: string, depth: number): React.ReactNode[] => [
    ...orderedFolders(node).map(([name, child]) => {
      const path = prefix ? `${prefix}/${name}` : name;
      const open = expanded.has(path);
      return (
        <div key={`folder:${path}`} role="group">
          <button
            type="button"
            role="treeitem"
            aria-expanded={open}
            className="tree-row tree-folder"
            style={{ paddingLeft: indent(depth, 'folder') }}
            onClick={() =>
              setExpanded((current) => {
                const next = new Set(current);
                if (next.has(path)) next.delete(path);
                else next.add(path);
                return next;
              })
            }
            onContextMenu={(event) => openMenu(event, path, ['New File'])}
          >
            <span aria-hidden="true">{open ? '⌄' : '›'}</span>
            {name.toUpperCase()}
          </button>
          {open && renderNode(child, path, depth + 1)}
        </div>
      );
    }),
    ...orderedEntries(node).map((entry) => renderEntry(entry, depth)),
  ];

  return (
    <div className="explorer-tree" role="tree" aria-label="Project files" data-testid="project-tree">
      {renderNode(tree, '', 0)}
      {menu && (
        <div ref={menuRef} className="context-menu" role="menu" style={{ top: menu.top, left: menu.left }}>
          {menu.items.map((item) => (
            <button key={item} type="button" role="menuitem" onClick={() => runMenuItem(item)}>
              {item}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
