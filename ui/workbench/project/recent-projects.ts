// The recent-projects list: most recent first, at most ten, one entry per path (paths
// compared with "\\" as "/" and case ignored). Pure.
import type { RecentProject } from '../settings/preference-model';
import { RECENT_PROJECTS_MAX } from '../settings/preference-model';

export type { RecentProject };

const recentKey = (path: string) => path.replace(/\\/g, '/').toLowerCase();

export function sameRecentPath(a: string, b: string): boolean {
  return recentKey(a) === recentKey(b);
}

export function addRecent(list: readonly RecentProject[], path: string, name: string): RecentProject[] {
  return [{ path, name }, ...list.filter((entry) => !sameRecentPath(entry.path, path))].slice(0, RECENT_PROJECTS_MAX);
}

export function renameRecent(list: readonly RecentProject[], path: string, name: string): RecentProject[] {
  return list.map((entry) => (sameRecentPath(entry.path, path) ? { ...entry, name } : entry));
}

export function removeRecent(list: readonly RecentProject[], path: string): RecentProject[] {
  return list.filter((entry) => !sameRecentPath(entry.path, path));
}

export function isRecent(list: readonly RecentProject[], path: string): boolean {
  return list.some((entry) => sameRecentPath(entry.path, path));
}
