// The window's own layout state: bottom panel, sidebar, the Settings dialog and its
// previews, and the drag overlays.
import { useSyncExternalStore } from 'react';
import { BOTTOM_PANEL, SIDEBAR } from './layout-model';
import type { DropOverlay } from './drop-routing';
import { onOutputAppended } from './output-log';

export type BottomTab = 'problems' | 'search' | 'output';
export type SettingsSection = 'appearance' | 'toolchain';

export interface LayoutState {
  bottomTab: BottomTab;
  bottomExpanded: boolean;
  bottomHeight: number;
  sidebarWidth: number;
  settingsOpen: boolean;
  settingsSection: SettingsSection;
  previewScale: number | null;
  previewHighlight: string | null;
  dragOverlay: DropOverlay | null;
  editorDropMarked: boolean;
  editorDropHint: boolean;
}

let state: LayoutState = {
  bottomTab: 'output',
  bottomExpanded: true,
  bottomHeight: BOTTOM_PANEL.initial,
  sidebarWidth: SIDEBAR.initial,
  settingsOpen: false,
  settingsSection: 'appearance',
  previewScale: null,
  previewHighlight: null,
  dragOverlay: null,
  editorDropMarked: false,
  editorDropHint: false,
};
const listeners = new Set<() => void>();

export function getLayout(): LayoutState {
  return state;
}

export function updateLayout(patch: Partial<LayoutState>): void {
  let changed = false;
  for (const key of Object.keys(patch) as (keyof LayoutState)[]) if (patch[key] !== state[key]) changed = true;
  if (!changed) return;
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function subscribeLayout(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useLayout(): LayoutState {
  return useSyncExternalStore(subscribeLayout, getLayout, getLayout);
}

export function selectBottomTab(tab: BottomTab): void {
  updateLayout({ bottomTab: tab, bottomExpanded: true });
}

export function setBottomHeight(height: number): void {
  updateLayout({ bottomHeight: height, bottomExpanded: true });
}

export function toggleBottomPanel(): void {
  updateLayout({ bottomExpanded: !state.bottomExpanded });
}

// Opening Settings again while it is open only changes the section: the preview belongs
// to the working copy, which keeps its values.
export function openSettings(section: SettingsSection = 'appearance'): void {
  if (state.settingsOpen) updateLayout({ settingsSection: section });
  else updateLayout({ settingsOpen: true, settingsSection: section, previewScale: null, previewHighlight: null });
}

export function closeSettings(): void {
  updateLayout({ settingsOpen: false, previewScale: null, previewHighlight: null });
}

// Every log line expands the panel without changing its tab.
onOutputAppended(() => updateLayout({ bottomExpanded: true }));
