// The order expanded into rows: which patterns the song plays, in turn. The preview's song
// timeline and the exported player's tracks are both built from these rows.
import type { SidCell, SidPattern, SidTune } from './sid-tune';

export interface SongRow {
  patternId: number;
  rowIndex: number;
  cells: readonly [SidCell, SidCell, SidCell];
}

export function patternById(tune: SidTune, id: number): SidPattern | undefined {
  return tune.patterns.find((pattern) => pattern.id === id);
}

/** Whether a pattern plays in the song: an empty enabled set means every pattern. */
export function isPatternEnabled(tune: SidTune, id: number): boolean {
  return tune.patternEnabled.length === 0 || tune.patternEnabled.includes(id);
}

/** The order's pattern ids that play, in turn. */
export function playedPatternIds(tune: SidTune): number[] {
  return tune.order.filter((id) => patternById(tune, id) !== undefined && isPatternEnabled(tune, id));
}

/** Every row of one pattern. */
export function patternRows(pattern: SidPattern): SongRow[] {
  return pattern.rows.map((cells, rowIndex) => ({ patternId: pattern.id, rowIndex, cells }));
}

/** Every row the song plays: the rows of each played pattern of the order, in turn. */
export function songRows(tune: SidTune): SongRow[] {
  return playedPatternIds(tune).flatMap((id) => patternRows(patternById(tune, id)!));
}
