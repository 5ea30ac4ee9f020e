// The menu bar: menu groups with popovers, and the theme switch at its right end.
import { useEffect, useRef, useState } from 'react';
import { LogoIcon } from '../../common/icons';
import { setTheme, usePreferences } from '../settings/preferences';
import { popoverLeft } from './layout-model';
import { menuGroups, type MenuGroup } from './menu-model';
import { runMenuAction, openRecent } from './workbench-actions';

const POPOVER_WIDTH = 190;

export function MenuBar() {
  const { recentProjects, theme } = usePreferences();
  const [open, setOpen] = useState<{ id: string; top: number; left: number } | null>(null);
  const barRef = useRef<HTMLDivElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const groups = menuGroups(recentProjects);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (popoverRef.current?.contains(target)) return;
      if ((target as Element).closest?.(`[data-menu-trigger="${open.id}"]`)) return;
      setOpen(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(null);
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  useEffect(() => {
    if (open) popoverRef.current?.querySelector<HTMLButtonElement>('button:not(:disabled)')?.focus();
  }, [open]);

  // Offsets inside the bar are in the grid's own pixels, whatever the interface size.
  const openGroup = (group: MenuGroup, trigger: HTMLElement) => {
    const width = barRef.current!.offsetWidth;
    setOpen({
      id: group.id,
      top: trigger.offsetTop + trigger.offsetHeight + 1,
      left: popoverLeft(trigger.offsetLeft, width, POPOVER_WIDTH),
    });
  };

  const current = open ? groups.find((group) => group.id === open.id) : undefined;
  const light = theme === 'light';

  return (
    <div className="menu-bar" ref={barRef} role="menubar" aria-label="Main menu">
      <span className="menu-bar-brand" aria-hidden="true">
        <LogoIcon />
      </span>
      {groups.map((group) => (
        <button
          key={group.id}
          type="button"
          role="menuitem"
          aria-haspopup="menu"
          aria-expanded={open?.id === group.id}
          className={`menu-trigger${open?.id === group.id ? ' is-open' : ''}`}
          data-menu-trigger={group.id}
          onClick={(event) => (open?.id === group.id ? setOpen(null) : openGroup(group, event.currentTarget))}
          onPointerEnter={(event) => {
            if (open && open.id !== group.id) openGroup(group, event.currentTarget);
          }}
        >
          {group.label}
        </button>
      ))}
      <span className="menu-bar-spacer" />
      <button
        type="button"
        role="switch"
        aria-checked={light}
        aria-label={`Light mode (${light ? 'Light' : 'Dark'})`}
        title={light ? 'Switch to the dark theme' : 'Switch to the light theme'}
        className="theme-switch"
        onClick={() => setTheme(light ? 'dark' : 'light')}
      >
        <span className="theme-switch-track">
          <span className="theme-switch-knob" aria-hidden="true">
            {light ? '☀' : '☾'}
          </span>
        </span>
        <span className="theme-switch-word">{light ? 'Light' : 'Dark'}</span>
      </button>
      {open && current && (
        <div
          ref={popoverRef}
          className="menu-popover"
          role="menu"
          aria-label={current.label}
          style={{ top: open.top, left: open.left }}
          onKeyDown={(event) => {
            const items = [...popoverRef.current!.querySelectorAll<HTMLButtonElement>('button.menu-item:not(:disabled)')];
            if (items.length === 0) return;
            const at = items.indexOf(document.activeElement as HTMLButtonElement);
            const next =
              event.key === 'ArrowDown' ? (at + 1) % items.length
              : event.key === 'ArrowUp' ? (at - 1 + items.length) % items.length
              : event.key === 'Home' ? 0
              : event.key === 'End' ? items.length - 1
              : -1;
            if (next < 0) return;
            event.preventDefault();
            items[next].focus();
          }}
        >
          {current.entries.map((entry, index) => {
            switch (entry.kind) {
              case 'divider':
                return <div key={index} className="menu-divider" role="separator" />;
              case 'heading':
                return (
                  <div key={index} className="menu-heading">
                    {entry.label}
                  </div>
                );
              case 'note':
                return (
                  <div key={index} className="menu-note">
                    {entry.label}
                  </div>
                );
              case 'item':
                return (
                  <button
                    key={index}
                    type="button"
                    role="menuitem"
                    className="menu-item"
                    disabled={!entry.enabled}
                    title={entry.title}
                    onClick={() => {
                      setOpen(null);
                      if (entry.recentPath) openRecent(entry.recentPath);
                      else if (entry.action) runMenuAction(entry.action);
                    }}
                  >
                    <span className="menu-item-text">
                      <span className="menu-item-label">{entry.label}</span>
                      {entry.detail && <span className="menu-item-detail">{entry.detail}</span>}
                    </span>
                    {entry.shortcut && <kbd className="key-cap">{entry.shortcut}</kbd>}
                  </button>
                );
            }
          })}
        </div>
      )}
    </div>
  );
}
