// The bottom panel: Problems, Search and Output tabs with clear and collapse controls.
import { useLayoutEffect, useRef, useState, type ReactElement } from 'react';
import { ChevronDownIcon, ChevronUpIcon, ClearIcon, ProblemIcon, SearchIcon, TerminalIcon } from '../../common/icons';
import { clearOutput, useOutputEntries, type OutputKind } from './output-log';
import { ProblemsView } from '../build/ProblemsView';
import { SearchView } from '../explorer/SearchView';
import { selectBottomTab, toggleBottomPanel, useLayout, type BottomTab } from './layout-state';

const SYMBOLS: Record<OutputKind, string> = { success: '✓', error: '×', command: '>', info: '·' };

// Within this many pixels of the end the log counts as following its new lines.
const FOLLOW_SLACK_PX = 8;

function atEnd(element: HTMLElement): boolean {
  return element.scrollHeight - element.scrollTop - element.clientHeight <= FOLLOW_SLACK_PX;
}

// The log follows new lines unless the user has scrolled up to read; then a marker says
// more came and brings the end back.
function OutputView() {
  const entries = useOutputEntries();
  const logRef = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const [unseen, setUnseen] = useState(false);

  const toEnd = () => {
    const element = logRef.current;
    if (element) element.scrollTop = element.scrollHeight;
    following.current = true;
    setUnseen(false);
  };

  useLayoutEffect(() => {
    if (entries.length === 0) {
      following.current = true;
      setUnseen(false);
    } else if (following.current) toEnd();
    else setUnseen(true);
  }, [entries]);

  if (entries.length === 0) return <div className="panel-empty">Build messages will appear here.</div>;
  return (
    <div className="output-view">
      <div
        ref={logRef}
        className="output-log"
        role="log"
        aria-live="polite"
        data-testid="output-log"
        onScroll={(event) => {
          following.current = atEnd(event.currentTarget);
          if (following.current) setUnseen(false);
        }}
      >
        {entries.map((entry) => (
          <div key={entry.id} className={`output-row output-${entry.kind}`}>
            <span className="output-time">{entry.timestamp}</span>
            <span className="output-symbol" aria-hidden="true">
              {SYMBOLS[entry.kind]}
            </span>
            <span className="output-text">{entry.text}</span>
          </div>
        ))}
      </div>
      {unseen && (
        <button type="button" className="output-new-lines" data-testid="output-new-lines" onClick={toEnd}>
          New lines ↓
        </button>
      )}
    </div>
  );
}

export function BottomPanel() {
  const { bottomTab, bottomExpanded } = useLayout();
  const entries = useOutputEntries();
  const hasError = entries.some((entry) => entry.kind === 'error');
  const tabs: { id: BottomTab; label: string; icon: ReactElement; mark?: string }[] = [
    { id: 'problems', label: 'Problems', icon: <ProblemIcon /> },
    { id: 'search', label: 'Search', icon: <SearchIcon /> },
    { id: 'output', label: 'Output', icon: <TerminalIcon />, mark: hasError ? '!' : undefined },
  ];

  return (
    <section className={`bottom-panel${bottomExpanded ? '' : ' is-collapsed'}`} aria-label="Bottom panel">
      <div className="panel-tabs" role="tablist">
        {tabs.map((tab) => (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={bottomTab === tab.id}
            className={`panel-tab${bottomTab === tab.id ? ' is-active' : ''}`}
            onClick={() => selectBottomTab(tab.id)}
          >
            {tab.icon}
            {tab.label}
            {tab.mark && <span className="panel-tab-mark error">{tab.mark}</span>}
          </button>
        ))}
        <span className="panel-tabs-spacer" />
        {bottomTab === 'output' && (
          <button type="button" className="icon-button" title="Clear output" aria-label="Clear output" onClick={clearOutput}>
            <ClearIcon />
          </button>
        )}
        <button
          type="button"
          className="icon-button"
          title={bottomExpanded ? 'Collapse panel' : 'Expand panel'}
          aria-label={bottomExpanded ? 'Collapse panel' : 'Expand panel'}
          onClick={toggleBottomPanel}
        >
          {bottomExpanded ? <ChevronDownIcon /> : <ChevronUpIcon />}
        </button>
      </div>
      {bottomExpanded && (
        <div className="panel-body" role="tabpanel">
          {bottomTab === 'output' && <OutputView />}
          {bottomTab === 'problems' && <ProblemsView />}
          {bottomTab === 'search' && <SearchView />}
        </div>
      )}
    </section>
  );
}
