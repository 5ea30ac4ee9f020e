// The help tab's state and actions: built-in guides, the compiler's language help, links
// and Back. The tab itself is shown by the document area while the history is not empty.
import { useSyncExternalStore } from 'react';
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { fileNameOf } from '../documents/document-model';
import { updateDocumentState } from '../documents/document-store';
import { workspaceHooks } from '../documents/workspace-hooks';
import { closeFindBar } from '../documents/editor-commands';
import { getPreferences } from '../settings/preferences';
import { log } from '../shell/output-log';
import { guideByPath, guideByTitle, type GuideTitle } from './guides';
import { EMPTY_HISTORY, canGoBack, classifyHelpLink, currentPage, goBack, pushPage, startHistory, type HelpHistory, type HelpPage } from './help-history';
import { anchorSlug } from './markdown';

let history: HelpHistory = EMPTY_HISTORY;
// An anchor to scroll to once the next page is drawn.
let pendingAnchor: string | null = null;
const listeners = new Set<() => void>();

function setHistory(next: HelpHistory): void {
  history = next;
  const page = currentPage(next);
  updateDocumentState(() => (page ? { helpName: fileNameOf(page.path), helpActive: true } : { helpName: null, helpActive: false }));
  for (const listener of [...listeners]) listener();
}

export function getHelpHistory(): HelpHistory {
  return history;
}

export function subscribeHelp(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useHelpHistory(): HelpHistory {
  return useSyncExternalStore(subscribeHelp, getHelpHistory, getHelpHistory);
}

export function takePendingAnchor(): string | null {
  const anchor = pendingAnchor;
  pendingAnchor = null;
  return anchor;
}

// A new page alone in the history: workshops close so the help tab can be seen.
function showAlone(page: HelpPage): void {
  workspaceHooks.closeAllWorkshops?.();
  setHistory(startHistory(page));
  closeFindBar();
}

export function openGuide(title: GuideTitle): void {
  const guide = guideByTitle(title);
  showAlone({ path: guide.path, content: guide.content });
  log('success', `Opened ${title}.`);
}

export async function openLanguageHelp(): Promise<void> {
  try {
    if (shellMode === 'preview') throw 'glimbyBASIC help is available in the desktop application.';
    const path = await invoke<string>('open_glimby_basic_help', { compilerPath: getPreferences().tools.compilerPath });
    const content = await invoke<string>('read_source_file', { path });
    showAlone({ path, content });
    log('success', `Opened glimbyBASIC help: ${path}`);
  } catch (error) {
    log('error', `Could not open glimbyBASIC help: ${errorText(error)}`);
  }
}

export function helpBack(): void {
  if (canGoBack(history)) setHistory(goBack(history));
}

// Closing the tab empties the history (the documents call this through their hook).
export function clearHelp(): void {
  history = EMPTY_HISTORY;
  for (const listener of [...listeners]) listener();
}

export function scrollToAnchor(id: string): void {
  document.getElementById(anchorSlug(id))?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

function safeDecode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

export async function followHelpLink(target: string): Promise<void> {
  const page = currentPage(history);
  const link = classifyHelpLink(target, page?.path ?? null);
  if (link.kind === 'anchor') return scrollToAnchor(link.id);
  if (link.kind === 'outside') {
    window.open(link.url, '_blank', 'noopener,noreferrer');
    return;
  }
  if (!page) return;
  if (link.path === null) {
    if (link.anchor) scrollToAnchor(link.anchor);
    return;
  }
  try {
    // The guides link to each other by page name; anything else is a file beside the page.
    const guide = guideByPath(safeDecode(link.pathPart)) ?? guideByPath(link.path);
    const next = guide ?? { path: link.path, content: await invoke<string>('read_source_file', { path: link.path }) };
    pendingAnchor = link.anchor;
    setHistory(pushPage(history, next));
  } catch (error) {
    log('error', `Could not open help link ${link.pathPart}: ${errorText(error)}`);
  }
}

// For tests only.
export function resetHelp(): void {
  history = EMPTY_HISTORY;
  pendingAnchor = null;
}
