// Editor commands the palette runs on the active code editor.
import { startCompletion } from '@codemirror/autocomplete';
import { addCursorBelow as addBelow } from '@codemirror/commands';
import { foldAll, unfoldAll } from '@codemirror/language';
import { selectNextOccurrence } from '@codemirror/search';
import type { Command } from '@codemirror/view';
import { activeCodeEditor } from '../documents/editor-commands';

function run(command: Command): void {
  const view = activeCodeEditor();
  if (!view) return;
  view.focus();
  command(view);
}

export const addCursorBelow = () => run(addBelow);
export const selectNext = () => run((view) => selectNextOccurrence(view));
export const suggest = () => run(startCompletion);
export const foldEverything = () => run(foldAll);
export const unfoldEverything = () => run(unfoldAll);
