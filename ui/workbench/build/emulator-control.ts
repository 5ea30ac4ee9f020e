// The emulator Run starts: launching it, Stop, Restart, and the core's report that it ended
// by itself, so the status bar never says "Emulator running" for an emulator that is gone.
import { errorText, invoke, shellMode } from '../../bridge/bridge';
import { onShellEvent, shellRequest } from '../../bridge/shell-events';
import { log } from '../shell/output-log';
import { getBuildState, updateBuildState, type LastRun } from './build-state';
import { emulatorExitReport, type EmulatorExitPayload } from './emulator-exit-model';

export async function launchEmulator(run: LastRun): Promise<boolean> {
  try {
    const note = await invoke<string | null>('run_artifact', { request: run.request });
    // The browser preview starts nothing, so it has nothing to stop.
    updateBuildState({ phase: 'running', statusNote: null, lastRun: run, emulatorRunning: shellMode === 'desktop' });
    log('success', `Launched ${run.request.artifactPath} for ${run.label}.`);
    if (typeof note === 'string' && note.trim() !== '') log('info', note);
    return true;
  } catch (error) {
    updateBuildState({ phase: 'error', statusNote: 'Could not launch the emulator', emulatorRunning: await stillRunning() });
    log('error', `Could not launch emulator: ${errorText(error)}`);
    return false;
  }
}

// A run that fails before it starts anything leaves the previous emulator running; one that
// fails later has ended it. The core's slot says which.
async function stillRunning(): Promise<boolean> {
  const before = getBuildState().emulatorRunning;
  if (shellMode !== 'desktop' || !before) return false;
  try {
    const running = await shellRequest<boolean | null>('shell.emulator_running');
    return running ?? before;
  } catch {
    return before;
  }
}

export async function stopEmulator(): Promise<void> {
  if (!getBuildState().emulatorRunning) return;
  try {
    await invoke<null>('stop_emulator', {});
  } catch (error) {
    log('error', `Could not stop the emulator: ${errorText(error)}`);
    return;
  }
  const { phase } = getBuildState();
  updateBuildState({ emulatorRunning: false, ...(phase === 'running' ? { phase: 'idle', statusNote: null } : {}) });
  log('info', 'Stopped the emulator.');
}

// Starts the last run again: the same artefact in the same emulator, without a build.
export async function restartEmulator(): Promise<void> {
  const { lastRun, phase } = getBuildState();
  if (!lastRun || phase === 'building') return;
  await launchEmulator(lastRun);
}

export function startEmulatorWatch(): () => void {
  return onShellEvent('emulator-exited', (payload: EmulatorExitPayload) => {
    if (!getBuildState().emulatorRunning) return;
    const report = emulatorExitReport(payload);
    const { phase } = getBuildState();
    // A build under way keeps its own phase; the exit is still logged.
    const status = phase === 'building' ? {} : { phase: report.crashed ? ('error' as const) : ('idle' as const), statusNote: report.status };
    updateBuildState({ emulatorRunning: false, ...status });
    log(report.crashed ? 'error' : 'info', report.text);
  });
}
