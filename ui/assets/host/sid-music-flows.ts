// The host's side of the SID Music Workshop beyond create, save and export: a tune dropped on
// the workshop reaches it as a drop request (read here, imported there once per id), an
// import makes the tune a new unsaved asset, and a tune file opens from the project tree.
import { errorText } from '../../bridge/bridge';
import { createStore } from '../../common/create-store';
import { fileNameOf } from '../../workbench/documents/document-model';
import type { DropRequest } from '../frame/workshop-contract';
import { assetHost, confirmDiscard, confirmLosing, showAsset, showWorkshop } from './asset-host';
import { flushPendingAutoSaves } from '../../common/auto-save-timer';
import { flowDeps as deps } from './flow-deps';
import { setCurrentFile } from './host-state-model';

export const sidDropRequest = createStore<DropRequest | null>(null);

let nextDropId = 1;

/** A tune file dropped on the SID Music Workshop: its bytes go to the workshop as a drop request. */
export async function dropTuneOnSidWorkshop(path: string): Promise<void> {
  const name = fileNameOf(path);
  let bytes: Uint8Array;
  try {
    bytes = Uint8Array.from(await deps.invoke<number[]>('read_binary_file', { path }));
  } catch (error) {
    deps.log('error', `Could not read ${name}: ${errorText(error)}`);
    return;
  }
  if (!showWorkshop('sidMusic')) return;
  const id = nextDropId++;
  sidDropRequest.update(() => ({ id, name, bytes }));
}

/** An imported tune is a new asset: it has no file yet, so Save asks for one. */
export function importSidTuneAsNew(): void {
  assetHost.update((state) => setCurrentFile(state, 'sidMusic', null));
}

/** Before the workshop replaces its tune itself (an import, Open tune): asks when it holds edits. */
export function confirmSidTuneReplace(): Promise<boolean> {
  return confirmLosing(['sidMusic']);
}

/** Whether a music file of the project opens in the SID Music Workshop. */
export function isSidTuneFile(relative: string): boolean {
  return /\.c64music(\.json)?$/i.test(relative);
}

/** Opens a SID tune of the project in the workshop, asking before unsaved edits go. */
export async function openSidTune(path: string, relative: string): Promise<void> {
  try {
    const format = await deps.format('sidMusic');
    if (!format) throw 'The SID Music Workshop is not part of this build.';
    const tune = format.parse(await deps.invoke<string>('read_source_file', { path }), path);
    await flushPendingAutoSaves();
    if (!(await confirmDiscard(['sidMusic']))) return;
    showAsset('sidMusic', tune, path);
    deps.log('success', `Opened ${relative} in the SID Music Workshop.`);
  } catch (error) {
    deps.log('error', `Could not open SID tune ${relative}: ${errorText(error)}`);
  }
}
