// The project sidebar: the project's name and target, and the toolchain as last checked.
import { ChipIcon, FolderIcon, ToolIcon } from '../../common/icons';
import { useBuildState } from '../build/build-state';
import { renameProject } from '../project/project';
import { usePreferences } from '../settings/preferences';
import { openSettings } from './layout-state';
import { findTools, isDesktop } from './workbench-actions';

export function Sidebar({ targetLabel, projectName }: { targetLabel: string; projectName: string }) {
  const { toolStatuses } = useBuildState();
  const { tools } = usePreferences();
  return (
    <aside className="sidebar" aria-label="Project">
      <div className="sidebar-header">
        <span className="eyebrow">Explorer</span>
      </div>
      <div className="sidebar-project">
        <div className="sidebar-project-name" title="Double-click to rename the project" onDoubleClick={() => void renameProject()}>
          <FolderIcon />
          {projectName}
        </div>
        <div className="sidebar-target">
          <ChipIcon />
          {targetLabel}
        </div>
        <p className="sidebar-hint">Open a file to start writing glimbyBASIC. Projects, the file tree and search open here.</p>
        {tools.projectsRoot && (
          <p className="sidebar-path" title={tools.projectsRoot}>
            {tools.projectsRoot}
          </p>
        )}
      </div>
      <div className="sidebar-section">
        <div className="sidebar-section-title">
          <ToolIcon />
          Toolchain
        </div>
        {toolStatuses.length === 0 ? (
          <p className="sidebar-hint">{isDesktop ? 'Not checked yet.' : 'Checked in the desktop app.'}</p>
        ) : (
          <ul className="tool-list">
            {toolStatuses.map((status) => (
              <li key={status.id} className={`tool-row tool-${status.status}`} title={status.message}>
                <span className="tool-dot" aria-hidden="true" />
                <span className="tool-label">{status.label}</span>
                <span className="tool-version">{status.version ?? '—'}</span>
              </li>
            ))}
          </ul>
        )}
        <div className="sidebar-actions">
          <button type="button" className="button subtle" onClick={() => openSettings()}>
            Settings…
          </button>
          {isDesktop && (
            <button type="button" className="button subtle" onClick={findTools}>
              Find tools
            </button>
          )}
        </div>
      </div>
    </aside>
  );
}
