// The code editor's context menu: Go to Definition, Find References and the command
// palette, at the pointer. A right click outside the selection first moves the caret there.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { EditorView } from '@codemirror/view';
import { openPalette } from '../palette/palette-store';
import { findReferencesFrom, navigateFrom } from './navigation';

interface MenuPlace {
  view: EditorView;
  pos: number;
  left: number;
  top: number;
}

let place: MenuPlace | null = null;
const listeners = new Set<() => void>();

function setPlace(next: MenuPlace | null): void {
  place = next;
  listeners.forEach((listener) => listener());
}

const MENU_WIDTH = 220;
const MENU_HEIGHT = 120;

export const editorContextMenu = EditorView.domEventHandlers({
  contextmenu(event, view) {
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
    if (pos === null) return false;
    event.preventDefault();
    const inSelection = view.state.selection.ranges.some((range) => pos >= range.from && pos <= range.to && !range.empty);
    if (!inSelection) view.dispatch({ selection: { anchor: pos } });
    view.focus();
    setPlace({
      view,
      pos,
      left: Math.min(event.clientX, window.innerWidth - MENU_WIDTH - 8),
      top: Math.min(event.clientY, window.innerHeight - MENU_HEIGHT - 8),
    });
    return true;
  },
});

const fail = (error: unknown) => console.error('Navigation failed', error);

export function EditorContextMenu() {
  const shown = useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => place,
  );
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!shown) return;
    menu.current?.querySelector('button')?.focus();
    const onPointer = (event: PointerEvent) => {
      if (!menu.current?.contains(event.target as Node)) setPlace(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        setPlace(null);
        shown.view.focus();
      }
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [shown]);

  if (!shown) return null;
  const { view, pos, left, top } = shown;
  const choose = (action: () => Promise<void> | void) => () => {
    setPlace(null);
    view.focus();
    Promise.resolve().then(action).catch(fail);
  };
  return (
    <div ref={menu} className="navigation-chooser editor-context-menu" role="menu" aria-label="Editor actions" style={{ left, top, width: MENU_WIDTH }}>
      <button type="button" role="menuitem" onClick={choose(() => navigateFrom(view.state, pos, { left, top }))}>
        <span>Go to Definition</span>
        <small>F12</small>
      </button>
      <button type="button" role="menuitem" onClick={choose(() => findReferencesFrom(view.state, pos, { left, top }))}>
        <span>Find References</span>
        <small>Shift+F12</small>
      </button>
      <button type="button" role="menuitem" onClick={choose(() => openPalette('commands'))}>
        <span>Command Palette…</span>
        <small>F1</small>
      </button>
    </div>
  );
}
