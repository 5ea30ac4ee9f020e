// MIDI notes laid on a grid of sixteenth notes: the rows both music workshops' MIDI
// arrangements fill, voice by voice or lane by lane.
import { PERCUSSION_CHANNEL, type MidiFile } from './midi-file';

export const MIN_MIDI_ROWS = 32;
export const MAX_MIDI_ROWS = 2048;

export interface MidiGridRow {
  /** The row's distinct melodic keys, lowest first. */
  melodic: number[];
  /** Whether a percussion note starts on the row. */
  percussion: boolean;
}

/** Rows of a sixteenth each, counted from the earliest note, within 32..2048. */
export function midiGrid(midi: MidiFile): MidiGridRow[] {
  const ticksPerRow = Math.max(1, Math.round(midi.division / 4));
  // A loop, not Math.min(...notes): a long file has more notes than a call can take arguments.
  let first = Infinity;
  let lastEnd = -Infinity;
  for (const note of midi.notes) {
    first = Math.min(first, note.start);
    lastEnd = Math.max(lastEnd, note.start + note.duration);
  }
  const count = Math.min(MAX_MIDI_ROWS, Math.max(MIN_MIDI_ROWS, Math.ceil((lastEnd - first) / ticksPerRow) + 1));
  const rows: MidiGridRow[] = Array.from({ length: count }, () => ({ melodic: [], percussion: false }));
  for (const note of midi.notes) {
    const row = rows[Math.round((note.start - first) / ticksPerRow)];
    if (row === undefined) continue;
    if (note.channel === PERCUSSION_CHANNEL) row.percussion = true;
    else if (!row.melodic.includes(note.key)) row.melodic.push(note.key);
  }
  for (const row of rows) row.melodic.sort((a, b) => a - b);
  return rows;
}

/**
 * Which of a row's sorted notes goes where: one note by its split point, else the lowest,
 * the highest and, with three or more, the middle one.
 */
export function arrangeChord(keys: readonly number[], split: number): { low?: number; high?: number; middle?: number } {
  if (keys.length === 0) return {};
  if (keys.length === 1) return keys[0] < split ? { low: keys[0] } : { high: keys[0] };
  const arranged: { low?: number; high?: number; middle?: number } = { low: keys[0], high: keys[keys.length - 1] };
  if (keys.length >= 3) arranged.middle = keys[Math.floor((keys.length - 1) / 2)];
  return arranged;
}

/** The file name without ".mid" or ".midi", else the fallback. */
export function midiSongName(fileName: string, fallback: string): string {
  const base = fileName.split(/[\\/]/).pop() ?? '';
  return base.replace(/\.midi?$/i, '').trim() || fallback;
}
