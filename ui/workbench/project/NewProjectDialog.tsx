// The New Project dialog: name, parent folder, computer and the empty-project switch.
import { useEffect, useRef } from 'react';
import { shellMode } from '../../bridge/bridge';
import { CloseIcon } from '../../common/icons';
import { usePreferences } from '../settings/preferences';
import { computerOptionLabel } from './new-project-model';
import {
  browseForParent,
  closeNewProjectDialog,
  editNewProject,
  submitNewProject,
  useNewProjectDialog,
} from './new-project';
import { sortedTargets } from './targets';
import './project.css';

const TARGET_OPTIONS = sortedTargets();

export function NewProjectDialog() {
  const dialog = useNewProjectDialog();
  const { verifiedTargets } = usePreferences();
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!dialog.open) return;
    nameRef.current?.focus();
    nameRef.current?.select();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      closeNewProjectDialog();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dialog.open]);

  if (!dialog.open) return null;
  return (
    <div className="modal-backdrop">
      <form
        className="settings-dialog new-project-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="new-project-title"
        data-testid="new-project-dialog"
        onSubmit={(event) => {
          event.preventDefault();
          void submitNewProject();
        }}
      >
        <header className="settings-header">
          <div>
            <span className="eyebrow">Workspace</span>
            <h2 id="new-project-title">New Project</h2>
            <p className="muted">Create a project folder with source, sprite, charset, sound, music, generated, and build folders.</p>
          </div>
          <button type="button" className="icon-button" aria-label="Close new project dialog" title="Close new project dialog" onClick={closeNewProjectDialog}>
            <CloseIcon />
          </button>
        </header>
        <div className="new-project-body">
          {dialog.error && (
            <div className="settings-error" role="alert" data-testid="new-project-error">
              {dialog.error}
            </div>
          )}
          <div className="path-field">
            <label htmlFor="new-project-name">Project name</label>
            <div className="path-row">
              <input id="new-project-name" ref={nameRef} value={dialog.name} onChange={(event) => editNewProject({ name: event.target.value })} />
            </div>
          </div>
          <div className="path-field">
            <label htmlFor="new-project-parent">Parent folder</label>
            <div className="path-row">
              <input
                id="new-project-parent"
                spellCheck={false}
                value={dialog.parent}
                onChange={(event) => editNewProject({ parent: event.target.value })}
              />
              <button type="button" className="button" disabled={shellMode !== 'desktop'} onClick={() => void browseForParent()}>
                Browse…
              </button>
            </div>
          </div>
          <div className="path-field">
            <label htmlFor="new-project-computer">Computer</label>
            <div className="path-row">
              <select id="new-project-computer" value={dialog.target} onChange={(event) => editNewProject({ target: event.target.value })}>
                {TARGET_OPTIONS.map((target) => (
                  <option key={target.id} value={target.id}>
                    {computerOptionLabel(target, verifiedTargets)}
                  </option>
                ))}
              </select>
            </div>
          </div>
          <div className="check-field">
            <span className="field-title">Project files</span>
            <label className="check-row">
              <input type="checkbox" checked={dialog.empty} onChange={(event) => editNewProject({ empty: event.target.checked })} />
              Create an empty project
            </label>
            <p className="field-help">
              <span>
                No <code>src/main.cbs</code> is written, so the project starts with no source file. The folders are still created.
              </span>
            </p>
          </div>
        </div>
        <footer className="settings-footer">
          <span className="settings-footer-spacer" />
          <button type="button" className="button" onClick={closeNewProjectDialog}>
            Cancel
          </button>
          <button type="submit" className="button primary" disabled={dialog.busy}>
            Create Project
          </button>
        </footer>
      </form>
    </div>
  );
}
