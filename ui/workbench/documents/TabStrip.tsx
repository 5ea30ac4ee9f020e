// One tab per document, then the help tab; the "…" menu; a thin scrollbar under the strip.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { isDirty, neighbourTab, tabTooltip, typeBadge, type Document } from './document-model';
import { activateDocument, closeDocument, closeHelpTab, runTabMenuAction } from './document-actions';
import { updateDocumentState, type DocumentState } from './document-store';
import { tabMenuItems } from './tab-menu';
import { currentUiScale } from '../../common/ui-scale';
import { overflows, scrollForThumbDrag, scrollForTrackPress, sidewaysWheelDelta, thumbOffset, thumbWidth } from './tab-scroll';

const HELP_TAB_ID = 'help';

function tabElement(strip: HTMLElement | null, id: string): HTMLElement | undefined {
  return [...(strip?.querySelectorAll<HTMLElement>('[data-tab-id]') ?? [])].find((element) => element.dataset.tabId === id);
}

export function TabStrip({ state }: { state: DocumentState }) {
  const strip = useRef<HTMLDivElement>(null);
  const ids = [...state.documents.map((d) => d.id), ...(state.helpName !== null ? [HELP_TAB_ID] : [])];
  const activeTab = state.helpActive && state.helpName !== null ? HELP_TAB_ID : state.activeId;

  const select = (id: string) => {
    if (id === HELP_TAB_ID) updateDocumentState(() => ({ helpActive: true }));
    else activateDocument(id);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>, id: string) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    const next = neighbourTab(ids, id, event.key === 'ArrowRight' ? 1 : -1);
    if (next === null) return;
    select(next);
    tabElement(strip.current, next)?.focus();
  };

  // Keep the active tab in view.
  useEffect(() => {
    if (activeTab === null) return;
    tabElement(strip.current, activeTab)?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }, [activeTab]);

  return (
    <div className="documents-tabbar">
      <StripScroller strip={strip}>
        <div className="documents-tabs" role="tablist" aria-label="Open files" ref={strip}>
          {state.documents.map((document) => (
            <DocumentTab
              key={document.id}
              document={document}
              active={activeTab === document.id}
              onSelect={() => select(document.id)}
              onKeyDown={(event) => onKeyDown(event, document.id)}
            />
          ))}
          {state.helpName !== null && (
            <div
              className={`documents-tab${activeTab === HELP_TAB_ID ? ' is-active' : ''}`}
              role="tab"
              aria-selected={activeTab === HELP_TAB_ID}
              tabIndex={activeTab === HELP_TAB_ID ? 0 : -1}
              data-tab-id={HELP_TAB_ID}
              title={state.helpName}
              onClick={() => select(HELP_TAB_ID)}
              onKeyDown={(event) => onKeyDown(event, HELP_TAB_ID)}
            >
              <span className="documents-badge">?</span>
              <span className="documents-tab-name">{state.helpName}</span>
              <button
                type="button"
                className="documents-tab-close"
                aria-label="Close glimbyBASIC Help"
                tabIndex={-1}
                onClick={(event) => {
                  event.stopPropagation();
                  closeHelpTab();
                }}
              >
                ×
              </button>
            </div>
          )}
        </div>
      </StripScroller>
      <TabMenu documents={state.documents} />
    </div>
  );
}

function DocumentTab(props: {
  document: Document;
  active: boolean;
  onSelect: () => void;
  onKeyDown: (event: KeyboardEvent<HTMLDivElement>) => void;
}) {
  const { document, active } = props;
  const changed = document.externalContent !== undefined;
  const dirty = isDirty(document);
  return (
    <div
      className={`documents-tab${active ? ' is-active' : ''}`}
      role="tab"
      aria-selected={active}
      tabIndex={active ? 0 : -1}
      data-tab-id={document.id}
      data-testid="document-tab"
      title={tabTooltip(document)}
      onClick={props.onSelect}
      onKeyDown={props.onKeyDown}
      onAuxClick={(event) => {
        if (event.button === 1) void closeDocument(document.id);
      }}
    >
      <span className={`documents-badge documents-badge-${typeBadge(document.name).toLowerCase()}`}>{typeBadge(document.name)}</span>
      <span className="documents-tab-name">{document.name}</span>
      {changed && (
        <span className="documents-mark documents-mark-changed" aria-label="Changed on disk" title="Changed on disk" data-testid="mark-changed">
          ↻
        </span>
      )}
      {dirty && (
        <span className="documents-mark documents-mark-dirty" aria-label="Unsaved changes" title="Unsaved changes" data-testid="mark-dirty">
          ●
        </span>
      )}
      <button
        type="button"
        className="documents-tab-close"
        aria-label={`Close ${document.name}`}
        tabIndex={-1}
        onClick={(event) => {
          event.stopPropagation();
          void closeDocument(document.id);
        }}
      >
        ×
      </button>
    </div>
  );
}

