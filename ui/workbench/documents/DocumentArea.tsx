// The editor workspace's document part: tab strip, disk-change banner, code editor, and the
// unsaved-changes dialog. Starts the disk poll and the close guard while it is shown.
import { lazy, Suspense, useEffect } from 'react';
import { activeDocument, useDocumentState } from './document-store';
import { startDiskPoller } from './disk-poller';
import { startCloseGuard } from './close-guard';
import { ChangeBanner } from './ChangeBanner';
import { TabStrip } from './TabStrip';
import { UnsavedChangesDialog } from './UnsavedChangesDialog';
import { SHORTCUT_LABELS } from '../shell/shortcuts';
import './documents.css';

// The code editor comes in its own chunk, apart from the window's first one. Its fetch starts in
// the frame of the workbench's first paint, so it runs in parallel with the paint; a module
// preload in the page's head was tried and held back the page's load event. The host picks
// up the documents and any pending reveal when it mounts.
function withFirstPaint(): Promise<void> {
  return new Promise((done) => {
    // A frame callback runs just before the paint. The timer covers a view that is not
    // drawing frames (hidden at start).
    const fallback = setTimeout(done, 250);
    if (typeof requestAnimationFrame !== 'function') return;
    requestAnimationFrame(() => {
      clearTimeout(fallback);
      done();
    });
  });
}

const EditorHost = lazy(() =>
  withFirstPaint()
    .then(() => import('./EditorHost'))
    .then((module) => ({ default: module.EditorHost })),
);

// Takes the editor's place while its code loads.
function EditorPlaceholder({ hidden }: { hidden: boolean }) {
  return <div className="documents-editor documents-editor-loading" data-testid="code-editor-loading" aria-busy="true" hidden={hidden} />;
}

export function DocumentArea({ emptyView, helpView }: { emptyView?: React.ReactNode; helpView?: React.ReactNode } = {}) {
  const state = useDocumentState();
  const active = activeDocument(state);
  const showHelp = state.helpActive && state.helpName !== null;

  useEffect(() => {
    const stopPoller = startDiskPoller();
    const stopGuard = startCloseGuard();
    return () => {
      stopPoller();
      stopGuard();
    };
  }, []);

  return (
    <section className="documents-area" aria-label="Documents">
      <TabStrip state={state} />
      <div className="documents-body">
        {active && active.externalContent !== undefined && !showHelp && <ChangeBanner document={active} />}
        {!active && !showHelp && (
          emptyView ?? (
            <div className="documents-empty" data-testid="no-file-open">
              <p className="documents-empty-title">No file open</p>
              <p className="documents-empty-hint">Open a file with File ▸ Open file… ({SHORTCUT_LABELS.openFile}) or start one with File ▸ New file ({SHORTCUT_LABELS.newFile}).</p>
            </div>
          )
        )}
        {showHelp && helpView}
        <Suspense fallback={<EditorPlaceholder hidden={!active || showHelp} />}>
          <EditorHost hidden={!active || showHelp} />
        </Suspense>
      </div>
      {state.unsavedDialog && <UnsavedChangesDialog dialog={state.unsavedDialog} />}
    </section>
  );
}
