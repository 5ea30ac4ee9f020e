// The palette's box: a field at the top of the window over a list that follows the typed
// text. Enter or a click runs the chosen entry; Escape or a press outside closes it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { chooseToolsOption } from '../../assets/host/asset-host';
import { useToolsMenuView } from '../../assets/host/tools-menu-state';
import { activeDocument, getDocumentState } from '../documents/document-store';
import { activateDocument, revealLocation } from '../documents/document-actions';
import { isOpenableProjectFile, openProjectFile } from '../explorer/explorer-actions';
import { getProjectState } from '../project/project';
import { usePreferences } from '../settings/preferences';
import { menuGroups } from '../shell/menu-model';
import { runMenuCommand } from '../shell/menu-commands';
import { log } from '../shell/output-log';
import { openRecent, runMenuAction } from '../shell/workbench-actions';
import { EDITOR_COMMANDS } from './editor-commands-list';
import { TRACKER_COMMANDS, visibleTrackerGrid } from '../../music/tracker/tracker-commands';
import { fileItems, filterItems, lineTarget, menuCommands, type MenuRun, type PaletteItem, type PaletteMode } from './palette-model';
import { closePalette } from './palette-store';
import './palette.css';

interface Entry extends PaletteItem {
  run: () => unknown;
}

const LIMIT = 200;

function runMenu(run: MenuRun): void {
  if (run.recentPath) openRecent(run.recentPath);
  else if (run.action) runMenuAction(run.action);
  else if (run.choice) chooseToolsOption(run.choice.entry, run.choice.option).catch((error) => log('error', `Opening the workshop failed: ${String(error)}`));
  else if (run.command) runMenuCommand(run.command);
}

function useCommandEntries(): Entry[] {
  const { recentProjects } = usePreferences();
  const tools = useToolsMenuView();
  return useMemo(() => {
    const menus = menuCommands(menuGroups(recentProjects, tools)).map((item) => ({ ...item, run: () => runMenu(item.run) }));
    // A music workshop's pattern grid on screen offers its own commands too.
    const grid = visibleTrackerGrid();
    const gridCommands = grid ? TRACKER_COMMANDS.map((command) => ({ label: `Pattern grid: ${command.label}`, shortcut: command.shortcut, run: () => grid(command.action) })) : [];
    return [...menus, ...EDITOR_COMMANDS, ...gridCommands].sort((a, b) => a.label.localeCompare(b.label));
  }, [recentProjects, tools]);
}

// Open documents first (by name), then the project's files that are not open.
function fileEntries(): Entry[] {
  const { documents } = getDocumentState();
  const open = documents.map((document) => ({ label: document.name, detail: document.relativePath?.replace(/[\\/][^\\/]*$/, '') || 'open', run: () => activateDocument(document.id) }));
  const openPaths = new Set(documents.flatMap((document) => (document.relativePath ? [document.relativePath.toLowerCase()] : [])));
  const files = fileItems(getProjectState().files.filter((path) => isOpenableProjectFile(path) && !openPaths.has(path.toLowerCase()))).map((item) => ({
    ...item,
    run: () => openProjectFile(item.path),
  }));
  return [...open, ...files];
}

function lineEntries(query: string): { entries: Entry[]; hint: string } {
  const document = activeDocument(getDocumentState());
  if (!document) return { entries: [], hint: 'Open a file to go to a line.' };
  const count = document.content.split('\n').length;
  const hint = `Type a line number between 1 and ${count}, or line:column.`;
  const target = lineTarget(query, count);
  if (!target) return { entries: [], hint };
  const label = target.column === undefined ? `Go to line ${target.line}` : `Go to line ${target.line}, column ${target.column}`;
  return {
    hint,
    entries: [{ label, run: () => goToLine(document.id, target.line, target.column) }],
  };
}

// The caret to column 1 of the line (help left, the document shown), then to the column.
async function goToLine(id: string, line: number, column: number | undefined): Promise<void> {
  await revealLocation(id, line);
  if (column === undefined) return;
  const { activeCodeEditor } = await import('../documents/editor-commands');
  const view = activeCodeEditor();
  if (!view) return;
  const at = view.state.doc.line(Math.min(line, view.state.doc.lines));
  view.dispatch({ selection: { anchor: Math.min(at.to, at.from + column - 1) }, scrollIntoView: true });
  view.focus();
}

const PLACEHOLDERS: Record<PaletteMode, string> = {
  commands: 'Type a command',
  files: 'Search files by name',
  line: 'Go to line…',
};

export function PaletteBox({ mode }: { mode: PaletteMode }) {
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const field = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const commands = useCommandEntries();
  const files = useMemo(() => (mode === 'files' ? fileEntries() : []), [mode]);

  let entries: Entry[];
  let hint = '';
  if (mode === 'line') ({ entries, hint } = lineEntries(query));
  else if (mode === 'files') entries = filterItems(files, query, (item) => `${item.detail ?? ''}/${item.label}`).slice(0, LIMIT);
  else entries = filterItems(commands, query).slice(0, LIMIT);
  if (mode !== 'line' && entries.length === 0) hint = mode === 'files' ? 'No matching files.' : 'No matching commands.';
  const chosen = Math.min(selected, Math.max(0, entries.length - 1));

  useEffect(() => {
    field.current?.focus();
    const onPointer = (event: PointerEvent) => {
      if (!box.current?.contains(event.target as Node)) closePalette();
    };
    window.addEventListener('pointerdown', onPointer, true);
    return () => window.removeEventListener('pointerdown', onPointer, true);
  }, []);

  useEffect(() => {
    box.current?.querySelector('[aria-selected="true"]')?.scrollIntoView({ block: 'nearest' });
  }, [chosen]);

  const run = (entry: Entry | undefined) => {
    if (!entry) return;
    closePalette();
    Promise.resolve()
      .then(entry.run)
      .catch((error) => log('error', `${entry.label} failed: ${String(error)}`));
  };

  return (
    <div ref={box} className="command-palette" role="dialog" aria-label={mode === 'commands' ? 'Command palette' : mode === 'files' ? 'Quick open' : 'Go to line'}>
      <input
        ref={field}
        className="command-palette-field"
        type="text"
        aria-label={PLACEHOLDERS[mode]}
        placeholder={PLACEHOLDERS[mode]}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setSelected(0);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            closePalette();
          } else if (event.key === 'Enter') {
            event.preventDefault();
            run(entries[chosen]);
          } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            event.preventDefault();
            const step = event.key === 'ArrowDown' ? 1 : -1;
            if (entries.length > 0) setSelected((chosen + step + entries.length) % entries.length);
          }
        }}
      />
      {hint && <div className="command-palette-hint">{hint}</div>}
      <ul className="command-palette-list" role="listbox" aria-label="Matches">
        {entries.map((entry, index) => (
          <li
            key={`${entry.label}\u0000${entry.detail ?? ''}`}
            role="option"
            aria-selected={index === chosen}
            className="command-palette-item"
            onPointerDown={(event) => event.preventDefault()}
            onPointerEnter={() => setSelected(index)}
            onClick={() => run(entry)}
          >
            <span className="command-palette-label">{entry.label}</span>
            {entry.detail && <span className="command-palette-detail">{entry.detail}</span>}
            {entry.shortcut && <kbd className="command-palette-key">{entry.shortcut}</kbd>}
          </li>
        ))}
      </ul>
    </div>
  );
}
