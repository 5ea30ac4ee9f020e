// The help tab's pages and Back, and where a link leads. Pure.

export interface HelpPage {
  path: string;
  content: string;
}

export interface HelpHistory {
  pages: HelpPage[];
  index: number;
}

export const EMPTY_HISTORY: HelpHistory = { pages: [], index: -1 };

export function currentPage(history: HelpHistory): HelpPage | null {
  return history.pages[history.index] ?? null;
}

export function startHistory(page: HelpPage): HelpHistory {
  return { pages: [page], index: 0 };
}

// Following a link drops the pages ahead of the one shown.
export function pushPage(history: HelpHistory, page: HelpPage): HelpHistory {
  const pages = [...history.pages.slice(0, history.index + 1), page];
  return { pages, index: pages.length - 1 };
}

export function canGoBack(history: HelpHistory): boolean {
  return history.index > 0;
}

export function goBack(history: HelpHistory): HelpHistory {
  return canGoBack(history) ? { ...history, index: history.index - 1 } : history;
}

export type HelpLink =
  | { kind: 'anchor'; id: string }
  | { kind: 'outside'; url: string }
  | { kind: 'page'; pathPart: string; path: string | null; anchor: string | null };

function decode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// Resolves `relative` against the folder of `pagePath`, keeping the page's separator.
export function resolveHelpPath(pagePath: string, relative: string): string {
  const separator = pagePath.includes('\\') && !pagePath.includes('/') ? '\\' : '/';
  const folder = pagePath.split(/[\\/]/).slice(0, -1);
  const absolute = relative.startsWith('/');
  const segments = absolute ? [''] : folder;
  for (const raw of relative.split('/')) {
    const segment = decode(raw);
    if (segment === '' || segment === '.') continue;
    if (segment === '..') {
      if (segments.length > 1 || (segments.length === 1 && segments[0] !== '')) segments.pop();
    } else segments.push(segment);
  }
  return segments.join(separator);
}

export function classifyHelpLink(target: string, pagePath: string | null): HelpLink {
  if (target.startsWith('#')) return { kind: 'anchor', id: decode(target.slice(1)) };
  if (/^(https?|mailto):/i.test(target)) return { kind: 'outside', url: target };
  const hash = target.indexOf('#');
  const pathPart = hash < 0 ? target : target.slice(0, hash);
  const anchor = hash < 0 ? null : decode(target.slice(hash + 1)) || null;
  const path = pathPart === '' || pagePath === null ? null : resolveHelpPath(pagePath, pathPart);
  return { kind: 'page', pathPart, path, anchor };
}
