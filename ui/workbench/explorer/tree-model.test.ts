import { describe, expect, it } from 'vitest';
import { acceptedNewName, assetBadge, buildTree, newFileName, orderedEntries, orderedFolders, type TreeNode } from './tree-model';

// The tree as nested text, folders first: "src/" then its entries with their marks.
function outline(node: TreeNode, depth = 0): string[] {
  const pad = '  '.repeat(depth);
  const lines: string[] = [];
  for (const [name, child] of orderedFolders(node)) lines.push(`${pad}${name}/`, ...outline(child, depth + 1));
  for (const entry of orderedEntries(node)) {
    const mark = entry.documentId ? ` [${entry.documentId}]` : entry.assetKind ? ` (${entry.assetKind})` : '';
    lines.push(`${pad}${entry.path}${mark}`);
  }
  return lines;
}

describe('the project tree', () => {
  it('shows the nine standard folders of an empty project, then other folders in text order', () => {
    const tree = buildTree({ files: ['assets/x.txt', 'Zeta/y.txt', 'build/out.prg'], documents: [], assets: {}, manifestFileName: 'game.glimby' });
    expect(orderedFolders(tree).map(([name]) => name)).toEqual([
      'src', 'sprites', 'charsets', 'tiles', 'shapes', 'sound', 'music', 'generated', 'build', 'Zeta', 'assets',
    ]);
  });

  it('merges files, documents and assets once each, hiding dot paths and the manifest', () => {
    const tree = buildTree({
      files: ['game.glimby', 'src\\main.cbs', '/src/lib/b.cbi', 'src/.hidden.cbs', '.git/config', 'src/a.cbs', 'sprites/ship.json', 'README.md'],
      documents: [
        { id: 'file:/p/src/main.cbs', name: 'main.cbs', relativePath: 'src/main.cbs' },
        { id: 'untitled:untitled.cbs', name: 'untitled.cbs' },
      ],
      assets: { sprites: ['sprites/ship.json', 'sprites/gone.json'], music: ['music/song.json'] },
      manifestFileName: 'game.glimby',
    });
    expect(outline(tree)).toEqual([
      'src/',
      '  lib/',
      '    src/lib/b.cbi',
      '  src/a.cbs',
      '  src/main.cbs [file:/p/src/main.cbs]',
      '  src/untitled.cbs [untitled:untitled.cbs]',
      'sprites/',
      '  sprites/gone.json (sprites)',
      '  sprites/ship.json (sprites)',
      'charsets/', 'tiles/', 'shapes/', 'sound/',
      'music/',
      '  music/song.json (music)',
      'generated/', 'build/',
      'README.md',
    ]);
  });

  it('orders folders the same way at every depth', () => {
    const tree = buildTree({ files: ['x/b/1.txt', 'x/src/2.txt', 'x/a/3.txt'], documents: [], assets: {}, manifestFileName: null });
    const [, x] = orderedFolders(tree).find(([name]) => name === 'x')!;
    expect(orderedFolders(x).map(([name]) => name)).toEqual(['src', 'a', 'b']);
  });
});

describe('explorer names', () => {
  it.each([
    ['charsets', 'charsets/font.c64charset.json', 'CH'],
    ['charsets', 'charsets/Tiles.ATARI8TILES.json', 'TL'],
    ['charsets', 'charsets/font.atari8charset', 'TL'],
    ['tilemaps', 'tiles/level.json', 'TM'],
    ['sounds', 'sound/zap.json', 'SFX'],
  ] as const)('%s %s has badge %s', (kind, path, badge) => {
    expect(assetBadge(kind, path)).toBe(badge);
  });

  it('finds the first free new file name, ignoring case', () => {
    expect(newFileName(['src/main.cbs'])).toBe('untitled.cbi');
    expect(newFileName(['src/Untitled.CBI', 'untitled-2.cbi', 'src/untitled-4.cbi'])).toBe('untitled-3.cbi');
  });

  it.each([
    ['  game.cbs ', 'main.cbs', 'game.cbs'],
    ['main.cbs', 'main.cbs', null],
    ['   ', 'main.cbs', null],
    ['lib/game.cbs', 'main.cbs', null],
    ['lib\\game.cbs', 'main.cbs', null],
  ])('rename %j from %s', (text, old, expected) => {
    expect(acceptedNewName(text, old)).toBe(expected);
  });
});
