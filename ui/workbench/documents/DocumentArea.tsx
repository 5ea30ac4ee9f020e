// The editor workspace's document part: tab strip, disk-change banner and code editor.
// Starts the disk poll and the close guard while it is shown.
import { useEffect } from 'react';
import { activeDocument, useDocumentState } from './document-store';
import { startDiskPoller } from './disk-poller';
import { startCloseGuard } from './close-guard';
import { ChangeBanner } from './ChangeBanner';
import { TabStrip } from './TabStrip';
import { EditorLoader } from './EditorLoader';
import { SHORTCUT_LABELS } from '../shell/shortcuts';
import './documents.css';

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
        <EditorLoader hidden={!active || showHelp} />
      </div>
    </section>
  );
}
