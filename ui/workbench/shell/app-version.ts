// The application version the shell reports, and the build's own date and revision.
import { useSyncExternalStore } from 'react';

declare const __GLIMBY_BUILD_DATE__: string;
declare const __GLIMBY_REVISION__: string;

export const BUILD_DATE: string = typeof __GLIMBY_BUILD_DATE__ === 'string' ? __GLIMBY_BUILD_DATE__ : 'unknown date';
export const REVISION: string = typeof __GLIMBY_REVISION__ === 'string' ? __GLIMBY_REVISION__ : 'dev';

let version: string | null = null;
const listeners = new Set<() => void>();

export function setAppVersion(next: string): void {
  version = next;
  for (const listener of [...listeners]) listener();
}

export function useAppVersion(): string | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => version,
    () => version,
  );
}
