// What a tool check answer means for the settings and the log.
import type { ToolSettings } from '../settings/preference-model';

export type ToolId = 'compiler' | 'assembler' | 'nasm' | 'emulator';
export type ToolStatusKind = 'ready' | 'warning' | 'missing';

export interface ToolStatus {
  id: ToolId | string;
  label: string;
  path: string | null;
  version: string | null;
  status: ToolStatusKind | string;
  message: string;
}

export interface EmulatorEntry {
  id: string;
  label: string;
  path: string;
}

export interface ScanAnswer {
  scans: { family: string; emulators: EmulatorEntry[] }[];
  cancelled: boolean;
}

function parentOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (cut < 0) return path;
  if (cut === 0) return path[0];
  return path.slice(0, cut);
}

// Paths the check found fill the settings: the compiler and NASM whenever they differ, the
// assembler's folder only when none was set. A tool reported missing found nothing, whatever
// path its line names, so it never replaces (or clears) a configured path.
export function fillSettingsFromStatuses(settings: ToolSettings, statuses: readonly ToolStatus[]): ToolSettings | null {
  const byId = (id: string) => statuses.find((status) => status.id === id && status.status !== 'missing');
  const next = { ...settings };
  let changed = false;
  const compiler = byId('compiler')?.path;
  if (compiler && compiler !== settings.compilerPath) {
    next.compilerPath = compiler;
    changed = true;
  }
  const assembler = byId('assembler')?.path;
  if (assembler && settings.assemblerPath.trim() === '') {
    next.assemblerPath = parentOf(assembler);
    changed = true;
  }
  const nasm = byId('nasm')?.path;
  if (nasm && nasm !== settings.nasmPath) {
    next.nasmPath = nasm;
    changed = true;
  }
  return changed ? next : null;
}

export function toolCheckSummary(statuses: readonly ToolStatus[]): { kind: 'success' | 'info'; text: string } {
  const notReady = statuses.filter((status) => status.status !== 'ready');
  if (notReady.length === 0) return { kind: 'success', text: 'Toolchain check passed.' };
  return { kind: 'info', text: notReady.map((status) => `${status.label}: ${status.message}`).join('\n') };
}

export function emulatorsByFamily(answer: ScanAnswer): Record<string, EmulatorEntry[]> {
  const map: Record<string, EmulatorEntry[]> = {};
  for (const scan of answer.scans ?? []) map[scan.family] = scan.emulators ?? [];
  return map;
}

// The emulator folder list as a key: a search follows whenever it changes.
export function emulatorFolderKey(settings: ToolSettings): string {
  return JSON.stringify(settings.emulatorPaths);
}

// The emulator line of the Explorer's target card: what the search found for the machine (the
// chosen one first), not the adapter the catalogue expects. Until a search has answered (and
// in the browser preview, which searches nothing) the adapter line is all there is to say.
export function targetCardEmulatorLine(
  adapterLabel: string,
  found: readonly EmulatorEntry[],
  selection: string | undefined,
  searching: boolean,
  searched: boolean,
): string {
  if (found.length > 0) {
    const chosen = found.find((entry) => entry.path === selection);
    const labels = chosen ? [chosen.label, ...found.filter((entry) => entry !== chosen).map((entry) => entry.label)] : found.map((entry) => entry.label);
    return `Runs in ${[...new Set(labels)].join(', ')}`;
  }
  // A program the user chose by path runs even when no search found it.
  const chosen = selection?.trim();
  if (chosen) return `Runs in ${chosen.split(/[\\/]/).filter(Boolean).pop() ?? chosen}`;
  if (searching) return 'Searching for emulators…';
  return searched ? 'No emulator found' : adapterLabel;
}
