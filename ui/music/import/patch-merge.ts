// Merging patches down to the number a tune holds: the closest pair goes first, repeatedly,
// one of the two giving way to the other. A pair's distance depends only on the two patches,
// never on what merged before, so every pair is measured once and taken in order of distance
// (ties in the order the patches came), skipping pairs whose patch has already given way: the
// same merges as searching all pairs again after each one, in n² log n rather than n³. Pure.

export interface Mergeable {
  id: number;
  uses: number;
}

export interface MergeResult<T> {
  survivors: T[];
  /** Each merged patch's id and the id of the patch that took its place. */
  replaced: Map<number, number>;
  /** Uses of the patches that gave way. */
  mergedUses: number;
}

/** Above this many patches the pairwise pass first folds together patches that share `coarseKey`. */
const MAX_PAIRWISE = 2048;

/**
 * Merges `patches` until at most `limit` are left. `keepSecond(a, b)` answers whether b stays
 * rather than a when the two merge; `coarseKey` groups patches that are certain to merge before
 * any others (they are folded into the most used of each group when there are too many to pair).
 */
export function mergeClosest<T extends Mergeable>(
  patches: readonly T[],
  limit: number,
  distance: (a: T, b: T) => number,
  keepSecond: (a: T, b: T) => boolean,
  coarseKey: (patch: T) => string,
): MergeResult<T> {
  const replaced = new Map<number, number>();
  let mergedUses = 0;
  const giveWay = (loser: T, survivor: T) => {
    survivor.uses += loser.uses;
    mergedUses += loser.uses;
    replaced.set(loser.id, survivor.id);
  };

  let alive = [...patches];
  if (alive.length > MAX_PAIRWISE) {
    const groups = new Map<string, T>();
    const kept: T[] = [];
    for (const patch of alive) {
      const key = coarseKey(patch);
      const survivor = groups.get(key);
      if (survivor === undefined) {
        groups.set(key, patch);
        kept.push(patch);
      } else if (keepSecond(survivor, patch)) {
        giveWay(survivor, patch);
        kept[kept.indexOf(survivor)] = patch;
        groups.set(key, patch);
      } else {
        giveWay(patch, survivor);
      }
    }
    alive = kept;
  }

  const n = alive.length;
  if (n <= limit) return { survivors: alive, replaced, mergedUses };
  const pairs = (n * (n - 1)) / 2;
  const distances = new Float64Array(pairs);
  const firsts = new Uint16Array(pairs);
  const seconds = new Uint16Array(pairs);
  let at = 0;
  for (let i = 0; i < n; i++) {
    for (let j = i + 1; j < n; j++, at++) {
      distances[at] = distance(alive[i], alive[j]);
      firsts[at] = i;
      seconds[at] = j;
    }
  }
  const order = new Uint32Array(pairs);
  for (let k = 0; k < pairs; k++) order[k] = k;
  order.sort((x, y) => distances[x] - distances[y] || x - y);

  const gone = new Uint8Array(n);
  let left = n;
  for (let k = 0; k < pairs && left > limit; k++) {
    const pair = order[k];
    const i = firsts[pair];
    const j = seconds[pair];
    if (gone[i] || gone[j]) continue;
    const [keep, drop] = keepSecond(alive[i], alive[j]) ? [j, i] : [i, j];
    giveWay(alive[drop], alive[keep]);
    gone[drop] = 1;
    left--;
  }
  return { survivors: alive.filter((_, index) => !gone[index]), replaced, mergedUses };
}
