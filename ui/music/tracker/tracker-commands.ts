// The pattern grid's commands for the workbench's command list: what a user can run on the
// grid on screen without its key, with the key shown beside it. The grid on screen
// registers how it performs an action; the list is offered only while one is shown.
import type { TrackerAction } from './tracker-keys';

export interface TrackerCommand {
  label: string;
  shortcut: string;
  action: TrackerAction;
}

export const TRACKER_COMMANDS: readonly TrackerCommand[] = [
  { label: 'Copy the block', shortcut: 'Ctrl+C', action: { kind: 'copy' } },
  { label: 'Cut the block', shortcut: 'Ctrl+X', action: { kind: 'cut' } },
  { label: 'Paste at the cursor', shortcut: 'Ctrl+V', action: { kind: 'paste' } },
  { label: 'Select the whole pattern', shortcut: 'Ctrl+A', action: { kind: 'select-all' } },
  { label: 'Clear the cell or block', shortcut: 'Delete', action: { kind: 'clear' } },
  { label: 'Transpose up a semitone', shortcut: 'Ctrl+Up', action: { kind: 'transpose', semitones: 1 } },
  { label: 'Transpose down a semitone', shortcut: 'Ctrl+Down', action: { kind: 'transpose', semitones: -1 } },
  { label: 'Transpose up an octave', shortcut: 'Ctrl+Shift+Up', action: { kind: 'transpose', semitones: 12 } },
  { label: 'Transpose down an octave', shortcut: 'Ctrl+Shift+Down', action: { kind: 'transpose', semitones: -12 } },
  { label: 'Interpolate effect values', shortcut: 'Ctrl+I', action: { kind: 'interpolate' } },
  { label: 'Octave up', shortcut: 'Numpad * or Ctrl+Page Up', action: { kind: 'octave', delta: 1 } },
  { label: 'Octave down', shortcut: 'Numpad / or Ctrl+Page Down', action: { kind: 'octave', delta: -1 } },
  { label: 'Play from the cursor', shortcut: 'F7', action: { kind: 'play-from-cursor' } },
  { label: 'Follow playback on or off', shortcut: 'Scroll Lock', action: { kind: 'toggle-follow' } },
];

type Perform = (action: TrackerAction) => void;

let shown: Perform | null = null;

/** Makes a grid the one the commands act on; returns the call that withdraws it. */
export function showTrackerGrid(perform: Perform): () => void {
  shown = perform;
  return () => {
    if (shown === perform) shown = null;
  };
}

/** How the grid on screen performs an action, or null when no grid is shown. */
export function visibleTrackerGrid(): Perform | null {
  return shown;
}
