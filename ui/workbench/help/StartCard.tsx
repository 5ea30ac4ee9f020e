// What an empty editor area shows: the start card while no project is saved, else a hint.
import { usePreferences } from '../settings/preferences';
import { openRecent, runMenuAction } from '../shell/workbench-actions';
import { dismissStartCard, useIntroState } from './intro-state';
import './help.css';

export function EmptyEditorView({ projectSaved }: { projectSaved: boolean }) {
  const { startCardDismissed } = useIntroState();
  const { recentProjects } = usePreferences();
  if (projectSaved || startCardDismissed) {
    return (
      <div className="documents-empty" data-testid="no-file-open">
        <p className="documents-empty-hint">
          {projectSaved
            ? 'No file open — choose one in the project tree, or use File ▸ New file.'
            : 'No project open — use Project ▸ New or Project ▸ Open.'}
        </p>
      </div>
    );
  }
  return (
    <section className="start-card" aria-label="No project open" data-testid="start-card">
      <div className="intro-head">
        <span className="eyebrow">No project open</span>
        <button type="button" className="icon-button" aria-label="Close start screen" title="Close" onClick={dismissStartCard}>
          ×
        </button>
      </div>
      <h2>Start a project</h2>
      <p>
        A project keeps your source, its assets and the build settings together in one folder. Glimby Studio opens nothing by itself, so the
        first project is yours to create.
      </p>
      <div className="intro-buttons start-buttons">
        <button type="button" className="button primary" onClick={() => runMenuAction('newProject')}>
          New project…
        </button>
        <button type="button" className="button" onClick={() => runMenuAction('openProject')}>
          Open project…
        </button>
      </div>
      {recentProjects.length > 0 && (
        <>
          <h3>Recent projects</h3>
          <div className="start-recent">
            {recentProjects.map((project) => (
              <button
                key={project.path}
                type="button"
                className="start-recent-item"
                title={project.path}
                onClick={() => openRecent(project.path)}
              >
                <strong>{project.name}</strong>
                <span className="muted">{project.path}</span>
              </button>
            ))}
          </div>
        </>
      )}
    </section>
  );
}
