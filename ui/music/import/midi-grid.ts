// MIDI notes laid on a grid of rows at their own times: the tempo map turns ticks into
// seconds, the song runs at the tempo the file plays longest, and a row is a sixteenth of
// it (a thirty-second when that keeps notes apart that a sixteenth would put on one row).
// Both music workshops' MIDI arrangements fill these rows, voice by voice or lane by lane.
import { PERCUSSION_CHANNEL, type MidiFile } from './midi-file';

export const MIN_MIDI_ROWS = 32;
export const MAX_MIDI_ROWS = 2048;
const MIN_BPM = 30;
const MAX_BPM = 300;

export interface MidiGridNote {
  key: number;
  /** The row the note ends on: after its own row, at the row its note-off falls on. */
  endRow: number;
}

export interface MidiGridRow {
  /** The row's distinct melodic notes, lowest first. */
  melodic: MidiGridNote[];
  /** Whether a percussion note starts on the row. */
  percussion: boolean;
}

export interface MidiGrid {
  rows: MidiGridRow[];
  /** The song's tempo: the one the file plays longest, within 30..300. */
  bpm: number;
  /** 4 (speed 6) or 8 (speed 3). */
  rowsPerBeat: number;
  speed: number;
  /** Tempo changes while notes play. */
  tempoChanges: number;
  /** Notes that fell on one row with an earlier note of their kind, less than a row apart. */
  merged: number;
  /** Notes that start past the last row the song holds. */
  cut: number;
  /** Seconds from the first note to the end of the last. */
  seconds: number;
}

/** Seconds at each tick, through the file's tempo changes. */
function tickSeconds(midi: MidiFile): (tick: number) => number {
  const starts: number[] = [];
  let seconds = 0;
  midi.tempos.forEach((change, index) => {
    if (index > 0) {
      const previous = midi.tempos[index - 1];
      seconds += ((change.tick - previous.tick) * previous.tempo) / 1_000_000 / midi.division;
    }
    starts.push(seconds);
  });
  return (tick) => {
    let low = 0;
    let high = midi.tempos.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (midi.tempos[middle].tick <= tick) low = middle;
      else high = middle - 1;
    }
    const change = midi.tempos[low];
    return starts[low] + ((tick - change.tick) * change.tempo) / 1_000_000 / midi.division;
  };
}

/** The tempo (µs per quarter) that lasts longest between two ticks, and how often it changes there. */
function longestTempo(midi: MidiFile, from: number, to: number): { tempo: number; changes: number } {
  const time = new Map<number, number>();
  let changes = 0;
  let atStart = midi.tempos[0].tempo;
  midi.tempos.forEach((change, index) => {
    if (change.tick <= from) atStart = change.tempo;
    if (change.tick > from && change.tick < to) changes++;
    const start = Math.max(from, change.tick);
    const end = Math.min(to, midi.tempos[index + 1]?.tick ?? Infinity);
    if (end > start) time.set(change.tempo, (time.get(change.tempo) ?? 0) + (end - start) * change.tempo);
  });
  const longest = [...time.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0];
  return { tempo: longest?.[0] ?? atStart, changes };
}

interface Onset {
  row: number;
  start: number;
  percussion: boolean;
}

/** Notes that share a row with an earlier note of their kind (melodic or percussion). */
function mergedCount(onsets: Onset[]): number {
  const firstStart = new Map<string, number>();
  let merged = 0;
  for (const onset of onsets) {
    const key = `${onset.percussion ? 'p' : 'm'}${onset.row}`;
    const first = firstStart.get(key);
    if (first === undefined) firstStart.set(key, onset.start);
    else if (first !== onset.start) merged++;
  }
  return merged;
}

/** The grid of a file's notes: rows counted from the earliest note, within 32..2048. */
export function midiGrid(midi: MidiFile): MidiGrid {
  const seconds = tickSeconds(midi);
  // A loop, not Math.min(...notes): a long file has more notes than a call can take arguments.
  let first = Infinity;
  let lastEnd = -Infinity;
  for (const note of midi.notes) {
    first = Math.min(first, note.start);
    lastEnd = Math.max(lastEnd, note.start + note.duration);
  }
  const { tempo, changes } = longestTempo(midi, first, lastEnd);
  const bpm = Math.min(MAX_BPM, Math.max(MIN_BPM, Math.round(60_000_000 / tempo)));
  const origin = seconds(first);
  const span = seconds(lastEnd) - origin;
  const placeAt = (rowsPerBeat: number) => {
    const rowSeconds = 60 / bpm / rowsPerBeat;
    return midi.notes.map((note) => ({ row: Math.round((seconds(note.start) - origin) / rowSeconds), start: note.start, percussion: note.channel === PERCUSSION_CHANNEL }));
  };
  let rowsPerBeat = 4;
  let onsets = placeAt(4);
  let merged = mergedCount(onsets);
  if (merged > 0) {
    // A run faster than a sixteenth stays a run on thirty-seconds, when they leave fewer notes together.
    const finer = placeAt(8);
    const finerMerged = mergedCount(finer);
    if (finerMerged < merged && Math.ceil((span * bpm * 8) / 60) < MAX_MIDI_ROWS) {
      rowsPerBeat = 8;
      onsets = finer;
      merged = finerMerged;
    }
  }
  const rowSeconds = 60 / bpm / rowsPerBeat;
  const count = Math.min(MAX_MIDI_ROWS, Math.max(MIN_MIDI_ROWS, Math.ceil(span / rowSeconds) + 1));
  const rows: MidiGridRow[] = Array.from({ length: count }, () => ({ melodic: [], percussion: false }));
  let cut = 0;
  midi.notes.forEach((note, index) => {
    const { row: at } = onsets[index];
    const row = rows[at];
    if (row === undefined) {
      cut++;
      return;
    }
    if (note.channel === PERCUSSION_CHANNEL) {
      row.percussion = true;
      return;
    }
    const endRow = Math.min(count, Math.max(at + 1, Math.round((seconds(note.start + note.duration) - origin) / rowSeconds)));
    const known = row.melodic.find((held) => held.key === note.key);
    if (known) known.endRow = Math.max(known.endRow, endRow);
    else row.melodic.push({ key: note.key, endRow });
  });
  for (const row of rows) row.melodic.sort((a, b) => a.key - b.key);
  return { rows, bpm, rowsPerBeat, speed: rowsPerBeat === 8 ? 3 : 6, tempoChanges: changes, merged, cut, seconds: span };
}

