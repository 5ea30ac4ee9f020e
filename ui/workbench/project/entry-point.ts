// Which source file Build compiles: the declared `main`, else a file of the same name, else
// the first source file, with the messages that repair the manifest when the answer moved.
// Pure: callers pass the manifest's `main` and the project file list.
import { isSourceFile } from '../shell/file-classes';
import { toAbsolutePath } from './project-paths';

export interface EntryPoint {
  path: string | null;
  declared: boolean;
  needsRepair: boolean;
  relativePath: string | null;
}

const underSrc = (path: string) => path.toLowerCase().startsWith('src/');
const segments = (path: string) => path.split('/').length;

// Files under src/ first, then shallower paths, then text order.
function compareCandidates(a: string, b: string): number {
  if (underSrc(a) !== underSrc(b)) return underSrc(a) ? -1 : 1;
  if (segments(a) !== segments(b)) return segments(a) - segments(b);
  return a < b ? -1 : a > b ? 1 : 0;
}

function best(paths: readonly string[], accept: (path: string) => boolean): string | null {
  let chosen: string | null = null;
  for (const path of paths) {
    if (accept(path) && (chosen === null || compareCandidates(path, chosen) < 0)) chosen = path;
  }
  return chosen;
}

export function resolveEntryPoint(main: string, files: readonly string[], projectPath: string | null): EntryPoint {
  const paths = files.map((file) => file.replace(/\\/g, '/'));
  const key = main.replace(/\\/g, '/').toLowerCase();
  const base = key.slice(key.lastIndexOf('/') + 1);
  const declared =
    key === ''
      ? null
      : best(paths, (path) => {
          const lower = path.toLowerCase();
          return lower === key || lower === `src/${key}` || lower.endsWith(`/${key}`);
        });
  const byName = declared ?? (base === '' ? null : best(paths, (path) => path.slice(path.lastIndexOf('/') + 1).toLowerCase() === base));
  const firstSource = best(paths, (path) => underSrc(path) && isSourceFile(path)) ?? best(paths, isSourceFile);
  const chosen = byName ?? firstSource;
  return {
    path: chosen === null ? null : projectPath ? toAbsolutePath(projectPath, chosen) : chosen,
    declared: chosen !== null && chosen === declared,
    needsRepair: chosen === null,
    relativePath: chosen,
  };
}

export function entryPointRepairMessage(oldMain: string, newMain: string): string {
  return oldMain === ''
    ? `The project had no entry point, so it now names ${newMain}.`
    : `The project named its entry point ${oldMain}, and ${newMain} is the file that answers to it. The project now names ${newMain}.`;
}

// Whether deleting these paths took the entry point with it.
export function deletesEntryPoint(main: string, deleted: readonly string[]): boolean {
  if (main === '') return false;
  return deleted.some((path) => path === main || main.endsWith(`/${path}`) || path.endsWith(`/${main}`));
}

// The startup file after a delete: the alphabetically first remaining src/ ".cbs", or none.
export function mainAfterDelete(files: readonly string[], deleted: readonly string[]): string {
  const gone = new Set(deleted);
  const remaining = files
    .filter((path) => !gone.has(path) && path.toLowerCase().startsWith('src/') && path.toLowerCase().endsWith('.cbs'))
    .sort();
  return remaining[0] ?? '';
}

export function afterDeleteMessage(newMain: string): string {
  return newMain === ''
    ? 'Startup file deleted. No .cbs files remain in the project.'
    : `Startup file deleted. ${newMain} is now the startup file.`;
}