function TabMenu({ documents }: { documents: readonly Document[] }) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPointer = (event: globalThis.PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('keydown', onKey, true);
    };
  }, [open]);
  const items = tabMenuItems(documents);
  return (
    <div className="documents-tabmenu" ref={root}>
      <button
        type="button"
        className="documents-tabmenu-trigger"
        title="More tab actions"
        aria-label="More tab actions"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        …
      </button>
      {open && (
        <div className="documents-tabmenu-popover" role="menu">
          {items.map((item) => (
            <button
              key={item.action}
              type="button"
              role="menuitem"
              className="documents-tabmenu-item"
              onClick={() => {
                setOpen(false);
                void runTabMenuAction(item.action);
              }}
            >
              {item.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

// The strip's own scrollbar: visible while the pointer is over the strip or bar, or while
// the thumb is dragged; hidden when the tabs fit.
function StripScroller({ strip, children }: { strip: React.RefObject<HTMLDivElement | null>; children: React.ReactNode }) {
  const track = useRef<HTMLDivElement>(null);
  const [geometry, setGeometry] = useState({ viewport: 0, content: 0, track: 0, scroll: 0 });
  const [hover, setHover] = useState(false);
  const [dragging, setDragging] = useState<{ x: number; scroll: number } | null>(null);

  const measure = () => {
    const element = strip.current;
    if (!element) return;
    const next = {
      viewport: element.clientWidth,
      content: element.scrollWidth,
      track: track.current?.clientWidth ?? element.clientWidth,
      scroll: element.scrollLeft,
    };
    setGeometry((old) =>
      old.viewport === next.viewport && old.content === next.content && old.track === next.track && old.scroll === next.scroll ? old : next,
    );
  };

  useLayoutEffect(() => {
    const element = strip.current;
    if (!element) return;
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    const onScroll = () => measure();
    const onWheel = (event: WheelEvent) => {
      const delta = sidewaysWheelDelta(event.deltaX, event.deltaY, element.scrollWidth > element.clientWidth);
      if (delta === null) return;
      event.preventDefault();
      element.scrollLeft += delta;
    };
    element.addEventListener('scroll', onScroll, { passive: true });
    element.addEventListener('wheel', onWheel, { passive: false });
    const mutations = new MutationObserver(measure);
    mutations.observe(element, { childList: true, subtree: true, characterData: true });
    return () => {
      observer.disconnect();
      mutations.disconnect();
      element.removeEventListener('scroll', onScroll);
      element.removeEventListener('wheel', onWheel);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const visible = overflows(geometry) && (hover || dragging !== null);
  const width = thumbWidth(geometry);
  const offset = thumbOffset(geometry);

  const onTrackDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.target !== track.current || !strip.current) return;
    // Pointer positions are the window's pixels; the strip measures in the zoomed grid's.
    const x = (event.clientX - track.current.getBoundingClientRect().left) / currentUiScale();
    strip.current.scrollLeft = scrollForTrackPress(geometry, x);
  };
  const onThumbDown = (event: PointerEvent<HTMLDivElement>) => {
    event.currentTarget.setPointerCapture(event.pointerId);
    setDragging({ x: event.clientX, scroll: strip.current?.scrollLeft ?? 0 });
  };
  const onThumbMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!dragging || !strip.current) return;
    strip.current.scrollLeft = scrollForThumbDrag(geometry, dragging.scroll, (event.clientX - dragging.x) / currentUiScale());
  };

  return (
    <div className="documents-tabs-scroller" onPointerEnter={() => setHover(true)} onPointerLeave={() => setHover(false)}>
      {children}
      <div className={`documents-tabs-track${visible ? ' is-visible' : ''}`} ref={track} onPointerDown={onTrackDown} aria-hidden="true">
        <div
          className="documents-tabs-thumb"
          style={{ width, transform: `translateX(${offset}px)` }}
          onPointerDown={onThumbDown}
          onPointerMove={onThumbMove}
          onPointerUp={() => setDragging(null)}
          onPointerCancel={() => setDragging(null)}
        />
      </div>
    </div>
  );
}
