// Gathers the sources of one language request: the open documents, the project's source
// files that are not open (read from disk at each request, and only those the request can
// reach) and the compiler's API files (fetched once per compiler path and target).
import { invoke } from '../../bridge/bridge';
import { getDocumentState } from '../documents/document-store';
import { modelAddress, isSourceFile } from '../documents/document-model';
import { getPreferences } from '../settings/preferences';
import { getProjectState, toAbsolutePath } from '../project/project';
import { declaredTarget } from './comment-mask';
import type { RequestSources } from './language-queries';
import { apiSource, sourceIdentity, type Source } from './sources';
import { loadProjectSources, type Reach, type ReadText } from './source-loading';

export type { Reach, ReadText };

// The open project's source files, as absolute and project-relative paths, and its active
// target; no project open: no files, and the target the source itself declares.
function projectFiles(): Array<{ path: string; relativePath: string }> {
  const { projectPath, files } = getProjectState();
  if (!projectPath) return [];
  return files.map((relativePath) => ({ path: toAbsolutePath(projectPath, relativePath), relativePath }));
}

function activeTarget(content: string): string {
  const { projectPath, activeTarget } = getProjectState();
  return projectPath ? activeTarget : declaredTarget(content);
}

const readSourceFile: ReadText = (path) => invoke<string>('read_source_file', { path });

// ---- API sources: one fetch per (compiler path, target), failures remembered as empty.

const apiCache = new Map<string, Promise<Source[]>>();

async function fetchApiSources(compilerPath: string, target: string, read: ReadText): Promise<Source[]> {
  let paths: string[];
  try {
    paths = await invoke<string[]>('list_glimby_basic_api_files', { compilerPath, target });
  } catch {
    return [];
  }
  const sources = await Promise.all(
    paths.map(async (path) => {
      try {
        return apiSource(path, await read(path));
      } catch {
        return null;
      }
    }),
  );
  return sources.filter((source): source is Source => source !== null);
}

export function apiSources(compilerPath: string, target: string, read: ReadText = readSourceFile): Promise<Source[]> {
  const key = `${compilerPath}\u0000${target}`;
  let entry = apiCache.get(key);
  if (!entry) {
    entry = fetchApiSources(compilerPath, target, read);
    apiCache.set(key, entry);
  }
  return entry;
}

// ---- Open documents and project files.

export interface ModelLike {
  uri: { toString(): string };
  getValue(): string;
}

function documentSources(): Source[] {
  return getDocumentState()
    .documents.filter((document) => isSourceFile(document.name))
    .map((document) => ({
      id: document.id,
      name: document.name,
      content: document.content,
      modelPath: modelAddress(document),
      path: document.path ?? undefined,
      relativePath: document.relativePath,
    }));
}

// The project's source files that no document has open, not read yet.
function unreadProjectSources(open: readonly Source[]): Source[] {
  const openPaths = new Set(open.flatMap((source) => (source.path ? [source.path.replace(/\\/g, '/').toLowerCase()] : [])));
  return projectFiles()
    .filter((file) => isSourceFile(file.path) && !openPaths.has(file.path.replace(/\\/g, '/').toLowerCase()))
    .map((file) => {
      const id = `file:${file.path.replace(/\\/g, '/')}`;
      const name = file.path.split(/[\\/]/).pop() ?? file.path;
      return { id, name, content: '', path: file.path, relativePath: file.relativePath, modelPath: modelAddress({ id, name }) };
    });
}

// addressKey: the editor's own spelling of a model address, to find the model's document.
export async function gatherRequest(
  model: ModelLike,
  reach: Reach,
  addressKey: (address: string) => string,
  read: ReadText = readSourceFile,
): Promise<RequestSources> {
  const documents = documentSources();
  const address = model.uri.toString();
  const own = documents.find((source) => addressKey(source.modelPath) === address);
  const current: Source = own
    ? { ...own, content: model.getValue() }
    : { id: address, name: address.split('/').pop() ?? address, content: model.getValue(), modelPath: address };
  const currentIdentity = sourceIdentity(current);
  const open = documents.filter((source) => source !== own && sourceIdentity(source) !== currentIdentity);
  const target = activeTarget(current.content);
  const values = { target };
  const closed = unreadProjectSources([current, ...open]);
  const projectSources = await loadProjectSources(current, open, closed, values, reach, read);
  const compilerPath = getPreferences().tools.compilerPath;
  const api = await apiSources(compilerPath, target, read);
  return { current, open, project: projectSources, api, values };
}

// Answers that arrive after a newer request of the same kind are dropped.
const generations = new Map<string, number>();

export function nextGeneration(kind: string): number {
  const next = (generations.get(kind) ?? 0) + 1;
  generations.set(kind, next);
  return next;
}

export function isCurrentGeneration(kind: string, generation: number): boolean {
  return generations.get(kind) === generation;
}
