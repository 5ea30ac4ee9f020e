// The source toolbar row: build controls, the Edit tools and the Go-to-procedure picker. What
// does not fit the window goes into the "More tools" menu at the row's end.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { BuildControls } from '../build/BuildControls';
import { EditToolbar } from '../language/EditToolbar';
import { ProcedurePicker } from '../language/ProcedurePicker';
import { gridRect } from '../../common/ui-scale';
import { toolbarOverflowStep } from './layout-model';

// The sections that may move, in the order they go: Edit tools first, then the picker.
const MOVABLE: { id: string; render: () => ReactNode }[] = [
  { id: 'edit', render: () => <EditToolbar /> },
  { id: 'procedures', render: () => <ProcedurePicker /> },
];

export function SourceToolbar() {
  const rowRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const [overflow, setOverflow] = useState<{ hidden: number; needed: number[] }>({ hidden: 0, needed: [] });
  const [menu, setMenu] = useState<{ top: number; right: number } | null>(null);
  const [measure, setMeasure] = useState(0);

  // Measured after every layout change of the row: one step at a time until it fits.
  useLayoutEffect(() => {
    const row = rowRef.current;
    if (!row) return;
    const next = toolbarOverflowStep(overflow.hidden, MOVABLE.length, row.clientWidth, row.scrollWidth, overflow.needed);
    if (next.hidden !== overflow.hidden) setOverflow(next);
  }, [overflow, measure]);

  // The row's room changes with the window; its content with what the controls show (Stop
  // and Restart appear while an emulator runs, a label becomes "Building…").
  useEffect(() => {
    const row = rowRef.current;
    if (!row) return;
    const remeasure = () => setMeasure((count) => count + 1);
    const sized = new ResizeObserver(remeasure);
    sized.observe(row);
    const changed = new MutationObserver(remeasure);
    changed.observe(row, { childList: true, subtree: true, characterData: true });
    return () => {
      sized.disconnect();
      changed.disconnect();
    };
  }, []);

  useEffect(() => {
    if (!menu) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      // The picker's and the format menu's own pop-ups sit outside the menu box.
      if (menuRef.current?.contains(target) || triggerRef.current?.contains(target) || (target as Element).closest?.('.format-popover')) return;
      setMenu(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setMenu(null);
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [menu]);

  // The first `hidden` sections of the list are in the menu; the rest keep their places.
  const moved = MOVABLE.slice(0, overflow.hidden);
  const kept = MOVABLE.slice(overflow.hidden);
  if (overflow.hidden === 0 && menu) setMenu(null);
  return (
    <div ref={rowRef} className="source-toolbar" role="toolbar" aria-label="Build controls">
      <BuildControls />
      {kept.map((section) => (
        <span key={section.id} className={`toolbar-section toolbar-section-${section.id}`}>
          {section.render()}
        </span>
      ))}
      {overflow.hidden > 0 && (
        <>
          <button
            ref={triggerRef}
            type="button"
            className="button toolbar-more"
            aria-label="More tools"
            title="More tools"
            aria-haspopup="menu"
            aria-expanded={menu !== null}
            onClick={() => {
              if (menu) return setMenu(null);
              const box = gridRect(triggerRef.current!);
              setMenu({ top: box.bottom + 5, right: 8 });
            }}
          >
            ⋯
          </button>
          {menu && (
            <div ref={menuRef} className="toolbar-overflow" role="menu" aria-label="More tools" style={{ top: menu.top, right: menu.right }}>
              {moved.map((section) => (
                <div key={section.id} className={`toolbar-section toolbar-section-${section.id}`}>
                  {section.render()}
                </div>
              ))}
            </div>
          )}
        </>
      )}
    </div>
  );
}
