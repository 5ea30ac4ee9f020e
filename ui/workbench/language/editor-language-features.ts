// What the language adds to the code editor: completion (only while a word is typed, see
// completion-trigger.ts), signature help on "(" and ",", F12 and Ctrl/Meta+click
// navigation, Shift+F12 references, hover text, the context menu, the casing key, and the
// live DIM check's markers.
import {
  acceptCompletion,
  autocompletion,
  closeCompletion,
  completionStatus,
  moveCompletionSelection,
  selectedCompletionIndex,
  snippet,
  startCompletion,
  type Completion,
  type CompletionContext,
  type CompletionResult,
} from '@codemirror/autocomplete';
import { syntaxTree } from '@codemirror/language';
import { Prec, StateEffect, StateField, type EditorState, type Extension } from '@codemirror/state';
import { EditorView, keymap, showTooltip, ViewPlugin, type Tooltip, type ViewUpdate } from '@codemirror/view';
import { documentOf, modelOf } from '../documents/editor-document';
import { stateFor } from '../documents/editor-models';
import { setFindOpener } from '../documents/editor-commands';
import { completionAt, type CompletionEntry, type CompletionKind } from './completion-model';
import { completionTrigger, typedPrefix } from './completion-trigger';
import { dimCheck } from './dim-check';
import { formatActive } from './editor-actions';
import { setMarkers } from './editor-markers';
import { hideFindBar, openFindBar } from './find-bar';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { signatureHelp, type RequestSources, type SignatureAnswer } from './language-queries';
import { gatherRequest, isCurrentGeneration, nextGeneration, type Reach } from './language-service';
import { findReferencesFrom, navigateFrom } from './navigation';
import { hoverInfo } from './editor-hover';
import { editorContextMenu } from './EditorContextMenu';

export const MARKER_OWNER = 'glimbybasic';

setFindOpener(openFindBar, hideFindBar);

const isGlimby = (state: EditorState) => documentOf(state)?.language === GLIMBY_LANGUAGE_ID;

// The DIM check of a document's current text, as its markers.
export function refreshDimMarkers(id: string): void {
  const state = stateFor(id);
  if (!state) return;
  setMarkers(id, MARKER_OWNER, isGlimby(state) ? dimCheck(state.doc.toString()) : []);
}

// ---- Requests: the sources of a request, with stale answers dropped.

async function request(kind: string, state: EditorState, reach: Reach): Promise<RequestSources | null> {
  const generation = nextGeneration(kind);
  const sources = await gatherRequest(modelOf(state), reach, (address) => address);
  return isCurrentGeneration(kind, generation) ? sources : null;
}

// ---- Completion.

const COMPLETION_TYPES: Record<CompletionKind, string> = {
  File: 'text',
  Value: 'enum',
  Snippet: 'keyword',
  Function: 'function',
  Constant: 'constant',
  Reference: 'variable',
  Variable: 'variable',
  Property: 'property',
  Keyword: 'keyword',
};

// The highlighting class of the text just before a position.
function tokenClassBefore(state: EditorState, pos: number): string {
  return syntaxTree(state).resolveInner(pos, -1).name;
}

// An include's choice replaces the typed text with its opening quote and an auto-closed
// quote right after the cursor, so no stray quote is left.
function includeApply(text: string, quoted: boolean) {
  return (view: EditorView, _completion: Completion, from: number, to: number) => {
    const start = quoted ? from - 1 : from;
    const next = view.state.sliceDoc(to, to + 1);
    const end = next === '"' || next === "'" ? to + 1 : to;
    view.dispatch({ changes: { from: start, to: end, insert: text }, selection: { anchor: start + text.length }, userEvent: 'input.complete' });
  };
}

function toCompletion(entry: CompletionEntry, include: { quoted: boolean } | null): Completion {
  const group = /^\d-/.test(entry.sortText) ? Number(entry.sortText[0]) : 4;
  return {
    label: entry.label,
    detail: entry.detail,
    info: entry.documentation,
    type: COMPLETION_TYPES[entry.kind],
    // The list keeps the groups' order: snippets, names, directives, built-ins, keywords.
    boost: 4 - group,
    apply: include ? includeApply(entry.insertText, include.quoted) : entry.snippet ? snippet(entry.insertText) : entry.insertText,
  };
}

