// The window's own layout state: bottom panel, sidebar, the Settings dialog and its
// previews, and the drag overlays.
import { useSyncExternalStore } from 'react';
import { BOTTOM_PANEL, SIDEBAR, bottomHeightForShare } from './layout-model';
import type { DropOverlay } from './drop-routing';
import { onOutputAppended } from './output-log';

export type BottomTab = 'problems' | 'search' | 'output';
export type SettingsSection = 'appearance' | 'toolchain';

export interface LayoutState {
  bottomTab: BottomTab;
  bottomExpanded: boolean;
  // The user collapsed the panel: new log lines and builds leave it collapsed.
  bottomCollapsedByUser: boolean;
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
  bottomCollapsedByUser: false,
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

// The user picks a tab (or starts what fills it, such as a search): it shows, expanded.
export function selectBottomTab(tab: BottomTab): void {
  updateLayout({ bottomTab: tab, bottomExpanded: true, bottomCollapsedByUser: false });
}

// The workbench brings a tab forward by itself (a build): a panel the user collapsed stays so.
export function showBottomTab(tab: BottomTab): void {
  updateLayout({ bottomTab: tab, bottomExpanded: !state.bottomCollapsedByUser });
}

// The share of the editor workspace the panel takes, set when the user sizes it and kept
// when the window changes size; null until the workspace was first measured.
let bottomShare: number | null = null;
let workspaceHeight: number | null = null;

export function setBottomHeight(height: number): void {
  if (workspaceHeight) bottomShare = height / workspaceHeight;
  updateLayout({ bottomHeight: height, bottomExpanded: true, bottomCollapsedByUser: false });
}

export function fitBottomPanel(height: number): void {
  if (height <= 0) return;
  workspaceHeight = height;
  if (bottomShare === null) bottomShare = state.bottomHeight / height;
  else updateLayout({ bottomHeight: bottomHeightForShare(bottomShare, height) });
}

export function toggleBottomPanel(): void {
  const expanded = !state.bottomExpanded;
  updateLayout({ bottomExpanded: expanded, bottomCollapsedByUser: !expanded });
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

// Every log line expands the panel without changing its tab, unless the user collapsed it.
onOutputAppended(() => {
  if (!state.bottomCollapsedByUser) updateLayout({ bottomExpanded: true });
});

// For tests only.
export function resetBottomShare(): void {
  bottomShare = null;
  workspaceHeight = null;
}
