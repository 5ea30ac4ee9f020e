// The build controls at the left of the source toolbar: Target and emulator menu, compiler
// Options, Build, Build and run.
import { useEffect, useRef, useState } from 'react';
import { BuildIcon, RestartIcon, RunIcon, StopIcon } from '../../common/icons';
import { gridRect, gridWindow } from '../../common/ui-scale';
import { getPreferences, setToolSettings, usePreferences } from '../settings/preferences';
import { SHORTCUT_LABELS } from '../shell/shortcuts';
import { useBuildState } from './build-state';
import { buildProject, useBuildProjectVersion } from './build-project';
import { build, buildAndRun } from './build-service';
import { restartEmulator, stopEmulator } from './emulator-control';
import { targetFamily } from './build-model';
import { OptionsButton } from './OptionsPopover';
import { STATUS_TOOLTIPS, clampPopoverLeft, flyoutPosition, targetMenuSections, type TargetRow } from './target-menu-model';
import './build.css';

function StatusBadge({ status }: { status: TargetRow['status'] }) {
  if (status === 'supported') return null;
  return (
    <span className={`target-badge target-${status}`} title={STATUS_TOOLTIPS[status]}>
      {status}
    </span>
  );
}

function chooseEmulator(id: string, path: string | null): void {
  const tools = getPreferences().tools;
  const family = targetFamily(id);
  const emulatorSelections = { ...tools.emulatorSelections };
  if (path === null) delete emulatorSelections[family];
  else emulatorSelections[family] = path;
  setToolSettings({ ...tools, emulatorSelections });
}

