// Reading the closed project sources a request needs, through a reader the caller gives
// (the core's read command in the workbench, memory in tests and benchmarks).
import { IncludeGraph } from './include-graph';
import { mergeSources, sourceIdentity, type Source } from './sources';

export type ReadText = (path: string) => Promise<string>;

async function readInto(sources: Source[], read: ReadText): Promise<void> {
  await Promise.all(
    sources.map(async (source) => {
      try {
        source.content = await read(source.path!);
      } catch {
        source.content = '';
      }
    }),
  );
}

// paths: the files' names only; includes: what the current source can reach; everything.
export type Reach = 'paths' | 'includes' | 'everything';

// Reads the closed project sources a request needs: those reachable through includes from
// the current source (layer by layer), or all of them.
export async function loadProjectSources(
  current: Source,
  open: readonly Source[],
  closed: Source[],
  values: Record<string, string>,
  reach: Reach,
  read: ReadText,
): Promise<Source[]> {
  if (reach === 'paths') return closed;
  if (reach === 'everything') {
    await readInto(closed, read);
    return closed;
  }
  // One walk, layer by layer: a layer's files are read (together) before their own
  // includes are looked at.
  const merged = mergeSources([current], open, closed);
  const graph = new IncludeGraph(merged, values);
  const closedIdentities = new Set(closed.map(sourceIdentity));
  const loaded = new Set<Source>();
  const seen = new Set<Source>([merged[0]]);
  let layer = [merged[0]];
  while (layer.length > 0) {
    const unread = layer.filter((source) => closedIdentities.has(sourceIdentity(source)));
    await readInto(unread, read);
    unread.forEach((source) => loaded.add(source));
    const next: Source[] = [];
    for (const source of layer) {
      for (const target of graph.includesOf(source, 'possible')) {
        if (seen.has(target)) continue;
        seen.add(target);
        next.push(target);
      }
    }
    layer = next;
  }
  return merged.filter((source) => loaded.has(source));
}
