// What a SID preview plays, row by row: the whole song, one pattern, or one auditioned note.
// Pure; the renderer reads the rows and the row length from here.
import { patternById, patternRows, songRows, type SongRow } from '../sid/sid-song';
import { emptyCell, type SidCell, type SidInstrument, type SidTune } from '../sid/sid-tune';
import { rowSeconds as tuneRowSeconds } from '../sid/sid-timing';
import { NOTE_OFF } from '../sid/sid-vocabulary';

export type TimelineRow = SongRow;

export interface SidTimeline {
  rows: readonly TimelineRow[];
  rowSeconds: number;
  totalSeconds: number;
}

function timeline(rows: TimelineRow[], rowSeconds: number): SidTimeline {
  return { rows, rowSeconds, totalSeconds: rows.length * rowSeconds };
}

/** Every row of every enabled pattern of the order, in turn. */
export function songTimeline(tune: SidTune): SidTimeline {
  return timeline(songRows(tune), tuneRowSeconds(tune));
}

/** One pattern's rows, whether the pattern is enabled or not; null for an unknown id. */
export function patternTimeline(tune: SidTune, patternId: number): SidTimeline | null {
  const pattern = patternById(tune, patternId);
  return pattern ? timeline(patternRows(pattern), tuneRowSeconds(tune)) : null;
}

export const AUDITION_NOTE_SECONDS = 1.5;
const AUDITION_RELEASE_ROWS = 12;

/** One note of one instrument on voice 0 for about 1.5 s, then 12 rows of OFF. */
export function auditionTimeline(instrument: SidInstrument, note: string, rowSeconds: number): SidTimeline {
  const noteRows = Math.max(1, Math.ceil(AUDITION_NOTE_SECONDS / rowSeconds));
  const row = (first: SidCell): TimelineRow => ({ patternId: -1, rowIndex: 0, cells: [first, emptyCell(), emptyCell()] });
  const rows: TimelineRow[] = [row({ note, instrument: instrument.id, effect: '' })];
  for (let index = 1; index < noteRows; index += 1) rows.push(row(emptyCell()));
  for (let index = 0; index < AUDITION_RELEASE_ROWS; index += 1) rows.push(row({ note: NOTE_OFF, instrument: instrument.id, effect: '' }));
  return timeline(
    rows.map((entry, rowIndex) => ({ ...entry, rowIndex })),
    rowSeconds,
  );
}