function TargetMenu() {
  useBuildProjectVersion();
  const project = buildProject();
  const { emulators, searchingEmulators } = useBuildState();
  const { tools } = usePreferences();
  const [menu, setMenu] = useState<{ top: number; left: number } | null>(null);
  const [flyout, setFlyout] = useState<{ row: TargetRow; top: number; left: number } | null>(null);
  // The other machines are listed only after "Add a target…", so switching never adds one.
  const [adding, setAdding] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const flyoutRef = useRef<HTMLDivElement>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const active = project.activeTarget();
  const status = project.targetStatus(active);
  const found = (id: string) => emulators[targetFamily(id)] ?? [];
  const sections = targetMenuSections(project.catalogue(), project.projectTargets(), active, project.targetStatus, (id) => found(id).length > 0);

  const close = () => {
    setMenu(null);
    setFlyout(null);
    setAdding(false);
  };
  const keepFlyout = () => {
    if (closeTimer.current) clearTimeout(closeTimer.current);
    closeTimer.current = null;
  };
  const leaveFlyout = () => {
    keepFlyout();
    closeTimer.current = setTimeout(() => setFlyout(null), 240);
  };

  useEffect(() => {
    if (!menu) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (buttonRef.current?.contains(target) || menuRef.current?.contains(target) || flyoutRef.current?.contains(target)) return;
      close();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [menu]);

  const openFlyout = (row: TargetRow, element: HTMLElement) => {
    keepFlyout();
    if (!row.hasEmulators) {
      setFlyout(null);
      return;
    }
    setFlyout({ row, ...flyoutPosition(gridRect(element), gridWindow(), found(row.id).length) });
  };

  const removable = sections.project.length > 1;
  const renderProjectRow = (row: TargetRow) => (
    <div key={row.id} className="target-row-line">
      <button
        type="button"
        role="menuitem"
        className={`target-row${row.current ? ' is-current' : ''}`}
        onPointerEnter={(event) => openFlyout(row, event.currentTarget)}
        onPointerLeave={leaveFlyout}
        onFocus={(event) => openFlyout(row, event.currentTarget)}
        onClick={(event) => {
          void project.setActiveTarget(row.id);
          if (row.hasEmulators) openFlyout(row, event.currentTarget);
          else close();
        }}
      >
        <span className="target-row-label">{row.label}</span>
        <StatusBadge status={row.status} />
        {row.current && <span className="target-tag">current</span>}
        {row.hasEmulators && <span className="target-more">›</span>}
      </button>
      {removable && (
        <button
          type="button"
          className="icon-button target-remove"
          title={`Remove ${row.label} from this project's targets`}
          aria-label={`Remove ${row.label} from this project`}
          onPointerEnter={() => setFlyout(null)}
          onClick={() => {
            setFlyout(null);
            void project.removeTarget(row.id);
          }}
        >
          ×
        </button>
      )}
    </div>
  );

  const renderAddRow = (row: TargetRow) => (
    <button
      key={row.id}
      type="button"
      role="menuitem"
      className="target-row"
      title={`Add ${row.label} to this project's targets and build for it`}
      onPointerEnter={() => setFlyout(null)}
      onClick={() => {
        void project.setActiveTarget(row.id);
        close();
      }}
    >
      <span className="target-row-label">{row.label}</span>
      <StatusBadge status={row.status} />
    </button>
  );

  const selection = flyout ? tools.emulatorSelections[targetFamily(flyout.row.id)] : undefined;
  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="toolbar-target"
        data-testid="target-button"
        aria-haspopup="menu"
        aria-expanded={menu !== null}
        title={status === 'supported' ? 'Choose the target and emulator for Run' : STATUS_TOOLTIPS[status]}
        onClick={() => {
          if (menu) return close();
          const rect = gridRect(buttonRef.current!);
          setMenu({ top: rect.bottom + 5, left: clampPopoverLeft(rect.left, gridWindow().width, 340) });
        }}
      >
        <span className="muted">Target</span>
        <strong>{project.targetLabel(active)}</strong>
        {status !== 'supported' && <span className={`target-badge target-${status}`}>{status}</span>}
      </button>
      {menu && (
        <div ref={menuRef} className="target-menu" role="menu" aria-label="Target and emulator selection" style={{ top: menu.top, left: menu.left }}>
          <div className="target-heading">Targets of this project</div>
          {sections.project.map(renderProjectRow)}
          <div className="menu-divider" role="separator" />
          <button
            type="button"
            role="menuitem"
            className="target-row target-add"
            aria-expanded={adding}
            onPointerEnter={() => setFlyout(null)}
            onClick={() => setAdding(!adding)}
          >
            <span className="target-row-label">Add a target…</span>
            <span className="target-more">{adding ? '⌄' : '›'}</span>
          </button>
          {adding && sections.others.map(renderAddRow)}
        </div>
      )}
      {menu && flyout && (
        <div
          ref={flyoutRef}
          className="target-flyout"
          role="group"
          aria-label={`${flyout.row.label} emulators`}
          style={{ top: flyout.top, left: flyout.left }}
          onPointerEnter={keepFlyout}
          onPointerLeave={leaveFlyout}
        >
          <div className="target-heading">{flyout.row.label}</div>
          {searchingEmulators && <div className="muted target-searching">Finding emulators…</div>}
          {[{ id: '', label: 'Automatic', path: null as string | null }, ...found(flyout.row.id)].map((emulator) => (
            <label key={emulator.id || 'automatic'} className="target-emulator" title={emulator.path ?? 'Use the first matching emulator found'}>
              <input
                type="radio"
                name="target-emulator"
                checked={emulator.path === null ? !selection : selection === emulator.path}
                onChange={() => {
                  void project.setActiveTarget(flyout.row.id);
                  chooseEmulator(flyout.row.id, emulator.path);
                  close();
                }}
              />
              {emulator.label}
            </label>
          ))}
        </div>
      )}
    </>
  );
}

export function BuildControls() {
  const { phase, emulatorRunning, lastRun } = useBuildState();
  const building = phase === 'building';
  return (
    <>
      <TargetMenu />
      <OptionsButton />
      <span className="toolbar-divider" />
      <button
        type="button"
        className="button"
        disabled={building}
        title={`Build (${SHORTCUT_LABELS.build})`}
        aria-label={building ? 'Building' : 'Build'}
        onClick={() => void build()}
      >
        <BuildIcon /> {building ? 'Building…' : 'Build'}
      </button>
      <button
        type="button"
        className="button primary"
        disabled={building}
        title={`Build and run (${SHORTCUT_LABELS.buildAndRun})`}
        aria-label="Build and run"
        onClick={() => void buildAndRun()}
      >
        <RunIcon /> Build and run
      </button>
      {lastRun && (
        <button
          type="button"
          className="icon-button toolbar-icon"
          disabled={building}
          title={`Restart the emulator with the last build (${SHORTCUT_LABELS.restartEmulator})`}
          aria-label="Restart emulator"
          onClick={() => void restartEmulator()}
        >
          <RestartIcon />
        </button>
      )}
      {emulatorRunning && (
        <button
          type="button"
          className="icon-button toolbar-icon"
          title={`Stop the emulator (${SHORTCUT_LABELS.stopEmulator})`}
          aria-label="Stop emulator"
          onClick={() => void stopEmulator()}
        >
          <StopIcon />
        </button>
      )}
    </>
  );
}
