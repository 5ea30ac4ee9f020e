// F12 and Ctrl/Meta+click in the workbench, and Shift+F12's references: go to the one
// answer, or open the chooser.
import type { EditorState } from '@codemirror/state';
import { chooserBox, type ChooserKind } from './chooser-model';
import { goToPlace, setChooser } from './chooser-store';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { navigate, referencesFor } from './language-queries';
import { documentOf, modelOf } from '../documents/editor-document';
import { gatherRequest, isCurrentGeneration, nextGeneration } from './language-service';
import type { SymbolPlace } from './symbol-index';

// The word at a position of the editor's text (names take "$"), or null.
export function wordAt(state: EditorState, pos: number): string | null {
  const line = state.doc.lineAt(pos);
  const text = line.text;
  let start = pos - line.from;
  let end = start;
  while (start > 0 && /[A-Za-z0-9_$]/.test(text[start - 1])) start--;
  while (end < text.length && /[A-Za-z0-9_$]/.test(text[end])) end++;
  return end > start ? text.slice(start, end) : null;
}

const sameAddress = (address: string) => address;

function showResults(kind: ChooserKind, results: SymbolPlace[], pointer: { left: number; top: number } | null): Promise<void> | void {
  if (results.length === 0) return;
  if (results.length === 1) return goToPlace(results[0]);
  const box = chooserBox(results.length, pointer, { width: window.innerWidth, height: window.innerHeight });
  setChooser({ kind, results, ...box });
}

export async function navigateFrom(state: EditorState, pos: number, pointer: { left: number; top: number } | null): Promise<void> {
  if (documentOf(state)?.language !== GLIMBY_LANGUAGE_ID) return;
  const generation = nextGeneration('navigation');
  const model = modelOf(state);
  const word = wordAt(state, pos);
  const lineNumber = state.doc.lineAt(pos).number;
  let answer = navigate(await gatherRequest(model, 'includes', sameAddress), lineNumber, word);
  // Usages can sit in any source of the project: read them all.
  if (answer.kind === 'usage') answer = navigate(await gatherRequest(model, 'everything', sameAddress), lineNumber, word);
  if (!isCurrentGeneration('navigation', generation)) return;
  await showResults(answer.kind, answer.results, pointer);
}

// Shift+F12: the references of the procedure named at the position, listed near the caret.
export async function findReferencesFrom(state: EditorState, pos: number, pointer: { left: number; top: number } | null): Promise<void> {
  if (documentOf(state)?.language !== GLIMBY_LANGUAGE_ID) return;
  const word = wordAt(state, pos);
  if (!word) return;
  const generation = nextGeneration('navigation');
  const sources = await gatherRequest(modelOf(state), 'includes', sameAddress);
  if (!isCurrentGeneration('navigation', generation)) return;
  await showResults('usage', referencesFor(sources, word), pointer);
}
