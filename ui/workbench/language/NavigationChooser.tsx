// The chooser menu F12 opens when several places answer.
import { useEffect, useRef } from 'react';
import { getDocumentState } from '../documents/document-store';
import { projectFolderOf } from '../documents/document-model';
import { chooserRows } from './chooser-model';
import { closeChooser, goToPlace, useChooser } from './chooser-store';

export function NavigationChooser() {
  const chooser = useChooser();
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!chooser) return;
    menu.current?.querySelector('button')?.focus();
    const onPointer = (event: PointerEvent) => {
      if (!menu.current?.contains(event.target as Node)) closeChooser();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') closeChooser();
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      // The arrows move between the entries; Enter on one goes there.
      const items = [...(menu.current?.querySelectorAll('button') ?? [])];
      if (items.length === 0) return;
      event.preventDefault();
      const at = items.indexOf(document.activeElement as HTMLButtonElement);
      const step = event.key === 'ArrowDown' ? 1 : -1;
      items[(at + step + items.length) % items.length].focus();
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [chooser]);

  if (!chooser) return null;
  const projectPath = getDocumentState().projectPath;
  const rows = chooserRows(chooser.kind, chooser.results, projectPath ? projectFolderOf(projectPath) : null);
  return (
    <div
      ref={menu}
      className="navigation-chooser"
      role="menu"
      aria-label={`Choose procedure ${chooser.kind}`}
      style={{ top: chooser.top, left: chooser.left, maxHeight: chooser.height }}
    >
      <div className="navigation-chooser-title">Choose {chooser.kind}</div>
      {rows.map((row, index) => (
        <button key={index} type="button" role="menuitem" title={row.tooltip} onClick={() => void goToPlace(chooser.results[index])}>
          <span>{row.title}</span>
          <small>{row.detail}</small>
        </button>
      ))}
    </div>
  );
}
