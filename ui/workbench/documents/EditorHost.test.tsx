// @vitest-environment jsdom
// The code editor against the document store, in a real editor view: each document keeps
// its own text, undo history and caret across tab switches; text that changes in the store
// arrives as one undo step; markers stay with their document and cover the whole word.
import { act, cleanup, render } from '@testing-library/react';
import { undo } from '@codemirror/commands';
import { foldable } from '@codemirror/language';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async () => {
    throw 'no core in this test';
  }),
}));

const { EditorHost } = await import('./EditorHost');
const store = await import('./document-store');
const { fileDocument } = await import('./document-model');
const { activeCodeEditor } = await import('./editor-commands');
const { stateFor } = await import('./editor-models');
const { setMarkers } = await import('../language/editor-markers');

const A = fileDocument('/p/src/a.cbs', 'PRINT 1\nPRINT 2\n');
const B = fileDocument('/p/src/b.cbs', 'x = 1\n');

function show(id: string) {
  act(() => store.updateDocumentState(() => ({ activeId: id })));
}

function view() {
  const editor = activeCodeEditor();
  if (!editor) throw new Error('no editor');
  return editor;
}

function type(text: string, at: number) {
  act(() => view().dispatch({ changes: { from: at, insert: text }, selection: { anchor: at + text.length }, userEvent: 'input.type' }));
}

const content = (id: string) => store.getDocumentState().documents.find((document) => document.id === id)?.content;

beforeEach(() => {
  store.resetDocumentState();
  store.updateDocumentState(() => ({ documents: [A, B], activeId: A.id }));
  render(<EditorHost hidden={false} />);
});

afterEach(() => cleanup());

describe('the code editor', () => {
  it('keeps each document its own undo history and caret across tab switches', () => {
    type('X', 0);
    expect(content(A.id)).toBe('XPRINT 1\nPRINT 2\n');
    show(B.id);
    expect(view().state.doc.toString()).toBe('x = 1\n');
    // Undo in the other document finds nothing of the first one's typing.
    act(() => void undo(view()));
    expect(content(A.id)).toBe('XPRINT 1\nPRINT 2\n');
    show(A.id);
    expect(view().state.selection.main.head).toBe(1);
    act(() => void undo(view()));
    expect(content(A.id)).toBe('PRINT 1\nPRINT 2\n');
  });

  it('takes text that changes in the store (a reload) as one undo step after the typing', () => {
    type('Y', 0);
    act(() => store.replaceDocument(A.id, (document) => ({ ...document, content: 'RELOADED\n' })));
    expect(view().state.doc.toString()).toBe('RELOADED\n');
    act(() => void undo(view()));
    expect(view().state.doc.toString()).toBe('YPRINT 1\nPRINT 2\n');
  });

  it('draws a marker of a hidden document when it is shown, over the whole word', () => {
    show(B.id);
    act(() => setMarkers(A.id, 'test', [{ lineNumber: 2, startColumn: 1, endColumn: 1, message: 'bad', severity: 'error' }]));
    show(A.id);
    const marked = [...document.querySelectorAll('.cm-lintRange-error')].map((element) => element.textContent).join('');
    expect(marked).toBe('PRINT');
    // The other document carries none.
    expect(stateFor(B.id)?.doc.toString()).toBe('x = 1\n');
    show(B.id);
    expect(document.querySelectorAll('.cm-lintRange-error')).toHaveLength(0);
    act(() => setMarkers(A.id, 'test', []));
  });

  it('draws the text with the token classes of the grammar, which the theme colours', () => {
    type('FOR i = 0 TO 9 \' count\n', 0);
    const classOf = (text: string) => [...document.querySelectorAll('.cm-line span')].find((span) => span.textContent === text)?.className;
    expect(classOf('FOR')).toBe('tok-keyword-control-cbs');
    expect(classOf("' count")).toBe('tok-comment-cbs');
    expect(document.head.querySelector('style[data-editor-theme]')?.textContent).toContain('.tok-keyword-control-cbs{color:#C586C0}');
  });

  it('folds a block from its opening line to the line before its end word', () => {
    act(() => view().dispatch({ changes: { from: 0, to: view().state.doc.length, insert: 'PROC Main\n  FOR i = 0 TO 1\n  NEXT i\nENDPROC\n' } }));
    const line = (number: number) => view().state.doc.line(number);
    expect(foldable(view().state, line(1).from, line(1).to)).toEqual({ from: line(1).to, to: line(3).to });
    // A block with nothing inside has nothing to fold.
    expect(foldable(view().state, line(2).from, line(2).to)).toBeNull();
    expect(foldable(view().state, line(3).from, line(3).to)).toBeNull();
  });

  it('marks the bracket that matches the one at the caret', () => {
    act(() => view().dispatch({ changes: { from: 0, to: view().state.doc.length, insert: 'x = (a + (b))\n' }, selection: { anchor: 5 } }));
    const matched = [...document.querySelectorAll('.cm-matchingBracket')].map((element) => element.textContent);
    expect(matched).toEqual(['(', ')']);
  });

  it('keeps the markers of one owner moving with the edits while those of another are redrawn', () => {
    act(() => setMarkers(A.id, 'compiler', [{ lineNumber: 2, startColumn: 1, endColumn: 6, message: 'bad', severity: 'error' }]));
    // A line typed above that the DIM check marks, which redraws its markers.
    type('DIM q\n', 0);
    const marks = [...document.querySelectorAll('.cm-lintRange-error')];
    const lineOf = (text: string) => view().state.doc.lineAt(view().posAtDOM(marks.find((mark) => mark.textContent === text)!)).number;
    expect(marks.map((mark) => mark.textContent).sort()).toEqual(['DIM q', 'PRINT']);
    expect(lineOf('PRINT')).toBe(3);
    expect(view().state.doc.line(3).text).toBe('PRINT 2');
    act(() => setMarkers(A.id, 'compiler', []));
  });

  it('marks a DIM without a type as the text is typed', () => {
    type('DIM q\n', 0);
    expect([...document.querySelectorAll('.cm-lintRange-error')].map((element) => element.textContent).join('')).toBe('DIM q');
  });
});
