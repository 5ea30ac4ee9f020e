// The emulators the last search found, one row per program, with the machines it serves.
// Fed by the build state's emulators by family. Pure.
import type { EmulatorEntry } from '../build/tool-check-model';

export interface FoundEmulatorRow {
  label: string;
  path: string;
  machines: string[];
}

export function foundEmulatorRows(byFamily: Record<string, readonly EmulatorEntry[]>, machineLabel: (family: string) => string): FoundEmulatorRow[] {
  const rows = new Map<string, FoundEmulatorRow>();
  for (const [family, entries] of Object.entries(byFamily)) {
    for (const entry of entries) {
      const row = rows.get(entry.path) ?? { label: entry.label, path: entry.path, machines: [] };
      const machine = machineLabel(family);
      if (!row.machines.includes(machine)) row.machines.push(machine);
      rows.set(entry.path, row);
    }
  }
  const byText = (a: string, b: string) => a.localeCompare(b, 'en', { numeric: true, sensitivity: 'base' });
  for (const row of rows.values()) row.machines.sort(byText);
  return [...rows.values()].sort((a, b) => byText(a.label, b.label) || byText(a.path, b.path));
}
