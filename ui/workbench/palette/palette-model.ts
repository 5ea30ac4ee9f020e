// The command palette's lists: every workbench command with its key caps (the menus'
// entries and the editor's own commands), the project's files for quick open, and the
// go-to-line target; what a typed query keeps and in which order; and the keys that open
// the palette. Pure.
import type { MenuEntry, MenuGroup } from '../shell/menu-model';
import type { KeyChord } from '../shell/shortcuts';

export type PaletteMode = 'commands' | 'files' | 'line';

export interface PaletteItem {
  label: string;
  // Shown after the label: a file's folder, a recent project's path.
  detail?: string;
  shortcut?: string;
}

// F1 and Ctrl/⌘+Shift+P: commands; Ctrl/⌘+P: quick open; Ctrl/⌘+G: go to line.
export function paletteKey(chord: KeyChord): PaletteMode | null {
  if (chord.altKey) return null;
  const modifier = chord.ctrlKey || chord.metaKey;
  if (chord.key === 'F1' && !modifier && !chord.shiftKey) return 'commands';
  if (!modifier) return null;
  const key = chord.key.toLowerCase();
  if (key === 'p') return chord.shiftKey ? 'commands' : 'files';
  if (key === 'g' && !chord.shiftKey) return 'line';
  return null;
}

// A menu entry the palette can run, with what runs it.
export type MenuRun = Pick<Extract<MenuEntry, { kind: 'item' }>, 'action' | 'command' | 'choice' | 'recentPath'>;

// The menus' enabled entries as "Group: Entry" (a submenu's choices as "Group: Entry › Choice").
export function menuCommands(groups: readonly MenuGroup[]): Array<PaletteItem & { run: MenuRun }> {
  const items: Array<PaletteItem & { run: MenuRun }> = [];
  for (const group of groups) {
    for (const entry of group.entries) {
      if (entry.kind === 'item') {
        if (!entry.enabled || !(entry.action || entry.command || entry.choice || entry.recentPath)) continue;
        const label = entry.recentPath ? `${group.label}: Open recent ${entry.label}` : `${group.label}: ${entry.label.replace(/…$/, '')}`;
        items.push({ label, detail: entry.detail, shortcut: entry.shortcut, run: { action: entry.action, command: entry.command, choice: entry.choice, recentPath: entry.recentPath } });
      } else if (entry.kind === 'submenu') {
        for (const choice of entry.choices) items.push({ label: `${group.label}: ${entry.label} › ${choice.label}`, run: { choice: choice.choice } });
      }
    }
  }
  return items;
}

// How well a label answers a query: every word of the query must occur in the label (any
// case); a word at a word start counts more, a label that starts with the query most.
// null: no match.
export function matchScore(label: string, query: string): number | null {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return 0;
  const text = label.toLowerCase();
  let score = 0;
  for (const word of words) {
    const at = text.indexOf(word);
    if (at < 0) return null;
    score += 1;
    if (at === 0 || /[\s:/\\._›-]/.test(text[at - 1])) score += 2;
  }
  const plain = query.trim().toLowerCase();
  if (text.startsWith(plain) || text.includes(`: ${plain}`)) score += 4;
  return score;
}

// The items that match, best first; ties keep the list's order.
export function filterItems<T extends PaletteItem>(items: readonly T[], query: string, key: (item: T) => string = (item) => item.label): T[] {
  return items
    .map((item, index) => ({ item, index, score: matchScore(key(item), query) }))
    .filter((entry): entry is { item: T; index: number; score: number } => entry.score !== null)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .map((entry) => entry.item);
}

// A project file for quick open: its name, with its folder as the detail; matched on the
// whole relative path.
export function fileItems(relativePaths: readonly string[]): Array<PaletteItem & { path: string }> {
  return [...relativePaths]
    .sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()))
    .map((path) => {
      const slash = path.replace(/\\/g, '/').lastIndexOf('/');
      return { label: path.slice(slash + 1), detail: slash > 0 ? path.slice(0, slash) : undefined, path };
    });
}

// "12" or "12:5" (also ":12"): the line (clamped to the text) and the column, if given.
export function lineTarget(query: string, lineCount: number): { line: number; column?: number } | null {
  const match = /^\s*:?\s*(\d+)(?:\s*[:,]\s*(\d+))?\s*$/.exec(query);
  if (!match) return null;
  const line = Math.min(Math.max(1, Number(match[1])), Math.max(1, lineCount));
  return match[2] === undefined ? { line } : { line, column: Math.max(1, Number(match[2])) };
}
