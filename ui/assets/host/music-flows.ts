// The host's side of the Music Workshop's imports: a MIDI file, module or sample dropped on the
// window, or a module or sample imported into the project, reaches the workshop as a drop
// request (read here, converted there once per id); a file the import could not copy arrives
// as its reason.
import { errorText } from '../../bridge/bridge';
import { createStore } from '../../common/create-store';
import { fileNameOf } from '../../workbench/documents/document-model';
import type { DropRequest } from '../frame/workshop-contract';
import { assetHost, showWorkshop } from './asset-host';
import { flowDeps as deps } from './flow-deps';
import { setCurrentFile } from './host-state-model';

export const musicDropRequest = createStore<DropRequest | null>(null);

let nextDropId = 1;

/** Opens the Music Workshop (unless it is switched off, which the gate logs) with the file's bytes. */
export async function handToMusicWorkshop(path: string, failure?: string): Promise<void> {
  const name = fileNameOf(path);
  let reason = failure;
  let bytes = new Uint8Array(0);
  if (reason === undefined) {
    try {
      bytes = Uint8Array.from(await deps.invoke<number[]>('read_binary_file', { path }));
    } catch (error) {
      reason = errorText(error);
    }
  }
  handMusicBytesToWorkshop(name, bytes, reason);
}

/**
 * Shows the Music Workshop and hands it a music file's bytes (or the reason they could not be
 * read). False when the workshop is switched off: its message is logged instead.
 */
export function handMusicBytesToWorkshop(name: string, bytes: Uint8Array, failure?: string): boolean {
  if (!showWorkshop('music')) return false;
  const id = nextDropId++;
  musicDropRequest.update(() => (failure === undefined ? { id, name, bytes } : { id, name, bytes, failure }));
  return true;
}

/** An imported song is a new asset: it has no file yet, so Save asks for one instead of overwriting the last song. */
export function importMusicAsNew(): void {
  assetHost.update((state) => setCurrentFile(state, 'music', null));
}
