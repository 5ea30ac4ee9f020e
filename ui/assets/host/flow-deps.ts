// What the host's file flows reach outside themselves: the core's file commands, the log,
// questions and dialogs, the open project and the code editor's documents. Filled in at
// start; tests give their own.
import type { AssetFormat } from '../frame/workshop-contract';
import type { WorkshopKey } from '../frame/workshops';
import { WORKSHOP_FORMATS } from '../workshop-registry';
import type { HostProject, ManifestChange } from './project-port';

export interface SaveDialogOptions {
  purpose: string;
  defaultPath: string;
  filters: { name: string; extensions: string[] }[];
}

export interface OpenDialogOptions {
  purpose: string;
  filters: { name: string; extensions: string[] }[];
}

export interface FlowDeps {
  invoke<T>(name: string, args: Record<string, unknown>): Promise<T>;
  log(kind: 'info' | 'success' | 'error', text: string): void;
  /** A question answered by its verb ("Replace", "Save") or Cancel. */
  ask(question: string, verb?: string): Promise<boolean>;
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
  /** The chosen paths, or null when nothing was chosen. */
  openDialog(options: OpenDialogOptions): Promise<string[] | null>;
  /** Makes the file an open document with this text as both content and saved content, and activates it. */
  openDocument(path: string, text: string): void;
  project(): HostProject | null;
  updateManifest(change: ManifestChange): Promise<void>;
  /** Running in the desktop shell (not the browser preview). */
  desktop(): boolean;
  activeSourceText(): string | null;
  noteAssetRename(): void;
  format(key: WorkshopKey): Promise<AssetFormat | null>;
}

export const flowDeps: FlowDeps = {
  invoke: async () => {
    throw 'The file commands are not available.';
  },
  log: () => undefined,
  ask: async () => false,
  saveDialog: async () => null,
  openDialog: async () => null,
  openDocument: () => undefined,
  project: () => null,
  updateManifest: async () => undefined,
  desktop: () => false,
  activeSourceText: () => null,
  noteAssetRename: () => undefined,
  format: async (key) => (WORKSHOP_FORMATS[key] ? WORKSHOP_FORMATS[key]!() : null),
};

export function setFlowDeps(next: Partial<FlowDeps>): void {
  Object.assign(flowDeps, next);
}