/** Which voice takes the low, the middle and the high note of a chord. */
export interface VoiceRoles {
  low: number;
  middle: number;
  high: number;
}

/**
 * Which voice each of a row's sorted notes goes to. With every voice free: one note by its
 * split point, else the lowest, the highest and, with three or more, the middle one. While some
 * voices still hold earlier notes, the new notes take the free ones from low to high when they
 * fit, so a held bass goes on sounding under the chords above it; notes that fit nowhere are
 * counted as dropped.
 */
export function assignVoices<T extends { key: number }>(notes: readonly T[], holding: readonly boolean[], split: number, roles: VoiceRoles): { placed: [voice: number, note: T][]; dropped: number } {
  if (notes.length === 0) return { placed: [], dropped: 0 };
  const free = [roles.low, roles.middle, roles.high].filter((voice) => !holding[voice]);
  if (free.length > 0 && free.length < 3) {
    if (notes.length === 1) {
      const preferred = notes[0].key < split ? roles.low : roles.high;
      return { placed: [[free.includes(preferred) ? preferred : free.includes(roles.middle) ? roles.middle : free[0], notes[0]]], dropped: 0 };
    }
    // The outer notes first: the highest, then the lowest; each on the free voices from low to high.
    const kept = (free.length === 1 ? [notes[notes.length - 1]] : [notes[0], notes[notes.length - 1]]).slice(0, free.length);
    return { placed: kept.map((note, index) => [free[index], note]), dropped: notes.length - kept.length };
  }
  if (notes.length === 1) return { placed: [[notes[0].key < split ? roles.low : roles.high, notes[0]]], dropped: 0 };
  const placed: [number, T][] = [[roles.low, notes[0]], [roles.high, notes[notes.length - 1]]];
  if (notes.length >= 3) placed.push([roles.middle, notes[Math.floor((notes.length - 1) / 2)]]);
  return { placed, dropped: Math.max(0, notes.length - 3) };
}

/** The file name without ".mid" or ".midi", else the fallback. */
export function midiSongName(fileName: string, fallback: string): string {
  const base = fileName.split(/[\\/]/).pop() ?? '';
  return base.replace(/\.midi?$/i, '').trim() || fallback;
}

/** The report lines both workshops give for how the grid met the file. */
export function midiGridReport(grid: MidiGrid, unreleased: number, patterns: number): string[] {
  const lines: string[] = [];
  if (grid.tempoChanges > 0) {
    lines.push(`The MIDI file changes tempo ${grid.tempoChanges} time(s); every note is placed at its own time on ${grid.bpm} BPM, so the song keeps the file's timing.`);
  }
  if (grid.rowsPerBeat === 8) lines.push('Notes closer together than a sixteenth were kept apart on 8 rows per beat (speed 3).');
  if (grid.merged > 0) lines.push(`${grid.merged} note(s) fell on one row with an earlier note less than a row before them, and play together with it.`);
  if (unreleased > 0) {
    lines.push(`${unreleased} note(s) had no note-off: drum hits stay hits, and other notes are held to the next note on their key or the end of their track.`);
  }
  if (grid.cut > 0) {
    lines.push(`The song holds ${MAX_MIDI_ROWS} rows (${patterns} patterns); ${grid.cut} note(s) after ${((MAX_MIDI_ROWS * 60) / grid.bpm / grid.rowsPerBeat).toFixed(1)} s of the file's ${grid.seconds.toFixed(1)} s were cut.`);
  }
  return lines;
}

/**
 * Where each voice's notes end before its next note starts: the rows that take an "OFF".
 * `ends[voice][row]` is the end row of the note that voice starts on that row.
 */
function releaseRows(ends: (number | undefined)[][], rowCount: number): number[][] {
  return ends.map((voice) => {
    const releases: number[] = [];
    let pending: number | null = null;
    for (let row = 0; row < rowCount; row++) {
      const end = voice[row];
      if (end !== undefined) pending = end;
      else if (pending !== null && row >= pending) {
        releases.push(row);
        pending = null;
      }
    }
    return releases;
  });
}

/** Writes an "OFF" where each voice's note ends before its next one, naming the note's instrument. */
export function writeReleases<Cell extends { note: string | null; instrument: number }>(rows: Cell[][], ends: (number | undefined)[][], off: (instrument: number) => Cell): void {
  releaseRows(ends, rows.length).forEach((releases, voice) => {
    let noteRow = 0;
    for (const at of releases) {
      for (let row = at - 1; row >= noteRow; row--) {
        if (rows[row][voice].note !== null) {
          noteRow = row;
          break;
        }
      }
      rows[at][voice] = off(rows[noteRow][voice].instrument);
    }
  });
}
