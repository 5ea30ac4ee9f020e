// The banner above the editor while the active document changed on disk.
import type { Document } from './document-model';
import { keepActiveChanges, reloadActiveFromDisk } from './document-actions';

export function ChangeBanner({ document }: { document: Document }) {
  return (
    <div className="documents-banner" role="status" data-testid="change-banner">
      <span className="documents-banner-icon" aria-hidden="true">↻</span>
      <span className="documents-banner-text">{document.name} changed outside GlimbyStudio.</span>
      <button type="button" className="documents-button documents-button-primary" onClick={reloadActiveFromDisk}>
        Reload file
      </button>
      <button type="button" className="documents-button" onClick={keepActiveChanges}>
        Keep my changes
      </button>
    </div>
  );
}
