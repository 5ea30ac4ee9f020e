// A source read from a file, as the language services see one; for tests.
import type { Source } from './sources';

export function source(path: string, content: string, relativePath?: string): Source {
  const name = path.split('/').pop()!;
  return {
    id: `file:${path}`,
    name,
    content,
    path,
    relativePath,
    modelPath: `glimbystudio://source/${encodeURIComponent(`file:${path}`)}/${encodeURIComponent(name)}`,
  };
}
