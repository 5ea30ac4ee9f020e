// The first impressions: the first-run wizard's step, the start card, the About dialog.
import { useSyncExternalStore } from 'react';
import { getPreferences, setSetup } from '../settings/preferences';
import { log } from '../shell/output-log';
import { findTools, runMenuAction } from '../shell/workbench-actions';

export interface IntroState {
  // 1 or 2 while the wizard is shown.
  wizardStep: 1 | 2 | null;
  startCardDismissed: boolean;
  aboutOpen: boolean;
}

let state: IntroState = { wizardStep: null, startCardDismissed: false, aboutOpen: false };
const listeners = new Set<() => void>();

function update(patch: Partial<IntroState>): void {
  state = { ...state, ...patch };
  for (const listener of [...listeners]) listener();
}

export function getIntroState(): IntroState {
  return state;
}

export function useIntroState(): IntroState {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => state,
    () => state,
  );
}

export const SKIPPED_MESSAGE =
  'Toolchain search skipped, because there is nothing to find yet. Install glimbyBASIC, VASM and an emulator, then use Find tools in the status bar or Check installation in Tools → Settings → Toolchain.';

// Shown once per start while the stored answer is still "unset".
export function showWizardIfUnanswered(): void {
  if (getPreferences().setup === 'unset') update({ wizardStep: 1 });
}

export function answerContinue(): void {
  findTools();
  update({ wizardStep: 2 });
}

export function answerLater(): void {
  setSetup('deferred');
  log('info', SKIPPED_MESSAGE);
  update({ wizardStep: 2 });
}

export function createFirstProject(): void {
  if (getPreferences().setup === 'unset') findTools();
  update({ wizardStep: null });
  runMenuAction('newProject');
}

// "Not now" and Escape: an unanswered first step counts as "later", without the log line.
export function dismissWizard(): void {
  if (getPreferences().setup === 'unset') setSetup('deferred');
  update({ wizardStep: null });
}

export function dismissStartCard(): void {
  update({ startCardDismissed: true });
}

export function openAbout(): void {
  update({ aboutOpen: true });
}

export function closeAbout(): void {
  update({ aboutOpen: false });
}
