// The Edit part of the source toolbar: undo, redo, line actions, casing formats and find.
import { useEffect, useRef, useState } from 'react';
import { isApplePlatform, popoverLeft } from './chooser-model';
import type { CasingMode } from './casing-formatter';
import type { EditAction } from './editor-actions';

// The actions come with the editor's code, which loads after the first paint.
const actions = () => import('./editor-actions');
const runEditAction = (action: EditAction) => void actions().then((module) => module.runEditAction(action));
const formatActive = (mode: CasingMode) => void actions().then((module) => module.formatActive(mode));
import { openFindBar } from './find-bar';
import { DuplicateIcon } from '../../common/icons';

const apple = typeof navigator !== 'undefined' && isApplePlatform(navigator.platform ?? '', navigator.userAgent ?? '');
const MODIFIER = apple ? '⌘⇧' : 'Ctrl+Shift+';
const FIND_KEY = apple ? '⌘F' : 'Ctrl+F';

const LINE_BUTTONS: Array<[EditAction, string, string]> = [
  ['commentLine', 'Toggle line comment', '//'],
  ['blockComment', 'Toggle block comment', '/* */'],
  ['indent', 'Indent selection', '⇥'],
  ['outdent', 'Outdent selection', '⇤'],
  ['duplicateLine', 'Duplicate line', '⧉'],
  ['deleteLine', 'Delete line', '⌫'],
];

function ToolButton({ label, glyph, onClick }: { label: string; glyph: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className="button edit-tool"
      title={label}
      aria-label={label}
      // Keep the editor's selection: the toolbar must not take the focus on press.
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {glyph === '⧉' ? (
        // The window's fonts may lack this glyph: draw it, and keep the character for readers.
        <span className="edit-tool-glyph">
          <DuplicateIcon />
          <span className="edit-tool-glyph-text">{glyph}</span>
        </span>
      ) : (
        glyph
      )}
    </button>
  );
}

function FormatButton() {
  const button = useRef<HTMLButtonElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);

  useEffect(() => {
    if (!place) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!popover.current?.contains(target) && !button.current?.contains(target)) setPlace(null);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setPlace(null);
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [place]);

  const toggle = () => {
    if (place) return setPlace(null);
    const box = button.current!.getBoundingClientRect();
    setPlace({ top: box.bottom + 7, left: popoverLeft(box.left, window.innerWidth) });
  };
  const choose = (mode: 'uppercase' | 'initial') => {
    setPlace(null);
    formatActive(mode);
  };

  return (
    <>
      <button
        ref={button}
        type="button"
        className="button edit-tool"
        title={`Format (${MODIFIER}U)`}
        aria-label="Format"
        aria-expanded={place !== null}
        onMouseDown={(event) => event.preventDefault()}
        onClick={toggle}
      >
        Aa
      </button>
      {place && (
        <div ref={popover} className="format-popover" role="menu" aria-label="Format casing" style={{ top: place.top, left: place.left }}>
          <div className="format-popover-title">Format casing</div>
          <button type="button" role="menuitem" onClick={() => choose('uppercase')}>
            <span>UPPERCASE</span>
            <kbd>{MODIFIER}U</kbd>
          </button>
          <button type="button" role="menuitem" onClick={() => choose('initial')}>
            <span>Proper Case</span>
          </button>
        </div>
      )}
    </>
  );
}

export function EditToolbar() {
  return (
    <>
      <span className="toolbar-divider" />
      <span className="toolbar-label">Edit</span>
      <ToolButton label="Undo" glyph="↶" onClick={() => runEditAction('undo')} />
      <ToolButton label="Redo" glyph="↷" onClick={() => runEditAction('redo')} />
      <span className="toolbar-divider" />
      {LINE_BUTTONS.map(([action, label, glyph]) => (
        <ToolButton key={action} label={label} glyph={glyph} onClick={() => runEditAction(action)} />
      ))}
      <span className="toolbar-divider" />
      <FormatButton />
      <ToolButton label={`Find in file (${FIND_KEY})`} glyph="⌕" onClick={openFindBar} />
    </>
  );
}
