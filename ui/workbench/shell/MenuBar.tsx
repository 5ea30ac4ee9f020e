// The menu bar: menu groups with popovers, and the theme switch at its right end.
import { useEffect, useRef, useState } from 'react';
import { LogoIcon } from '../../common/icons';
import { setTheme, usePreferences } from '../settings/preferences';
import { popoverLeft } from './layout-model';
import { menuGroups, type MenuEntry, type MenuGroup, type WorkshopChoice } from './menu-model';
import { runMenuAction, openRecent } from './workbench-actions';
import { useToolsMenuView } from '../../assets/host/tools-menu-state';
import { chooseToolsOption } from '../../assets/host/asset-host';
import { log } from './output-log';
import { runMenuCommand } from './menu-commands';
import { useBuildState } from '../build/build-state';

const POPOVER_WIDTH = 190;
const FLYOUT_WIDTH = 220;
const FLYOUT_CLOSE_MS = 200;

function runChoice(choice: WorkshopChoice): void {
  chooseToolsOption(choice.entry, choice.option).catch((error) => log('error', `Opening the workshop failed: ${String(error)}`));
}

// A submenu row and its flyout: opens on hover, focus or click, closes 200 ms after the
// pointer leaves both, and right after a choice.
function SubmenuRow({ entry, onChosen }: { entry: Extract<MenuEntry, { kind: 'submenu' }>; onChosen: () => void }) {
  const rowRef = useRef<HTMLButtonElement>(null);
  const closeTimer = useRef<number | undefined>(undefined);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);

  const cancelClose = () => window.clearTimeout(closeTimer.current);
  const show = () => {
    cancelClose();
    const row = rowRef.current;
    if (!row) return;
    const box = row.getBoundingClientRect();
    const fitsRight = box.right + 2 + FLYOUT_WIDTH <= window.innerWidth - 8;
    const height = 34 + 30 * entry.choices.length;
    const top = Math.max(0, Math.min(box.top, window.innerHeight - height)) - box.top + row.offsetTop;
    setPlace({ top, left: fitsRight ? row.offsetLeft + row.offsetWidth + 2 : row.offsetLeft - FLYOUT_WIDTH - 2 });
  };
  const hideSoon = () => {
    cancelClose();
    closeTimer.current = window.setTimeout(() => setPlace(null), FLYOUT_CLOSE_MS);
  };
  useEffect(() => cancelClose, []);

  return (
    <>
      <button
        ref={rowRef}
        type="button"
        role="menuitem"
        aria-haspopup="menu"
        aria-expanded={place !== null}
        className="menu-item menu-submenu-row"
        title={entry.title}
        onPointerEnter={show}
        onPointerLeave={hideSoon}
        onFocus={show}
        onClick={show}
      >
        <span className="menu-item-text">
          <span className="menu-item-label">{entry.label}</span>
        </span>
        <span aria-hidden="true">›</span>
      </button>
      {place && (
        <div
          className="menu-popover menu-flyout"
          role="menu"
          aria-label={entry.label}
          style={{ top: place.top, left: place.left, width: FLYOUT_WIDTH }}
          onPointerEnter={cancelClose}
          onPointerLeave={hideSoon}
        >
          <div className="menu-heading">{entry.label}</div>
          {entry.choices.map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              className="menu-item"
              onClick={() => {
                setPlace(null);
                onChosen();
                runChoice(item.choice);
              }}
            >
              <span className="menu-item-text">
                <span className="menu-item-label">{item.label}</span>
              </span>
            </button>
          ))}
        </div>
      )}
    </>
  );
}

export function MenuBar() {
  const { recentProjects, theme } = usePreferences();
  const [open, setOpen] = useState<{ id: string; top: number; left: number } | null>(null);
  const barRef = useRef<HTMLDivElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const { emulatorRunning, lastRun, phase } = useBuildState();
  const groups = menuGroups(recentProjects, useToolsMenuView(), undefined, {
    running: emulatorRunning,
    canRestart: lastRun !== null && phase !== 'building',
  });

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
              case 'submenu':
                return <SubmenuRow key={index} entry={entry} onChosen={() => setOpen(null)} />;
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
                      else if (entry.choice) runChoice(entry.choice);
                      else if (entry.command) runMenuCommand(entry.command);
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
