// The window's capture-phase shortcut listener and the wheel zoom over the code editor.
import { codeEditorHasFocus } from '../documents/editor-commands';
import { paletteKey } from '../palette/palette-model';
import { openPalette } from '../palette/palette-store';
import { wheelZoom } from './code-zoom';
import { shortcutAction, type FocusPlace } from './shortcuts';
import { runShortcutAction, zoomCode } from './workbench-actions';

const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'radio', 'range', 'color', 'file', 'submit', 'reset', 'image']);

function focusPlace(): FocusPlace {
  if (codeEditorHasFocus()) return 'codeEditor';
  const element = document.activeElement as HTMLElement | null;
  if (!element) return 'elsewhere';
  if (element instanceof HTMLTextAreaElement) return 'textField';
  if (element instanceof HTMLInputElement && !NON_TEXT_INPUTS.has(element.type)) return 'textField';
  if (element.isContentEditable) return 'textField';
  return 'elsewhere';
}

// A modal dialog (Settings, the unsaved-changes step, a question) owns the keyboard while it
// is open: the workbench's shortcuts would act on what lies behind it.
function modalDialogOpen(): boolean {
  return document.querySelector('[role="dialog"][aria-modal="true"], [role="alertdialog"][aria-modal="true"]') !== null;
}

export function startGlobalKeys(): () => void {
  // Control and Meta as the window saw them: some wheel events arrive without the flag.
  const held = new Set<string>();
  let lastZoom: number | null = null;

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Control' || event.key === 'Meta') held.add(event.key);
    const palette = paletteKey(event);
    if (palette && !modalDialogOpen()) {
      event.preventDefault();
      event.stopPropagation();
      openPalette(palette);
      return;
    }
    const action = shortcutAction(event, focusPlace());
    if (!action) return;
    event.preventDefault();
    if (modalDialogOpen()) return;
    event.stopPropagation();
    runShortcutAction(action);
  };
  const onKeyUp = (event: KeyboardEvent) => {
    if (event.key === 'Control' || event.key === 'Meta') held.delete(event.key);
  };
  const forget = () => held.clear();
  const onVisibility = () => {
    if (document.hidden) held.clear();
  };
  const onWheel = (event: WheelEvent) => {
    const target = event.target as Element | null;
    if (!target?.closest?.('[data-zoom-surface="code"]')) return;
    const decision = wheelZoom(
      {
        deltaY: event.deltaY,
        ctrlKey: event.ctrlKey,
        metaKey: event.metaKey,
        altKey: event.altKey,
        shiftKey: event.shiftKey,
        modifierHeld: held.size > 0,
      },
      lastZoom,
      performance.now(),
    );
    if (!decision.consume) return;
    event.preventDefault();
    event.stopPropagation();
    lastZoom = decision.lastAccepted;
    if (decision.step !== 0) zoomCode(decision.step);
  };

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);
  window.addEventListener('blur', forget);
  document.addEventListener('visibilitychange', onVisibility);
  window.addEventListener('wheel', onWheel, { capture: true, passive: false });
  return () => {
    window.removeEventListener('keydown', onKeyDown, true);
    window.removeEventListener('keyup', onKeyUp, true);
    window.removeEventListener('blur', forget);
    document.removeEventListener('visibilitychange', onVisibility);
    window.removeEventListener('wheel', onWheel, true);
  };
}
