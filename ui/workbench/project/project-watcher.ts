// Keeps the open project in step with its folder: polls the file states every 1500 ms and
// when the window gains focus (desktop shell, saved project only), marks text files changed
// by other programs, keeps the manifest's asset lists in step with the folders, opens new
// sources and closes clean tabs of vanished ones.
import { invoke, shellMode } from '../../bridge/bridge';
import { fileDocument, type Document } from '../documents/document-model';
import { getDocumentState, updateDocumentState } from '../documents/document-store';
import { log } from '../shell/output-log';
import { onWritesSettled, writesInFlight } from '../shell/write-guard';
import { withAssets, withFolderFill } from './manifest-model';
import { projectFolderOf, toAbsolutePath } from './project-paths';
import { getProjectState, setChangedFiles, setProjectFiles, setProjectManifest, subscribeProject, writeManifest } from './project-store';
import { assetListsFromPaths, changeLogLine, documentChanges, pollStep, relativeKey, type FileState } from './watcher-model';

export const WATCH_INTERVAL_MS = 1500;

let baseline = new Map<string, string>();
let rebaseline = true;
let running = false;
let watchedPath: string | null = null;

function resetFor(projectPath: string | null): void {
  watchedPath = projectPath;
  baseline = new Map();
  rebaseline = true;
  setChangedFiles([]);
}

function recordTiming(name: string, start: number): void {
  try {
    performance.measure(name, { start, duration: performance.now() - start });
    if (performance.getEntriesByName(name).length > 200) performance.clearMeasures(name);
  } catch {
    // Timing is a diagnostic only.
  }
}

async function readNewSources(projectPath: string, paths: readonly string[]): Promise<Document[]> {
  const reads = await Promise.all(
    paths.map(async (relative) => {
      const path = toAbsolutePath(projectPath, relative);
      try {
        return fileDocument(path, await invoke<string>('read_source_file', { path }), projectPath);
      } catch {
        return null;
      }
    }),
  );
  return reads.filter((document): document is Document => document !== null);
}

async function pollOnce(projectPath: string): Promise<void> {
  const renamesBefore = getProjectState().assetRenameCount;
  const requested = performance.now();
  const states = await invoke<FileState[]>('list_project_file_states', { projectPath });
  if (watchedPath !== projectPath || !Array.isArray(states)) return;
  const started = performance.now();
  const rebaselining = rebaseline || writesInFlight() > 0;
  rebaseline = false;
  const openPaths = new Set(getDocumentState().documents.flatMap((d) => (d.relativePath ? [relativeKey(d.relativePath)] : [])));
  const result = pollStep({ previous: getProjectState().files, states, baseline, rebaseline: rebaselining, openPaths });
  baseline = result.baseline;
  if (result.listChanged) setProjectFiles(result.files);
  setChangedFiles(sameStrings(getProjectState().changedFiles, result.changed) ? getProjectState().changedFiles : result.changed);

  const lists = assetListsFromPaths(result.files);
  const manifest = getProjectState().manifest;
  const assetsMoved = withAssets(manifest, lists) !== manifest;
  recordTiming('glimbystudio.project-poll', started);
  recordTiming('glimbystudio.project-poll-total', requested);
  if (assetsMoved && getProjectState().assetRenameCount === renamesBefore) {
    // Silent like the rest of the poll: a read-only project must not log every 1.5 s. The
    // in-memory lists stay changed, so the next successful write carries them.
    setProjectManifest(withFolderFill(withAssets(getProjectState().manifest, lists), projectFolderOf(projectPath)));
    await writeManifest();
  }
  if (!result.listChanged) return;

  const change = documentChanges(result.added, result.files, getDocumentState().documents);
  const opened = await readNewSources(projectPath, change.open);
  if (watchedPath !== projectPath) return;
  if (opened.length > 0 || change.close.length > 0) {
    const closing = new Set(change.close);
    updateDocumentState((current) => {
      const known = new Set(current.documents.map((document) => document.id));
      const kept = current.documents.filter((document) => !closing.has(document.id));
      const fresh = opened.filter((document) => !known.has(document.id));
      const activeClosed = current.activeId !== null && closing.has(current.activeId);
      return {
        documents: [...kept, ...fresh],
        activeId: activeClosed ? (fresh[0]?.id ?? null) : current.activeId ?? fresh[0]?.id ?? null,
      };
    });
  }
  if (!rebaselining) log('info', changeLogLine(result.added.length, result.removed.length));
}

function sameStrings(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((value, index) => value === b[index]);
}

// One poll at a time: a poll that falls due while one runs is skipped, not stacked.
export async function pollProjectNow(): Promise<void> {
  const projectPath = getProjectState().projectPath;
  if (running || projectPath === null || projectPath !== watchedPath) return;
  running = true;
  try {
    await pollOnce(projectPath);
  } catch {
    // A failed poll says nothing; the next one tries again.
  } finally {
    running = false;
  }
  // The project changed while this poll ran: the new one gets its first poll now.
  if (getProjectState().projectPath !== projectPath) void pollProjectNow();
}

export function startProjectWatcher(): () => void {
  if (shellMode !== 'desktop') return () => {};
  resetFor(getProjectState().projectPath);
  const stopProject = subscribeProject(() => {
    const path = getProjectState().projectPath;
    if (path === watchedPath) return;
    resetFor(path);
    void pollProjectNow();
  });
  const poll = () => void pollProjectNow();
  const timer = window.setInterval(poll, WATCH_INTERVAL_MS);
  window.addEventListener('focus', poll);
  // Our own writes (saves, exports, builds) are not changes made outside.
  const stopSettled = onWritesSettled(() => {
    rebaseline = true;
  });
  poll();
  return () => {
    stopProject();
    window.clearInterval(timer);
    window.removeEventListener('focus', poll);
    stopSettled();
  };
}
