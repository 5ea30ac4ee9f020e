// The chooser menu of F12 when several places answer: its rows and where it opens. Pure.
import type { Reference, SymbolPlace } from './symbol-index';
import { fileNameOfPath, normalisePath } from './sources';

export type ChooserKind = 'usage' | 'definition';

export interface ChooserRow {
  title: string;
  detail: string;
  tooltip: string;
}

function pathOf(place: SymbolPlace): string {
  return place.documentPath ?? place.documentName;
}

// projectFolder: the open project's folder, to show paths relative to it.
export function chooserRows(kind: ChooserKind, results: readonly SymbolPlace[], projectFolder: string | null): ChooserRow[] {
  const nameCount = new Map<string, number>();
  for (const place of results) {
    const name = place.documentName.toLowerCase();
    nameCount.set(name, (nameCount.get(name) ?? 0) + 1);
  }
  const folder = projectFolder ? normalisePath(projectFolder) + '/' : null;
  return results.map((place) => {
    const path = pathOf(place);
    let title = place.documentName;
    if ((nameCount.get(title.toLowerCase()) ?? 0) > 1) {
      const normal = path.replace(/\\/g, '/');
      title = folder && normalisePath(normal).startsWith(folder) ? normal.slice(folder.length) : normal;
    }
    const line = `line ${place.lineNumber}`;
    const detail = kind === 'usage' ? `${(place as Reference).containerName ?? 'top level'} · ${line}` : line;
    return { title: title || fileNameOfPath(path), detail, tooltip: path };
  });
}

export interface ChooserBox {
  top: number;
  left: number;
  height: number;
}

const WIDTH = 260;

// pointer: where Ctrl+click happened (plus a small offset); F12 opens at 100, 100.
export function chooserBox(count: number, pointer: { left: number; top: number } | null, window: { width: number; height: number }): ChooserBox {
  const height = Math.min(360, 48 + 34 * count);
  return {
    height,
    top: Math.min(pointer?.top ?? 100, Math.max(8, window.height - height - 8)),
    left: Math.min(pointer?.left ?? 100, Math.max(8, window.width - WIDTH - 8)),
  };
}

// ---- The find bar's counting.

// index: the 1-based number of the selected match, 0 before the first move.
export function stepMatch(index: number, count: number, backwards: boolean): number {
  if (count === 0) return 0;
  if (backwards) return index <= 1 ? count : Math.min(index, count + 1) - 1;
  return index >= count ? 1 : index + 1;
}

export function matchLabel(index: number, count: number): string {
  return count === 0 ? 'No results' : `${Math.min(index, count)} of ${count}`;
}

// ---- The format popover's place under its button.

export function popoverLeft(buttonLeft: number, windowWidth: number): number {
  return Math.min(Math.max(buttonLeft, 8), windowWidth - 190 - 8);
}

export function isApplePlatform(platform: string, userAgent: string): boolean {
  return /Mac|iPhone|iPad|iPod/.test(`${platform} ${userAgent}`);
}
