// What the machine-specific music players share: note numbers and note names, instrument
// levels, the timeline they play, constant table blocks, the summary comment and the song name
// as it may appear in a comment line. Pure; every player here builds its text from these.
import { stripControlCharacters } from '../../common/generated-text';
import { songInstrumentById, songTimeline, type Song, type SongInstrument, type SongRow, type SongWaveform } from '../song/song-model';

/** The largest count a U16 table index or counter holds. */
export const U16_MAX = 65535;

const SEMITONES: Readonly<Record<string, number>> = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };
const NOTE_LETTERS = ['C', 'CS', 'D', 'DS', 'E', 'F', 'FS', 'G', 'GS', 'A', 'AS', 'B'];

/** MIDI number of a cell's note ("C-4" is 60, "F#3" is 54), or null when it is not a note name. */
export function noteNumber(note: string | null | undefined): number | null {
  if (typeof note !== 'string') return null;
  const match = /^([A-Ga-g])([-#])([0-8])$/.exec(note);
  if (!match) return null;
  return (Number(match[3]) + 1) * 12 + SEMITONES[match[1].toUpperCase()] + (match[2] === '#' ? 1 : 0);
}

/** "NOTE_FS3" for MIDI 54: the number clamped to 36..95 (C2..B6). */
export function noteNameForMidi(midi: number): string {
  const clamped = Math.min(95, Math.max(36, Math.round(midi)));
  return `NOTE_${NOTE_LETTERS[clamped % 12]}${Math.floor(clamped / 12) - 1}`;
}

/** The portable note name of a cell's note; "NOTE_C4" when the note is unreadable. */
export function portableNote(note: string | null | undefined): string {
  const midi = noteNumber(note);
  return midi === null ? 'NOTE_C4' : noteNameForMidi(midi);
}

/** Rounds halves up, as every level and divider of the players does. */
export function roundHalfUp(value: number): number {
  return Math.floor(value + 0.5);
}

/** round(sustain × top), held to 0..top whatever the instrument holds. */
export function sustainLevel(instrument: SongInstrument, top: number): number {
  const level = roundHalfUp(instrument.sustain * top);
  return Number.isFinite(level) ? Math.min(top, Math.max(0, level)) : 0;
}

export const SHAPE_NAMES: Readonly<Record<SongWaveform, string>> = {
  triangle: 'SOUND_SHAPE_TRIANGLE',
  pulse: 'SOUND_SHAPE_PULSE',
  sawtooth: 'SOUND_SHAPE_SAW',
  noise: 'SOUND_SHAPE_NOISE',
};

/** The shape constant of an instrument's waveform; an unknown waveform plays as a pulse. */
export function shapeName(instrument: SongInstrument): string {
  return SHAPE_NAMES[instrument.waveform] ?? SHAPE_NAMES.pulse;
}

/** The instrument a cell plays: the one it names, else the song's first; none without instruments. */
export function cellInstrument(song: Song, id: number): SongInstrument | undefined {
  return songInstrumentById(song, id);
}

/** Whether a cell holds a note to play (not empty, not "OFF"). */
export function isPlayedNote(note: string | null): note is string {
  return note !== null && note !== 'OFF';
}

/** The lanes whose `enabled` flag is set, ascending. */
export function enabledLanes(song: Song): number[] {
  return song.tracks.flatMap((track, lane) => (track?.enabled ? [lane] : []));
}

export interface PlayerTimeline {
  rows: SongRow[];
  /** Rows of the song past the end that the player's counters can reach, left out. */
  cut: number;
}

/** The song's timeline, at most `limit` rows of it. */
export function playerTimeline(song: Song, limit: number): PlayerTimeline {
  const rows = songTimeline(song);
  return rows.length > limit ? { rows: rows.slice(0, limit), cut: rows.length - limit } : { rows, cut: 0 };
}

export interface LaneEvents<E> {
  events: E[];
  /** Notes left out because a lower lane already had the row's voice. */
  dropped: number;
  rows: number;
  cut: number;
}

/**
 * The events of the players that give each lane the voice lane mod `voices`: per row first
 * the notes (a voice already taken by a lower lane drops the note and counts it), then the
 * rests of OFF cells whose voice the row left free; sorted by row, then voice.
 */
export function laneEvents<E extends { row: number; voice: number }>(
  song: Song,
  voices: number,
  rowLimit: number,
  note: (row: number, voice: number, note: string, instrument: SongInstrument) => E,
  rest: (row: number, voice: number) => E,
): LaneEvents<E> {
  const timeline = playerTimeline(song, rowLimit);
  const lanes = enabledLanes(song);
  const events: E[] = [];
  let dropped = 0;
  timeline.rows.forEach((cells, row) => {
    const taken = new Set<number>();
    for (const lane of lanes) {
      const cell = cells[lane];
      if (!isPlayedNote(cell.note)) continue;
      const voice = lane % voices;
      if (taken.has(voice)) {
        dropped += 1;
        continue;
      }
      const instrument = cellInstrument(song, cell.instrument);
      if (!instrument) continue;
      taken.add(voice);
      events.push(note(row, voice, cell.note, instrument));
    }
    for (const lane of lanes) {
      const voice = lane % voices;
      if (cells[lane].note !== 'OFF' || taken.has(voice)) continue;
      taken.add(voice);
      events.push(rest(row, voice));
    }
  });
  events.sort((a, b) => a.row - b.row || a.voice - b.voice);
  return { events, dropped, rows: timeline.rows.length, cut: timeline.cut };
}

/** The song's name as a comment line may carry it: no line breaks or other control characters. */
export function commentName(song: Song): string {
  return stripControlCharacters(song.name);
}

/**
 * A constant table: "CONST {name}({last}) AS {type} =", then the values in lines of at most
 * `perLine`, every line but the last ending with ","; "    0" alone when there are none.
 * `count` sets {last} when a player sizes all its tables by one count.
 */
export function tableBlock(name: string, type: string, values: readonly (number | string)[], perLine = 12, count = values.length): string[] {
  const lines = [`CONST ${name}(${Math.max(1, count) - 1}) AS ${type} =`];
  if (values.length === 0) return [...lines, '    0'];
  for (let start = 0; start < values.length; start += perLine) {
    const last = start + perLine >= values.length;
    lines.push(`    ${values.slice(start, start + perLine).join(', ')}${last ? '' : ','}`);
  }
  return lines;
}

export const NO_EVENTS_COMMENT = "' this song has no note events, so the player has nothing to play";
const SUMMARY_EVENTS = 24;

/** "' what the player does, as row:voice=note: 0:0=NOTE_C4 …" (the first 24 events, " ..." after). */
export function eventSummary(events: readonly { row: number; voice: number; note: string; rest: boolean }[]): string {
  if (events.length === 0) return NO_EVENTS_COMMENT;
  const shown = events.slice(0, SUMMARY_EVENTS).map((event) => `${event.row}:${event.voice}=${event.rest ? 'OFF' : event.note}`);
  return `' what the player does, as row:voice=note: ${shown.join(' ')}${events.length > SUMMARY_EVENTS ? ' ...' : ''}`;
}

/** Lines joined by line feeds; the last line is empty, so the text ends with one line feed. */
export function joinLines(lines: readonly string[]): string {
  return lines.join('\n');
}
