// @vitest-environment jsdom
// The tab strip as the user sees it: badges, marks, labels, keyboard moves and the menu.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../bridge/bridge', () => ({ shellMode: 'preview', errorText: String, invoke: vi.fn() }));

const store = await import('./document-store');
const { TabStrip } = await import('./TabStrip');
const { fileDocument } = await import('./document-model');

function Strip() {
  return <TabStrip state={store.useDocumentState()} />;
}

beforeEach(() => {
  // jsdom has neither of these; the strip only measures with them.
  globalThis.ResizeObserver ??= class {
    observe() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => {};
  store.resetDocumentState();
  const main = fileDocument('/p/src/main.cbs', 'a');
  const irq = { ...fileDocument('/p/src/irq.asm', 'b'), content: 'edited', externalContent: 'disk' };
  const notes = fileDocument('/p/notes.md', 'c');
  store.updateDocumentState(() => ({ documents: [main, irq, notes], activeId: main.id, helpName: 'help.html' }));
});
afterEach(cleanup);

describe('the tab strip', () => {
  it('shows each document with its badge, marks and labels, then the help tab', () => {
    render(<Strip />);
    const tabs = screen.getAllByRole('tab');
    expect(tabs.map((tab) => tab.textContent)).toEqual(['CBmain.cbs×', 'ASMirq.asm↻●×', 'TXTnotes.md×', '?help.html×']);
    expect(tabs[1].getAttribute('title')).toBe('/p/src/irq.asm — changed on disk, unsaved changes');
    expect(screen.getByLabelText('Changed on disk')).toBeTruthy();
    expect(screen.getByLabelText('Unsaved changes')).toBeTruthy();
    expect(screen.getByLabelText('Close irq.asm')).toBeTruthy();
    expect(screen.getByLabelText('Close glimbyBASIC Help')).toBeTruthy();
  });

  it('moves with the arrow keys, wrapping, and leaves help when a document is chosen', () => {
    render(<Strip />);
    const [main] = screen.getAllByRole('tab');
    act(() => void fireEvent.keyDown(main, { key: 'ArrowLeft' }));
    expect(store.getDocumentState().helpActive).toBe(true);
    act(() => void fireEvent.keyDown(screen.getAllByRole('tab')[3], { key: 'ArrowRight' }));
    expect(store.getDocumentState()).toMatchObject({ helpActive: false, activeId: 'file:/p/src/main.cbs' });
  });

  it('offers the reload item in the tab menu while a file changed on disk', () => {
    render(<Strip />);
    fireEvent.click(screen.getByTitle('More tab actions'));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Reload 1 changed file',
      'Close All',
      'Close All But Current',
      'Close Saved',
    ]);
  });
});
