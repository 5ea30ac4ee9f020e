import { describe, expect, it } from 'vitest';
import type { Document } from './document-model';
import {
  applyClosePlan,
  documentsToConfirm,
  keepMyChanges,
  planReloadChanged,
  planTabMenuClose,
  reloadFromDisk,
  tabMenuItems,
} from './tab-menu';

const doc = (id: string, extra: Partial<Document> = {}): Document => ({
  id,
  path: `/p/${id}`,
  name: id,
  content: 'same',
  savedContent: 'same',
  ...extra,
});

const clean = doc('clean.cbs');
const dirty = doc('dirty.cbs', { content: 'edited' });
const changed = doc('changed.cbs', { externalContent: 'disk' });
const changedDirty = doc('both.cbs', { content: 'edited', externalContent: 'disk' });

describe('tab menu items', () => {
  it('offers the reload item only while files changed on disk', () => {
    expect(tabMenuItems([clean, dirty]).map((item) => item.label)).toEqual(['Close All', 'Close All But Current', 'Close Saved']);
    expect(tabMenuItems([changed]).map((item) => item.label)[0]).toBe('Reload 1 changed file');
    expect(tabMenuItems([changed, changedDirty]).map((item) => item.label)[0]).toBe('Reload 2 changed files');
  });
});

describe('closing from the tab menu', () => {
  const documents = [clean, dirty, changed];

  it.each([
    ['closeAll', false, ['clean.cbs', 'dirty.cbs', 'changed.cbs'], true],
    ['closeAllButCurrent', false, ['clean.cbs', 'changed.cbs'], true],
    ['closeAllButCurrent', true, ['clean.cbs', 'dirty.cbs', 'changed.cbs'], false],
    ['closeSaved', false, ['clean.cbs', 'changed.cbs'], true],
  ] as const)('%s (help active: %s)', (action, helpActive, closeIds, closeHelp) => {
    const plan = planTabMenuClose(action, { documents, activeId: 'dirty.cbs', helpOpen: true, helpActive });
    expect(plan).toEqual({ closeIds, closeHelp });
  });

  it('asks only about the dirty documents it closes', () => {
    const plan = planTabMenuClose('closeAll', { documents, activeId: 'clean.cbs', helpOpen: false, helpActive: false });
    expect(documentsToConfirm(plan, documents).map((d) => d.id)).toEqual(['dirty.cbs']);
  });

  it('keeps the active document when it survives, else takes the one at its old index', () => {
    const view = { documents, activeId: 'dirty.cbs', helpOpen: false, helpActive: false };
    expect(applyClosePlan(planTabMenuClose('closeSaved', view), view).activeId).toBe('dirty.cbs');
    const onClean = { ...view, activeId: 'changed.cbs' };
    const after = applyClosePlan(planTabMenuClose('closeSaved', onClean), onClean);
    expect(after.documents.map((d) => d.id)).toEqual(['dirty.cbs']);
    expect(after.activeId).toBe('dirty.cbs');
  });

  it('keeps help in front when all documents close under it', () => {
    const view = { documents, activeId: 'dirty.cbs', helpOpen: true, helpActive: true };
    expect(applyClosePlan(planTabMenuClose('closeAllButCurrent', view), view)).toEqual({
      documents: [],
      activeId: null,
      helpOpen: true,
      helpActive: true,
    });
    expect(applyClosePlan(planTabMenuClose('closeAll', view), view)).toMatchObject({ helpOpen: false, helpActive: false });
  });

  it('activates the new last tab when the last tab closes', () => {
    const view = { documents, activeId: 'changed.cbs', helpOpen: false, helpActive: false };
    expect(applyClosePlan({ closeIds: ['changed.cbs'], closeHelp: false }, view).activeId).toBe('dirty.cbs');
  });
});

describe('reloading changed files', () => {
  it('asks before discarding edits, and only then', () => {
    expect(planReloadChanged([clean, changed])).toEqual({ changedIds: ['changed.cbs'], question: null });
    expect(planReloadChanged([changed, changedDirty, dirty]).question).toBe(
      'Reload 2 changed files and discard unsaved edits in 1 of them?',
    );
  });

  it('takes the disk text as saved and current text, or sets it aside', () => {
    expect(reloadFromDisk(changedDirty)).toMatchObject({ content: 'disk', savedContent: 'disk', externalContent: undefined });
    expect(keepMyChanges(changedDirty)).toMatchObject({ content: 'edited', externalContent: undefined, ignoredExternalContent: 'disk' });
    expect(reloadFromDisk(clean)).toBe(clean);
  });
});