async function glimbyCompletions(context: CompletionContext): Promise<CompletionResult | null> {
  const { state, pos } = context;
  if (!isGlimby(state)) return null;
  const line = state.doc.lineAt(pos);
  const before = line.text.slice(0, pos - line.from);
  const trigger = completionTrigger(before, tokenClassBefore(state, pos), context.explicit);
  if (!trigger) return null;
  const sources = await request('completion', state, trigger === 'include' ? 'paths' : 'includes');
  if (!sources || context.aborted) return null;
  const answer = completionAt(sources, line.text, pos - line.from + 1);
  if (answer.entries.length === 0) return null;
  let from = line.from + answer.startColumn - 1;
  let include: { quoted: boolean } | null = null;
  if (trigger === 'include') {
    // The list filters on the path typed after the quote.
    const quoted = /^["']/.test(state.sliceDoc(from, pos));
    if (quoted) from++;
    include = { quoted };
  }
  return {
    from,
    options: answer.entries.map((entry) => toCompletion(entry, include)),
    validFor: trigger === 'include' ? /^[^"'\s]*$/ : trigger === 'option' ? /^[A-Za-z0-9_.-]*$/ : /^@?[A-Za-z0-9_$]*$/,
  };
}

// Enter takes a choice only when the list is open on a typed prefix (or a choice was
// picked with the arrows); otherwise the list closes and Enter breaks the line.
function enterInList(view: EditorView): boolean {
  if (completionStatus(view.state) !== 'active') return false;
  const head = view.state.selection.main.head;
  const line = view.state.doc.lineAt(head);
  if (typedPrefix(line.text.slice(0, head - line.from)) !== '' || (selectedCompletionIndex(view.state) ?? 0) > 0) return acceptCompletion(view);
  closeCompletion(view);
  return false;
}

const completion: Extension = [
  autocompletion({ override: [glimbyCompletions], defaultKeymap: false, icons: false, maxRenderedOptions: 200, activateOnTypingDelay: 30 }),
  Prec.highest(
    keymap.of([
      { key: 'Ctrl-Space', run: startCompletion },
      { key: 'Escape', run: closeCompletion },
      { key: 'ArrowDown', run: moveCompletionSelection(true) },
      { key: 'ArrowUp', run: moveCompletionSelection(false) },
      { key: 'PageDown', run: moveCompletionSelection(true, 'page') },
      { key: 'PageUp', run: moveCompletionSelection(false, 'page') },
      { key: 'Enter', run: enterInList },
      { key: 'Tab', run: acceptCompletion },
    ]),
  ),
];

// ---- Signature help: asked for when "(" or "," is typed, and again on each change while shown.

const setSignature = StateEffect.define<Tooltip | null>();

const signatureField = StateField.define<Tooltip | null>({
  create: () => null,
  update(value, transaction) {
    for (const effect of transaction.effects) if (effect.is(setSignature)) return effect.value;
    if (value && transaction.docChanged) return { ...value, pos: transaction.changes.mapPos(value.pos) };
    return value;
  },
  provide: (field) => showTooltip.from(field),
});

// Offsets of each parameter inside a signature label, so the active one can be marked.
export function parameterRanges(label: string, parameters: readonly string[]): Array<[number, number]> {
  let from = label.indexOf('(') + 1;
  return parameters.map((parameter) => {
    const start = label.indexOf(parameter, from);
    from = start + parameter.length;
    return [start, start + parameter.length];
  });
}

function signatureDom(answer: SignatureAnswer): HTMLElement {
  const dom = document.createElement('div');
  dom.className = 'signature-help';
  dom.dataset.testid = 'signature-help';
  const signature = answer.signatures[0];
  const label = dom.appendChild(document.createElement('div'));
  label.className = 'signature-label';
  const active = parameterRanges(signature.label, signature.parameters)[answer.activeParameter];
  if (active && active[0] >= 0) {
    label.append(signature.label.slice(0, active[0]));
    const mark = label.appendChild(document.createElement('span'));
    mark.className = 'signature-active-parameter';
    mark.textContent = signature.label.slice(active[0], active[1]);
    label.append(signature.label.slice(active[1]));
  } else {
    label.textContent = signature.label;
  }
  const more = answer.signatures.length > 1 ? ` (1 of ${answer.signatures.length})` : '';
  const documentation = dom.appendChild(document.createElement('div'));
  documentation.className = 'hover-comment';
  documentation.textContent = signature.documentation + more;
  return dom;
}

async function askSignature(view: EditorView): Promise<void> {
  const state = view.state;
  const head = state.selection.main.head;
  const sources = await request('signature', state, 'includes');
  if (!sources || view.state !== state) return;
  const answer = signatureHelp(sources, head);
  view.dispatch({ effects: setSignature.of(answer ? { pos: head, above: true, create: () => ({ dom: signatureDom(answer) }) } : null) });
}

const signaturePlugin = ViewPlugin.fromClass(
  class {
    update(update: ViewUpdate) {
      if (!isGlimby(update.state)) return;
      const shown = update.state.field(signatureField) !== null;
      let typedTrigger = false;
      if (update.docChanged) {
        update.changes.iterChanges((_fromA, _toA, _fromB, _toB, inserted) => {
          // "(" comes with its auto-closed ")".
          if (/[(,]/.test(inserted.toString())) typedTrigger = true;
        });
      }
      if (!typedTrigger && !(shown && (update.docChanged || update.selectionSet))) return;
      const view = update.view;
      // Asked after the update: an update may not start another.
      void Promise.resolve().then(() => askSignature(view));
    }
  },
);

const closeSignature = (view: EditorView) => {
  if (view.state.field(signatureField, false) === null) return false;
  view.dispatch({ effects: setSignature.of(null) });
  return true;
};

// ---- Keys and clicks.

const fail = (error: unknown) => console.error('Navigation failed', error);

function caretPointer(view: EditorView): { left: number; top: number } | null {
  const coords = view.coordsAtPos(view.state.selection.main.head);
  return coords ? { left: coords.left, top: coords.bottom + 4 } : null;
}

const navigationKeys = keymap.of([
  {
    key: 'F12',
    run: (view) => {
      navigateFrom(view.state, view.state.selection.main.head, null).catch(fail);
      return true;
    },
  },
  {
    key: 'Shift-F12',
    run: (view) => {
      findReferencesFrom(view.state, view.state.selection.main.head, caretPointer(view)).catch(fail);
      return true;
    },
  },
  { key: 'Mod-Shift-u', run: () => (formatActive('uppercase'), true) },
  { key: 'Escape', run: closeSignature },
]);

const ctrlClick = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (!(event.ctrlKey || event.metaKey) || event.button !== 0) return false;
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
    if (pos === null) return false;
    event.preventDefault();
    navigateFrom(view.state, pos, { left: event.clientX + 6, top: event.clientY + 6 }).catch(fail);
    return true;
  },
});

export const languageFeatures: Extension = [completion, signatureField, signaturePlugin, navigationKeys, ctrlClick, hoverInfo, editorContextMenu];
