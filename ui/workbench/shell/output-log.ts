// The Output log every part of the workbench reports to. Append-only until cleared.
import { useSyncExternalStore } from 'react';
import { formatClockTime } from './clock-time';

export type OutputKind = 'command' | 'info' | 'success' | 'error';

export interface OutputEntry {
  id: number;
  kind: OutputKind;
  text: string;
  timestamp: string;
}

type Listener = () => void;

let entries: readonly OutputEntry[] = [];
let nextId = 1;
const listeners = new Set<Listener>();
const appendListeners = new Set<(entry: OutputEntry) => void>();

function emit(): void {
  for (const listener of [...listeners]) listener();
}

export function log(kind: OutputKind, text: string): void {
  const entry: OutputEntry = { id: nextId++, kind, text, timestamp: formatClockTime(new Date()) };
  entries = [...entries, entry];
  emit();
  for (const listener of [...appendListeners]) listener(entry);
}

export function clearOutput(): void {
  if (entries.length === 0) return;
  entries = [];
  emit();
}

export function outputEntries(): readonly OutputEntry[] {
  return entries;
}

export function subscribeOutput(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// The bottom panel listens here to expand itself on every new line.
export function onOutputAppended(listener: (entry: OutputEntry) => void): () => void {
  appendListeners.add(listener);
  return () => appendListeners.delete(listener);
}

export function useOutputEntries(): readonly OutputEntry[] {
  return useSyncExternalStore(subscribeOutput, outputEntries, outputEntries);
}
