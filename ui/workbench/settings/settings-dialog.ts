// The Settings dialog's working copy and its actions. Nothing is stored before Save;
// size and colour changes preview on the whole window at once.
import { useSyncExternalStore } from 'react';
import { errorText } from '../../bridge/bridge';
import { checkTools } from '../build/tool-check';
import { chooseFolderDialog, openFileDialog } from '../shell/dialogs';
import { closeSettings, getLayout, openSettings, subscribeLayout, updateLayout } from '../shell/layout-state';
import { getPreferences, setToolSettings } from './preferences';
import { addEmulatorFolder, clampUiScale, type ToolSettings } from './preference-model';

interface DialogState {
  draft: ToolSettings | null;
  error: string | null;
}

let state: DialogState = { draft: null, error: null };
const listeners = new Set<() => void>();

function set(patch: Partial<DialogState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function useSettingsDialog(): DialogState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => state,
    () => state,
  );
}

// A fresh working copy each time the dialog opens.
let wasOpen = false;
subscribeLayout(() => {
  const open = getLayout().settingsOpen;
  if (open && !wasOpen) {
    const tools = getPreferences().tools;
    set({ draft: { ...tools, emulatorPaths: [...(tools.emulatorPaths ?? [])], emulatorSelections: { ...tools.emulatorSelections } }, error: null });
  }
  if (!open && wasOpen) set({ draft: null, error: null });
  wasOpen = open;
});

export { openSettings };

export function editDraft(patch: Partial<ToolSettings>): void {
  if (!state.draft) return;
  set({ draft: { ...state.draft, ...patch } });
}

export function previewScale(scale: number): void {
  const uiScale = Math.round(clampUiScale(scale) * 100) / 100;
  editDraft({ uiScale });
  updateLayout({ previewScale: uiScale });
}

export function previewHighlight(color: string): void {
  editDraft({ highlightColor: color });
  updateLayout({ previewHighlight: color });
}

export function cancelSettings(): void {
  closeSettings();
}

export function saveSettings(): void {
  const draft = state.draft;
  if (!draft) return;
  setToolSettings(draft);
  closeSettings();
  void checkTools(draft);
}

export function checkInstallation(): void {
  if (state.draft) void checkTools(state.draft, false);
}

export type PathKey = 'projectsRoot' | 'compilerPath' | 'assemblerPath' | 'nasmPath' | 'mameRomsPath';

export async function browseForPath(key: PathKey, kind: 'file' | 'folder', purpose: string, label: string): Promise<void> {
  const draft = state.draft;
  if (!draft) return;
  try {
    const chosen =
      kind === 'folder'
        ? await chooseFolderDialog({ purpose, defaultPath: draft[key].trim() || undefined, title: label, preferDefault: true })
        : (await openFileDialog({ purpose, title: label }))?.[0] ?? null;
    if (chosen) editDraft({ [key]: chosen });
  } catch (error) {
    set({
      error: `${kind === 'folder' ? 'Could not open the folder browser' : 'Could not open the file browser'}: ${errorText(error)}`,
    });
  }
}

export async function addEmulatorFolderFromDialog(): Promise<void> {
  const draft = state.draft;
  if (!draft) return;
  try {
    const last = draft.emulatorPaths[draft.emulatorPaths.length - 1];
    const chosen = await chooseFolderDialog({ purpose: 'settingsEmulatorFolder', defaultPath: last, title: 'Add emulator folder' });
    if (chosen && state.draft) editDraft({ emulatorPaths: addEmulatorFolder(state.draft.emulatorPaths, chosen) });
  } catch (error) {
    set({ error: `Could not open the folder browser: ${errorText(error)}` });
  }
}

export function removeEmulatorFolder(path: string): void {
  if (state.draft) editDraft({ emulatorPaths: state.draft.emulatorPaths.filter((folder) => folder !== path) });
}
