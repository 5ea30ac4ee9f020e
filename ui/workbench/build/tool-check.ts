// The tool check and the emulator search the start-up, Settings and the status bar run.
import { errorText, invoke } from '../../bridge/bridge';
import { log } from '../shell/output-log';
import { getPreferences, setToolSettings, type ToolSettings } from '../settings/preferences';
import { getBuildState, updateBuildState } from './build-state';
import { emulatorsByFamily, fillSettingsFromStatuses, toolCheckSummary, type ScanAnswer, type ToolStatus } from './tool-check-model';

// The command's record: the path keys the core reads, and the UI's own keys beside them.
function commandSettings(settings: ToolSettings): ToolSettings {
  return { ...settings, emulatorPaths: [...settings.emulatorPaths] };
}

// `store` is false for Check installation, which checks the dialog's unsaved values.
export async function checkTools(settings: ToolSettings, store = true): Promise<ToolStatus[] | null> {
  let statuses: ToolStatus[];
  try {
    statuses = await invoke<ToolStatus[]>('check_tools', { settings: commandSettings(settings) });
  } catch (error) {
    log('error', `Toolchain check failed: ${errorText(error)}`);
    return null;
  }
  if (!Array.isArray(statuses)) {
    log('error', 'Toolchain check failed: the answer was not a list of tools.');
    return null;
  }
  updateBuildState({ toolStatuses: statuses });
  if (store) {
    // Fill from the current stored settings, so a Settings save in between is not undone.
    const filled = fillSettingsFromStatuses(getPreferences().tools, statuses);
    if (filled) setToolSettings(filled);
  }
  const summary = toolCheckSummary(statuses);
  log(summary.kind, summary.text);
  return statuses;
}

let searchGeneration = 0;

export async function searchEmulators(settings: ToolSettings): Promise<void> {
  const generation = ++searchGeneration;
  updateBuildState({ searchingEmulators: true });
  try {
    const answer = await invoke<ScanAnswer>('scan_emulators', { settings: commandSettings(settings) });
    if (generation !== searchGeneration) return;
    updateBuildState({ emulators: emulatorsByFamily(answer ?? { scans: [], cancelled: false }) });
    if (answer?.cancelled) {
      log(
        'info',
        'Emulator search cancelled. Add the folders yourself in Tools → Settings → Toolchain, or search again with Find tools in the status bar.',
      );
    }
  } catch (error) {
    if (generation !== searchGeneration) return;
    updateBuildState({ emulators: {} });
    log('error', `Emulator discovery failed: ${errorText(error)}`);
  } finally {
    if (generation === searchGeneration) updateBuildState({ searchingEmulators: false, emulatorsSearched: true });
  }
}

export async function cancelEmulatorSearch(): Promise<void> {
  if (!getBuildState().searchingEmulators) return;
  try {
    await invoke('cancel_emulator_scan');
  } catch (error) {
    log('error', `Could not cancel the emulator search: ${errorText(error)}`);
  }
}
