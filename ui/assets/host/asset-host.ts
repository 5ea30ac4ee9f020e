// The asset host's state and the actions that open, switch and close workshops. Unsaved
// edits a workshop reports are never thrown away without asking.
import { createStore } from '../../common/create-store';
import { askToDiscard, saveFirstQuestion } from '../../common/discard-unsaved';
import type { SaveChoice } from '../../common/ask-dialog';
import { flushPendingAutoSaves } from '../../common/auto-save-timer';
import type { WorkshopStatus } from '../frame/workshop-contract';
import { amigaGateRefusal, type ToolsEntryId, type WorkshopOption } from '../frame/tools-menu';
import { WORKSHOP_HEADINGS, WORKSHOP_KEYS, type WorkshopKey } from '../frame/workshops';
import {
  INITIAL_HOST_STATE,
  backToCode,
  chooseTool,
  closeKeys,
  forget,
  loadAsset,
  openWorkshop,
  reloadedByForgetting,
  slotOf,
  unmount,
  type AssetHostState,
} from './host-state-model';
import { workshopsForgottenBy } from '../frame/tools-menu';

export interface HostServices {
  log(kind: 'info' | 'success' | 'error', text: string): void;
  /** A question answered by its verb ("Discard") or Cancel. */
  ask(question: string, verb?: string): Promise<boolean>;
  /** Save / Don't Save / Cancel. */
  askSave(question: string): Promise<SaveChoice>;
  amigaEditors(): boolean;
  buildTarget(): string;
}

const services: HostServices = {
  log: () => undefined,
  ask: async () => false,
  askSave: async () => 'cancel',
  amigaEditors: () => false,
  buildTarget: () => 'c64',
};

export function setHostServices(next: Partial<HostServices>): void {
  Object.assign(services, next);
}

export function hostServices(): HostServices {
  return services;
}

export const assetHost = createStore<AssetHostState>(INITIAL_HOST_STATE);
export const useAssetHost = assetHost.use;

// Reported by the workshops themselves; read when deciding whether to ask.
const statuses = new Map<WorkshopKey, WorkshopStatus>();
const dirtyListeners = new Set<() => void>();

export function reportWorkshopStatus(key: WorkshopKey, status: WorkshopStatus): void {
  const wasDirty = statuses.get(key)?.dirty === true;
  statuses.set(key, status);
  if (wasDirty !== status.dirty) for (const listener of [...dirtyListeners]) listener();
}

/** Told when a workshop starts or stops holding unsaved edits. */
export function subscribeWorkshopDirty(listener: () => void): () => void {
  dirtyListeners.add(listener);
  return () => {
    dirtyListeners.delete(listener);
  };
}

export interface UnsavedWorkshop {
  key: WorkshopKey;
  heading: string;
  /** The current file, or null for an asset never saved. */
  currentFile: string | null;
  save(): Promise<boolean>;
}

/** The workshops holding unsaved edits that they can save, in the Tools menu's order. */
export function unsavedWorkshops(): UnsavedWorkshop[] {
  const state = assetHost.get();
  return WORKSHOP_KEYS.flatMap((key) => {
    const status = statuses.get(key);
    if (!isWorkshopDirty(key) || !status?.save) return [];
    return [{ key, heading: WORKSHOP_HEADINGS[key], currentFile: slotOf(state, key).currentFile, save: status.save }];
  });
}

/** Lets a workshop's unsaved edits go: it is taken down and starts afresh when next opened. */
export function discardWorkshop(key: WorkshopKey): void {
  const wasDirty = statuses.get(key)?.dirty === true;
  statuses.delete(key);
  assetHost.update((state) => unmount(state, key));
  if (wasDirty) for (const listener of [...dirtyListeners]) listener();
}

/** Unsaved edits: reported by the workshop, or an auto-save whose newest edit is not on disk. */
export function isWorkshopDirty(key: WorkshopKey): boolean {
  const status = statuses.get(key);
  return status?.dirty === true || status?.unwritten?.() === true;
}

/** Asks before the unsaved edits of the given workshops are replaced; true to go ahead. */
export async function confirmDiscard(keys: readonly WorkshopKey[]): Promise<boolean> {
  const state = assetHost.get();
  // A workshop that shows a fresh asset keeps it while hidden, so only loaded ones lose edits.
  return confirmLosing(reloadedByForgetting(state, keys));
}

/**
 * Asks before the unsaved edits of the given workshops go; true to go ahead. When each of
 * them can save, the question offers Save (each workshop's own), Don't Save and Cancel.
 */
export async function confirmLosing(keys: readonly WorkshopKey[]): Promise<boolean> {
  const losing = keys.filter(isWorkshopDirty);
  const names = losing.map((key) => WORKSHOP_HEADINGS[key]);
  const saves = losing.map((key) => statuses.get(key)?.save);
  if (losing.length === 0 || !saves.every((save) => save !== undefined)) return askToDiscard(names, (question) => services.ask(question, 'Discard'));
  const choice = await services.askSave(saveFirstQuestion(names));
  if (choice === 'cancel') return false;
  if (choice === 'save') {
    for (const save of saves) if (!(await save!())) return false;
  }
  return true;
}

function gate(key: WorkshopKey, target: string): boolean {
  const refusal = amigaGateRefusal(key, target, services.amigaEditors());
  if (refusal) services.log('info', refusal);
  return refusal === null;
}

/** A Tools-menu choice: opens the option's workshop for its machine, starting a fresh asset. */
export async function chooseToolsOption(entry: ToolsEntryId, option: WorkshopOption): Promise<void> {
  if (!gate(option.workshop, services.buildTarget())) return;
  // Edits still waiting for their auto-save are written before the workshops start afresh.
  await flushPendingAutoSaves();
  if (!(await confirmDiscard(workshopsForgottenBy(entry)))) return;
  assetHost.update((state) => chooseTool(state, entry, option));
}

/** "Back to code" from a workshop (or from none: every workshop). */
export async function closeWorkshops(from: WorkshopKey | null): Promise<boolean> {
  await flushPendingAutoSaves();
  if (!(await confirmDiscard(closeKeys(from)))) return false;
  assetHost.update((state) => backToCode(state, from));
  return true;
}

/**
 * Hides the workshops for a text document without asking: what a workshop holds unsaved is
 * kept (it stays constructed), only clean workshops forget their asset.
 */
export function hideWorkshops(): void {
  // Each pending auto-save takes its file now, before the clean workshops forget theirs.
  void flushPendingAutoSaves();
  assetHost.update((state) => {
    if (state.open === null && state.workshopTarget === null) return state;
    const clean = WORKSHOP_KEYS.filter((key) => !isWorkshopDirty(key));
    return { ...forget(state, clean), open: null, workshopTarget: null };
  });
}

/** Opens a workshop as it is, after the Amiga gate for its target. */
export function showWorkshop(key: WorkshopKey, target = services.buildTarget()): boolean {
  if (!gate(key, target)) return false;
  assetHost.update((state) => openWorkshop(state, key));
  return true;
}

/** Loads an asset into a workshop with its current file and shows it. */
export function showAsset(key: WorkshopKey, asset: unknown, currentFile: string | null): void {
  assetHost.update((state) => openWorkshop(loadAsset(state, key, asset, currentFile), key));
}

export function clearWorkshopTarget(): void {
  assetHost.update((state) => (state.workshopTarget === null ? state : { ...state, workshopTarget: null }));
}

/** For tests. */
export function resetAssetHost(): void {
  statuses.clear();
  assetHost.update(() => INITIAL_HOST_STATE);
}
