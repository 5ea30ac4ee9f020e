// The status bar: phase, tool search, code size, target, encoding, host and version.
import { isDesktop, findTools, resetCodeSize } from './workbench-actions';
import { cancelEmulatorSearch } from '../build/tool-check';
import { useBuildState, type BuildPhase } from '../build/build-state';
import { usePreferences } from '../settings/preferences';
import { BUILD_DATE, REVISION, useAppVersion } from './app-version';
import { ChipIcon, MonitorIcon, RestartIcon, SearchIcon, StopIcon } from '../../common/icons';
import { restartEmulator, stopEmulator } from '../build/emulator-control';
import { SHORTCUT_LABELS } from './shortcuts';
import { EditorStatus } from '../documents/EditorStatus';

const PHASE_WORDS: Record<BuildPhase, string> = {
  idle: 'Ready',
  building: 'Building…',
  running: 'Emulator running',
  error: 'Needs attention',
};

// The last build's or run's outcome stands in for "Ready" and "Needs attention".
function phaseText(phase: BuildPhase, note: string | null): string {
  return (phase === 'idle' || phase === 'error') && note ? note : PHASE_WORDS[phase];
}

export function StatusBar({ targetLabel }: { targetLabel: string }) {
  const { phase, statusNote, searchingEmulators, emulatorRunning, lastRun } = useBuildState();
  const { editorFontSize } = usePreferences();
  const version = useAppVersion();

  return (
    <footer className="status-bar" aria-label="Status bar">
      <span className={`status-phase phase-${phase}`} data-testid="status-phase">
        <span className="status-light" aria-hidden="true" />
        {phaseText(phase, statusNote)}
      </span>
      {emulatorRunning && (
        <button
          type="button"
          className="status-button"
          data-testid="status-stop"
          title={`Stop the emulator (${SHORTCUT_LABELS.stopEmulator})`}
          onClick={() => void stopEmulator()}
        >
          <StopIcon />
          Stop
        </button>
      )}
      {lastRun && phase !== 'building' && (
        <button
          type="button"
          className="status-button"
          data-testid="status-restart"
          title={`Run the last build again (${SHORTCUT_LABELS.restartEmulator})`}
          onClick={() => void restartEmulator()}
        >
          <RestartIcon />
          Restart
        </button>
      )}
      {searchingEmulators ? (
        <span className="status-search">
          <span className="status-spinner" aria-hidden="true" />
          Searching for emulators…
          <button type="button" className="status-button" title="Stop searching. Nothing configured is lost." onClick={() => void cancelEmulatorSearch()}>
            Cancel
          </button>
        </span>
      ) : (
        isDesktop && (
          <button type="button" className="status-button" title="Search the usual folders for emulators and compilers again" onClick={findTools}>
            <SearchIcon />
            Find tools
          </button>
        )
      )}
      <span className="status-spacer" />
      <EditorStatus />
      <button
        type="button"
        className="status-button"
        data-testid="code-size"
        title={`Editor text is ${editorFontSize}px. Hold Ctrl or ⌘ and scroll over the editor to zoom. Click to reset.`}
        aria-label={`Editor text size ${editorFontSize} pixels. Click to reset.`}
        onClick={resetCodeSize}
      >
        Code {editorFontSize}px
      </button>
      <span className="status-item">
        <ChipIcon />
        {targetLabel}
      </span>
      <span className="status-item">UTF-8</span>
      <span className="status-item" data-testid="shell-mode">
        <MonitorIcon />
        {isDesktop ? 'Desktop' : 'Browser preview'}
      </span>
      {version && (
        <span className="status-item status-version" title={`Glimby Studio ${version}, built ${BUILD_DATE} from ${REVISION}`}>
          v{version} · {REVISION}
        </span>
      )}
    </footer>
  );
}
