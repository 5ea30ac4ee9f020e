// The sidebar's sections: the Explorer (search, project title and path, tree), the build
// target card and the toolchain lines.
import { useEffect, useRef, useState } from 'react';
import { SearchIcon } from '../../common/icons';
import { gridRect, gridWindow } from '../../common/ui-scale';
import { useBuildState } from '../build/build-state';
import { targetCardEmulatorLine } from '../build/tool-check-model';
import { adapterLabel, renameProject, targetFamily, targetLabel, targetStatus, useProject } from '../project/project';
import { usePreferences } from '../settings/preferences';
import { openSettings } from '../shell/layout-state';
import { ProjectTree } from './ProjectTree';
import { onSearchFormRequest, searchProject } from './project-search';
import { PLAIN_SEARCH, searchPopoverPosition, type SearchOptions } from './search-model';

const SEARCH_OPTION_BOXES: [keyof SearchOptions, string][] = [
  ['matchCase', 'Match case'],
  ['wholeWord', 'Whole word'],
  ['regex', 'Regular expression'],
];
import './explorer.css';

function SearchButton() {
  const { projectPath } = useProject();
  const [position, setPosition] = useState<{ top: number; left: number } | null>(null);
  const [query, setQuery] = useState('');
  const [options, setOptions] = useState<SearchOptions>(PLAIN_SEARCH);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const formRef = useRef<HTMLFormElement>(null);
  const place = () => setPosition(searchPopoverPosition(gridRect(buttonRef.current!), gridWindow()));

  useEffect(() => onSearchFormRequest(place), []);

  useEffect(() => {
    if (!position) return;
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!formRef.current?.contains(target) && !buttonRef.current?.contains(target)) setPosition(null);
    };
    window.addEventListener('pointerdown', onPointer, true);
    return () => window.removeEventListener('pointerdown', onPointer, true);
  }, [position]);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="icon-button"
        aria-label="Find in project"
        title="Find in project"
        onClick={() => (position ? setPosition(null) : place())}
      >
        <SearchIcon />
      </button>
      {position && (
        <form
          ref={formRef}
          className="search-popover"
          style={position}
          onSubmit={(event) => {
            event.preventDefault();
            if (query.trim() === '') return;
            setPosition(null);
            void searchProject(projectPath, query, options);
          }}
        >
          <input
            type="text"
            autoFocus
            value={query}
            placeholder="Search all files…"
            aria-label="Search text in project files"
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Escape') setPosition(null);
            }}
          />
          <div className="search-popover-options">
            {SEARCH_OPTION_BOXES.map(([key, label]) => (
              <label key={key}>
                <input type="checkbox" checked={options[key]} onChange={(event) => setOptions({ ...options, [key]: event.target.checked })} /> {label}
              </label>
            ))}
          </div>
          <div className="search-popover-row">
            <span className="muted">Enter to search</span>
            <button type="submit" className="button primary" disabled={query.trim() === ''}>
              Search
            </button>
          </div>
        </form>
      )}
    </>
  );
}

export function ExplorerSection() {
  const { manifest, projectPath } = useProject();
  return (
    <div className="sidebar-project" data-testid="explorer">
      <div className="sidebar-header explorer-heading">
        <span className="eyebrow">Explorer</span>
        <SearchButton />
      </div>
      <button
        type="button"
        className="explorer-title"
        title="Double-click to rename project"
        onDoubleClick={() => void renameProject()}
        onKeyDown={(event) => {
          if (event.key !== 'Enter') return;
          event.preventDefault();
          void renameProject();
        }}
      >
        <span aria-hidden="true">⌄</span> <span className="explorer-title-name">{manifest.name}</span>
      </button>
      {projectPath ? (
        <p className="explorer-path" title={projectPath}>
          {projectPath}
        </p>
      ) : (
        <p className="explorer-path" title="Not saved yet">
          Project not saved
        </p>
      )}
      <ProjectTree />
    </div>
  );
}

export function TargetCard() {
  const { activeTarget } = useProject();
  const { verifiedTargets, tools } = usePreferences();
  const { emulators, searchingEmulators, emulatorsSearched } = useBuildState();
  const status = targetStatus(activeTarget, verifiedTargets);
  return (
    <div className="sidebar-section">
      <div className="sidebar-section-title">Build target</div>
      <div className="target-card" data-testid="target-card">
        <div className="machine-picture" aria-hidden="true">
          <div className="machine-screen">READY.</div>
        </div>
        <div className="target-card-text">
          <strong>
            {targetLabel(activeTarget).toUpperCase()} {status !== 'supported' && <span className={`target-badge target-${status}`}>{status}</span>}
          </strong>
          <span className="muted" data-testid="target-card-emulator">
            {targetCardEmulatorLine(
              adapterLabel(activeTarget),
              emulators[targetFamily(activeTarget)] ?? [],
              tools.emulatorSelections[targetFamily(activeTarget)],
              searchingEmulators,
              emulatorsSearched,
            )}
          </span>
        </div>
      </div>
    </div>
  );
}

export function ToolchainSection() {
  const { toolStatuses } = useBuildState();
  return (
    <div className="sidebar-section">
      <div className="sidebar-section-title explorer-heading">
        Toolchain
        <button type="button" className="icon-button" aria-label="Open settings" title="Open settings" onClick={() => openSettings('toolchain')}>
          ⚙
        </button>
      </div>
      {toolStatuses.map((status) => (
        <div key={status.id} className="toolchain-line" title={status.message}>
          <span className={`toolchain-light status-${status.status}`} aria-hidden="true" />
          <span>{status.label}</span>
          <span className="tool-version">{status.version || 'Not set'}</span>
        </div>
      ))}
      <button type="button" className="link-button" onClick={() => openSettings('toolchain')}>
        ⚙ Open settings
      </button>
    </div>
  );
}
