// Which workshop is open, the workshop target set by the Tools menu, and each workshop's
// loaded asset and current file. Pure transitions; the host service holds the state.
import { WORKSHOP_KEYS, type WorkshopKey } from '../frame/workshops';
import { workshopsForgottenBy, type ToolsEntryId, type WorkshopOption } from '../frame/tools-menu';

export interface WorkshopSlot {
  /** The asset the workshop shows; a new value makes the workshop reload. */
  asset: unknown | null;
  /** The absolute path the asset was loaded from or last saved to. */
  currentFile: string | null;
}

export interface AssetHostState {
  open: WorkshopKey | null;
  /** The machine a Tools-menu choice opened the workshop for. */
  workshopTarget: string | null;
  slots: Partial<Record<WorkshopKey, WorkshopSlot>>;
  /** Workshops constructed so far; they stay constructed while hidden. */
  mounted: readonly WorkshopKey[];
}

export const INITIAL_HOST_STATE: AssetHostState = { open: null, workshopTarget: null, slots: {}, mounted: [] };

const EMPTY_SLOT: WorkshopSlot = { asset: null, currentFile: null };

export function slotOf(state: AssetHostState, key: WorkshopKey): WorkshopSlot {
  return state.slots[key] ?? EMPTY_SLOT;
}

export function openWorkshop(state: AssetHostState, key: WorkshopKey): AssetHostState {
  return { ...state, open: key, mounted: state.mounted.includes(key) ? state.mounted : [...state.mounted, key] };
}

export function loadAsset(state: AssetHostState, key: WorkshopKey, asset: unknown, currentFile: string | null): AssetHostState {
  return { ...state, slots: { ...state.slots, [key]: { asset, currentFile } } };
}

export function setCurrentFile(state: AssetHostState, key: WorkshopKey, currentFile: string | null): AssetHostState {
  return { ...state, slots: { ...state.slots, [key]: { ...slotOf(state, key), currentFile } } };
}

export function forget(state: AssetHostState, keys: readonly WorkshopKey[]): AssetHostState {
  const slots = { ...state.slots };
  for (const key of keys) delete slots[key];
  return { ...state, slots };
}

/** Takes a workshop down: it forgets its asset and is constructed afresh when next opened. */
export function unmount(state: AssetHostState, key: WorkshopKey): AssetHostState {
  const forgotten = forget(state, [key]);
  return { ...forgotten, open: state.open === key ? null : state.open, mounted: state.mounted.filter((mounted) => mounted !== key) };
}

/** Workshops among `keys` whose shown asset would change when forgotten (a loaded one goes back to a fresh one). */
export function reloadedByForgetting(state: AssetHostState, keys: readonly WorkshopKey[]): WorkshopKey[] {
  return keys.filter((key) => slotOf(state, key).asset !== null);
}

/** "Back to code": the charset workshop closes alone; any other closes all and forgets everything. */
export function closeKeys(from: WorkshopKey | null): WorkshopKey[] {
  return from === 'charset' ? ['charset'] : [...WORKSHOP_KEYS];
}

export function backToCode(state: AssetHostState, from: WorkshopKey | null): AssetHostState {
  const forgotten = forget(state, closeKeys(from));
  return from === 'charset' ? { ...forgotten, open: null } : { ...forgotten, open: null, workshopTarget: null };
}

export function chooseTool(state: AssetHostState, entry: ToolsEntryId, option: WorkshopOption): AssetHostState {
  const opened = openWorkshop(forget(state, workshopsForgottenBy(entry)), option.workshop);
  return { ...opened, workshopTarget: option.target };
}

/** A renamed file stays the current file of every workshop that had it. */
export function renameCurrentFiles(state: AssetHostState, same: (a: string, b: string) => boolean, from: string, to: string): AssetHostState {
  let next = state;
  for (const key of WORKSHOP_KEYS) {
    const slot = state.slots[key];
    if (slot?.currentFile && same(slot.currentFile, from)) next = setCurrentFile(next, key, to);
  }
  return next;
}

/** Workshops whose current file is `path`. */
export function workshopsHolding(state: AssetHostState, same: (a: string, b: string) => boolean, path: string): WorkshopKey[] {
  return WORKSHOP_KEYS.filter((key) => {
    const file = state.slots[key]?.currentFile;
    return file !== null && file !== undefined && same(file, path);
  });
}
