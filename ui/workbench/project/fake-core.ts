// A stand-in for the core's file commands over an in-memory disk, for the project
// feature's service tests. Paths are "/" paths; a folder exists when a file lies under it.
export interface FakeCore {
  files: Map<string, string>;
  modified: Map<string, number>;
  calls: { name: string; args: Record<string, unknown> }[];
  failWrites: Set<string>;
  failReads: Set<string>;
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
  writes(): string[];
}

function folderOf(path: string): string {
  return path.slice(0, path.lastIndexOf('/'));
}

export function createFakeCore(): FakeCore {
  const files = new Map<string, string>();
  const modified = new Map<string, number>();
  const calls: FakeCore['calls'] = [];
  const failWrites = new Set<string>();
  const failReads = new Set<string>();
  let clock = 1000;
  const put = (path: string, text: string) => {
    files.set(path, text);
    modified.set(path, (clock += 1));
  };
  const listing = (projectPath: string) => {
    const folder = folderOf(projectPath);
    const prefix = `${folder}/`;
    const paths = [...files.keys()]
      .filter((path) => path.startsWith(prefix))
      .map((path) => path.slice(prefix.length))
      .filter((relative) => !relative.split('/').slice(0, -1).some((segment) => segment.startsWith('.')))
      .sort();
    if (paths.length === 0) throw `${folder}: No such file or directory (os error 2)`;
    return paths;
  };
  const core: FakeCore = {
    files,
    modified,
    calls,
    failWrites,
    failReads,
    async invoke(name, args) {
      calls.push({ name, args });
      const path = args.path as string;
      switch (name) {
        case 'read_source_file': {
          const text = files.get(path);
          if (text === undefined || failReads.has(path)) throw `${path}: No such file or directory (os error 2)`;
          return text;
        }
        case 'save_source_file':
          if ([...failWrites].some((prefix) => path.startsWith(prefix))) throw 'Permission denied (os error 13)';
          put(path, args.content as string);
          return null;
        case 'copy_project_file': {
          const text = files.get(path);
          if (text === undefined || failReads.has(path)) throw `${path} -> ${args.nextPath}: No such file or directory (os error 2)`;
          put(args.nextPath as string, text);
          return null;
        }
        case 'rename_project_file': {
          const text = files.get(path);
          if (files.has(args.nextPath as string)) throw `Cannot rename ${path}: ${args.nextPath} already exists`;
          if (text === undefined) throw `${path} -> ${args.nextPath}: No such file or directory (os error 2)`;
          files.delete(path);
          put(args.nextPath as string, text);
          return null;
        }
        case 'delete_project_file':
          if (!files.delete(path)) throw `${path}: No such file or directory (os error 2)`;
          return null;
        case 'list_project_files':
          return listing(args.projectPath as string);
        case 'list_project_file_states': {
          const folder = folderOf(args.projectPath as string);
          return listing(args.projectPath as string).map((relative) => {
            const full = `${folder}/${relative}`;
            return { path: relative, modified: modified.get(full) ?? 0, size: files.get(full)!.length };
          });
        }
        case 'scan_emulators':
          return { scans: [], cancelled: false };
        default:
          throw `unexpected command ${name}`;
      }
    },
    writes() {
      return calls.filter((call) => call.name === 'save_source_file').map((call) => call.args.path as string);
    },
  };
  return core;
}

// Writes a file as another program would (not through the commands).
export function writeOutside(core: FakeCore, path: string, text: string): void {
  core.files.set(path, text);
  core.modified.set(path, (core.modified.get(path) ?? 0) + 100000);
}
