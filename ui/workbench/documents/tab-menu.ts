// The tab menu ("…") and the closing rules it shares with the tab's ×. Pure.
import { activeAfterRemoval, isDirty, plural, type Document } from './document-model';

export type TabMenuAction = 'reloadChanged' | 'closeAll' | 'closeAllButCurrent' | 'closeSaved';

export interface TabMenuItem {
  action: TabMenuAction;
  label: string;
}

export function tabMenuItems(documents: readonly Document[]): TabMenuItem[] {
  const changed = documents.filter((document) => document.externalContent !== undefined).length;
  const items: TabMenuItem[] = [];
  if (changed > 0) items.push({ action: 'reloadChanged', label: `Reload ${changed} changed file${plural(changed)}` });
  items.push({ action: 'closeAll', label: 'Close All' });
  items.push({ action: 'closeAllButCurrent', label: 'Close All But Current' });
  items.push({ action: 'closeSaved', label: 'Close Saved' });
  return items;
}

export interface TabView {
  documents: readonly Document[];
  activeId: string | null;
  helpOpen: boolean;
  helpActive: boolean;
}

export interface ClosePlan {
  closeIds: string[];
  closeHelp: boolean;
}

export function planTabMenuClose(action: Exclude<TabMenuAction, 'reloadChanged'>, view: TabView): ClosePlan {
  const { documents, activeId, helpOpen, helpActive } = view;
  switch (action) {
    case 'closeAll':
      return { closeIds: documents.map((d) => d.id), closeHelp: helpOpen };
    case 'closeAllButCurrent':
      if (helpActive) return { closeIds: documents.map((d) => d.id), closeHelp: false };
      return { closeIds: documents.filter((d) => d.id !== activeId).map((d) => d.id), closeHelp: helpOpen };
    case 'closeSaved':
      return { closeIds: documents.filter((d) => !isDirty(d)).map((d) => d.id), closeHelp: helpOpen };
  }
}

/** The question before a save would write over a change made on disk outside. */
export function outsideChangeQuestion(name: string): string {
  return `${name} was changed on disk outside GlimbyStudio since it was opened. Overwrite that change with your text, reload the file from disk and discard your edits, or cancel?`;
}

export function closeQuestion(name: string): string {
  return `${name} has changes that are not saved. Save them before the tab closes?`;
}

// The dirty documents of a plan, each of which asks before it goes.
export function documentsToConfirm(plan: ClosePlan, documents: readonly Document[]): Document[] {
  const closing = new Set(plan.closeIds);
  return documents.filter((d) => closing.has(d.id) && isDirty(d));
}

export interface TabsAfterClose {
  documents: Document[];
  activeId: string | null;
  helpOpen: boolean;
  helpActive: boolean;
}

export function applyClosePlan(plan: ClosePlan, view: TabView): TabsAfterClose {
  const closing = new Set(plan.closeIds);
  const remaining = view.documents.filter((d) => !closing.has(d.id));
  const helpOpen = view.helpOpen && !plan.closeHelp;
  const activeSurvived = view.activeId !== null && remaining.some((d) => d.id === view.activeId);
  const activeId = activeAfterRemoval(view.documents, remaining, view.activeId);
  // A surviving help tab stays in front unless the document under it was closed and
  // another one takes its place.
  const helpActive = helpOpen && view.helpActive && (activeSurvived || activeId === null);
  return { documents: remaining, activeId, helpOpen, helpActive };
}

export interface ReloadPlan {
  changedIds: string[];
  question: string | null;
}

export function planReloadChanged(documents: readonly Document[]): ReloadPlan {
  const changed = documents.filter((d) => d.externalContent !== undefined);
  const dirty = changed.filter(isDirty).length;
  const n = changed.length;
  return {
    changedIds: changed.map((d) => d.id),
    question: dirty > 0 ? `Reload ${n} changed file${plural(n)} and discard unsaved edits in ${dirty} of them?` : null,
  };
}

export function reloadFromDisk(document: Document): Document {
  if (document.externalContent === undefined) return document;
  const text = document.externalContent;
  return { ...document, content: text, savedContent: text, externalContent: undefined, ignoredExternalContent: undefined };
}

export function keepMyChanges(document: Document): Document {
  if (document.externalContent === undefined) return document;
  return { ...document, ignoredExternalContent: document.externalContent, externalContent: undefined };
}
