// A ProTracker module turned into a Music Workshop song: the samples the patterns play become
// Amiga samples with one instrument each; the rows are laid out in the order a player plays
// them (breaks, jumps, loops and delays followed), each at its own time on the song's one
// speed and tempo, in patterns of at most 32 rows; each note keeps the module's own period
// and channel volume. Returns the song and the report the workshop shows, in its order.
import { noteName } from '../sid/sid-vocabulary';
import { bytesToBase64, PROTRACKER_FIRST_NOTE, PROTRACKER_PERIODS } from '../song/paula';
import {
  createDefaultSong,
  defaultSongInstruments,
  emptySongCell,
  emptySongRow,
  LANES,
  type AmigaSample,
  type Song,
  type SongCell,
  type SongInstrument,
  type SongPattern,
  type SongRow,
} from '../song/song-model';
import { parseProTrackerModule, type ModuleCell, type ModuleSample, type ProTrackerModule } from './module-file';
import { followModule, playedRowSeconds, type PlayedRow } from './module-playback';

export interface ModuleImport {
  song: Song;
  report: string[];
}

const HALF_ROWS = 32;
/** C-0 and B-8: the notes a cell holds. */
const MIN_CELL_NOTE = 12;
const MAX_CELL_NOTE = 119;
const MAX_ORDER = 256;
/** Song rows at most: 256 order entries of 32 rows. */
const MAX_SONG_ROWS = MAX_ORDER * HALF_ROWS;
const MAX_SPEED = 16;
const CHIP_RAM_WARNING_BYTES = 262_144;
const EFFECT_LETTERS: Record<number, string> = { 0x0: 'A', 0x1: 'U', 0x2: 'D', 0x4: 'V', 0xf: 'T' };
const DROPPED_EFFECT_NAMES: Record<number, string> = {
  0x3: 'tone portamento',
  0x5: 'tone portamento with volume slide',
  0x6: 'vibrato with volume slide',
  0x7: 'tremolo',
  0x8: 'panning',
  0x9: 'sample offset',
  0xa: 'volume slide',
  0xe: 'extended command',
};
const VOLUME = 0xc;
const EXTENDED = 0xe;
/** Position jump and pattern break: they shape the order the rows are laid out in. */
const FLOW_EFFECTS = new Set([0xb, 0xd]);
/** Pattern loop and pattern delay, likewise. */
const FLOW_EXTENDED = new Set([0x6, 0xe]);

const hex2 = (value: number) => value.toString(16).toUpperCase().padStart(2, '0');
const decimal2 = (value: number) => String(value).padStart(2, '0');

/**
 * The note a period names: the table's own, else the nearest on the table carried on by
 * octaves past its ends (1712 is C-2, 57 is B-6), within the notes a
 * cell holds; and whether it was the table's own.
 */
export function periodNote(period: number): { note: string; exact: boolean } {
  const exactIndex = PROTRACKER_PERIODS.indexOf(period);
  if (exactIndex >= 0) return { note: noteName(PROTRACKER_FIRST_NOTE + exactIndex), exact: true };
  const last = PROTRACKER_PERIODS.length - 1;
  let midi: number;
  if (period > PROTRACKER_PERIODS[0]) midi = PROTRACKER_FIRST_NOTE + Math.round(12 * Math.log2(PROTRACKER_PERIODS[0] / period));
  else if (period < PROTRACKER_PERIODS[last]) midi = PROTRACKER_FIRST_NOTE + last + Math.round(12 * Math.log2(PROTRACKER_PERIODS[last] / period));
  else {
    let best = 0;
    for (let i = 1; i <= last; i++) if (Math.abs(PROTRACKER_PERIODS[i] - period) < Math.abs(PROTRACKER_PERIODS[best] - period)) best = i;
    midi = PROTRACKER_FIRST_NOTE + best;
  }
  return { note: noteName(Math.min(MAX_CELL_NOTE, Math.max(MIN_CELL_NOTE, midi))), exact: false };
}

function moduleSongName(module: ProTrackerModule, fileName: string): string {
  if (module.title !== '') return module.title;
  const base = fileName.split(/[\\/]/).pop() ?? '';
  // Amiga files are often named "mod.name" rather than "name.mod".
  return base.replace(/\.mod$/i, '').replace(/^mod\./i, '').trim() || 'MOD import';
}

function usedSampleNumbers(module: ProTrackerModule): number[] {
  const used = new Set<number>();
  for (const rows of module.patterns) for (const cells of rows) for (const cell of cells.slice(0, LANES)) if (cell.sample >= 1 && cell.sample <= module.samples.length) used.add(cell.sample);
  return [...used].sort((a, b) => a - b);
}

function amigaSample(source: ModuleSample, id: number): AmigaSample {
  const length = source.data.length;
  const loopStart = Math.min(length, source.loopStartBytes - (source.loopStartBytes % 2));
  const room = length - loopStart;
  const loopLength = Math.min(room - (room % 2), source.loopLengthBytes - (source.loopLengthBytes % 2));
  return {
    id,
    name: source.name,
    data: bytesToBase64(source.data),
    lengthBytes: length,
    loopStartBytes: loopStart,
    loopLengthBytes: loopLength,
    volume: source.volume,
    finetune: source.finetune,
  };
}

function moduleInstruments(module: ProTrackerModule, used: number[]): { instruments: SongInstrument[]; samples: AmigaSample[] } {
  const defaults = defaultSongInstruments();
  if (used.length === 0) return { instruments: [{ ...defaults[0], id: 1, name: '01 Module' }], samples: [] };
  const instruments: SongInstrument[] = [];
  const samples: AmigaSample[] = [];
  used.forEach((number, index) => {
    const id = index + 1;
    const source = module.samples[number - 1];
    const instrument: SongInstrument = { ...defaults[index % defaults.length], id, name: `${decimal2(number)} ${source.name}`, sustain: source.volume / 64, arpeggio: [0] };
    if (source.data.length > 0) {
      samples.push(amigaSample(source, id));
      instrument.sample = id;
    }
    instruments.push(instrument);
  });
  return { instruments, samples };
}

interface ChannelState {
  sample: number;
  volume: number;
}

/** Converts one module row to a workshop row, carrying each channel's sample and volume along. */
function convertRow(module: ProTrackerModule, cells: ModuleCell[], channels: ChannelState[], instrumentOf: Map<number, number>, dropped: (effect: number) => void): { row: SongRow; offTable: boolean } {
  let offTable = false;
  const row = [emptySongCell(), emptySongCell(), emptySongCell(), emptySongCell()] as SongRow;
  cells.slice(0, LANES).forEach((cell, lane) => {
    const state = channels[lane];
    if (cell.sample >= 1 && cell.sample <= module.samples.length) {
      state.sample = cell.sample;
      state.volume = module.samples[cell.sample - 1].volume;
    }
    if (cell.effect === VOLUME) state.volume = Math.min(64, cell.parameter);
    const instrument = instrumentOf.get(state.sample) ?? 1;
    const out: SongCell = row[lane];
    if (cell.effect === EXTENDED && cell.parameter === 0xc0) {
      // A note cut at once is the workshop's release.
      row[lane] = { note: 'OFF', instrument, effect: '' };
      return;
    }
    if (cell.period > 0) {
      const { note, exact } = periodNote(cell.period);
      if (!exact) offTable = true;
      Object.assign(out, { note, instrument, period: cell.period, volume: state.volume });
    }
    if (cell.effect in EFFECT_LETTERS) {
      if (cell.effect !== 0 || cell.parameter !== 0) out.effect = EFFECT_LETTERS[cell.effect] + hex2(cell.parameter);
    } else if (cell.effect !== VOLUME && !FLOW_EFFECTS.has(cell.effect) && !(cell.effect === EXTENDED && FLOW_EXTENDED.has(cell.parameter >> 4))) {
      dropped(cell.effect);
    }
  });
  return { row, offTable };
}

/** The largest divisor of `value` that is at most `limit` (and at least 1). */
function largestDivisorUpTo(value: number, limit: number): number {
  for (let divisor = Math.max(1, Math.min(value, Math.floor(limit))); divisor > 1; divisor--) if (value % divisor === 0) return divisor;
  return 1;
}

export interface SongGrid {
  speed: number;
  bpm: number;
}

/**
 * The song's one speed and tempo, on which every played row is placed at its own time: the
 * tempo that plays longest, and the speed that divides that tempo's most-played row length and
 * is no longer than the shortest row, so rows fall on rows of their own and common ones exactly;
 * a coarser divisor when that many rows would not fit the song (short rows then share one).
 */
export function songGrid(rows: PlayedRow[], maxRows = MAX_SONG_ROWS): SongGrid {
  if (rows.length === 0) return { speed: 6, bpm: 125 };
  const timeByBpm = new Map<number, number>();
  for (const row of rows) timeByBpm.set(row.bpm, (timeByBpm.get(row.bpm) ?? 0) + playedRowSeconds(row));
  const bpm = [...timeByBpm.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0][0];
  const countByTicks = new Map<number, number>();
  for (const row of rows) if (row.bpm === bpm) countByTicks.set(row.ticks, (countByTicks.get(row.ticks) ?? 0) + 1);
  const common = [...countByTicks.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0][0];
  let shortest = Infinity;
  let ticks = 0;
  for (const row of rows) {
    shortest = Math.min(shortest, (row.ticks * bpm) / row.bpm);
    ticks += (row.ticks * bpm) / row.bpm;
  }
  const finest = largestDivisorUpTo(common, Math.min(MAX_SPEED, shortest));
  const widest = largestDivisorUpTo(common, MAX_SPEED);
  for (let speed = finest; speed < widest; speed++) if (common % speed === 0 && ticks / speed <= maxRows) return { speed, bpm };
  return { speed: widest, bpm };
}

/** A played row as a workshop row, and the song row it starts on. */
interface PlacedRow {
  played: PlayedRow;
  start: number;
  row: SongRow;
}

/** Converts module bytes to a song and its report; throws one sentence when the file cannot be read. */
export function convertModuleToSong(bytes: Uint8Array, fileName: string): ModuleImport {
  const module = parseProTrackerModule(bytes);
  const used = usedSampleNumbers(module);
  const { instruments, samples } = moduleInstruments(module, used);
  const instrumentOf = new Map(used.map((number, index) => [number, index + 1]));
  const playback = followModule(module, MAX_SONG_ROWS);
  const grid = songGrid(playback.rows);

  // Each played row starts at its own time, counted in the grid's ticks and rounded to a row,
  // so the song's length stays the module's within half a row however the speed changes.
  const channels: ChannelState[] = Array.from({ length: LANES }, () => ({ sample: 0, volume: 64 }));
  const droppedCells = new Set<string>();
  const dropped = new Map<number, number>();
  let offTable = false;
  let ticks = 0;
  let merged = 0;
  let laterChannelNotes = 0;
  let rowCut = playback.cut;
  const placed: PlacedRow[] = [];
  for (const played of playback.rows) {
    const start = Math.round(ticks / grid.speed);
    ticks += (played.ticks * grid.bpm) / played.bpm;
    if (start >= MAX_SONG_ROWS) {
      rowCut = true;
      break;
    }
    const cells = module.patterns[played.pattern][played.row];
    for (let channel = LANES; channel < cells.length; channel++) if (cells[channel].period > 0) laterChannelNotes++;
    const converted = convertRow(module, cells, channels, instrumentOf, (effect) => {
      const key = `${played.pattern}:${played.row}:${effect}`;
      if (droppedCells.has(key)) return;
      droppedCells.add(key);
      dropped.set(effect, (dropped.get(effect) ?? 0) + 1);
    });
    offTable ||= converted.offTable;
    const previous = placed[placed.length - 1];
    if (previous !== undefined && previous.start === start) {
      // Shorter than a song row: the filled cells join the row before.
      merged++;
      converted.row.forEach((cell, lane) => {
        if (cell.note !== null || cell.effect !== '') previous.row[lane] = cell;
      });
      continue;
    }
    placed.push({ played, start, row: converted.row });
  }
  const songRows = Math.min(MAX_SONG_ROWS, Math.max(1, Math.round(ticks / grid.speed)));

  // A run is the rows of one pattern played in a row; it is cut into patterns of 32 rows.
  const patterns: SongPattern[] = [];
  const byContent = new Map<string, number>();
  const order: number[] = [];
  let orderCut = false;
  const store = (name: string, rows: SongRow[]): number => {
    const key = JSON.stringify(rows);
    const known = byContent.get(key);
    if (known !== undefined) return known;
    const id = patterns.length;
    patterns.push({ id, name, rows });
    byContent.set(key, id);
    return id;
  };
  let index = 0;
  while (index < placed.length && !orderCut) {
    const first = placed[index];
    let next = index + 1;
    while (
      next < placed.length &&
      placed[next].played.position === first.played.position &&
      placed[next].played.row === placed[next - 1].played.row + 1
    ) {
      next++;
    }
    const end = next < placed.length ? placed[next].start : songRows;
    const rows: SongRow[] = Array.from({ length: Math.max(0, end - first.start) }, () => emptySongRow());
    for (let at = index; at < next; at++) if (placed[at].start - first.start < rows.length) rows[placed[at].start - first.start] = placed[at].row;
    for (let chunk = 0; chunk * HALF_ROWS < rows.length; chunk++) {
      if (order.length >= MAX_ORDER) {
        orderCut = true;
        break;
      }
      const letter = String.fromCharCode(97 + Math.min(25, chunk));
      order.push(store(`Pattern ${decimal2(first.played.pattern)}${letter}`, rows.slice(chunk * HALF_ROWS, (chunk + 1) * HALF_ROWS)));
    }
    index = next;
  }

  const sampleBytes = samples.reduce((sum, sample) => sum + sample.lengthBytes, 0);
  const truncated = module.samples.filter((sample) => sample.data.length < sample.lengthBytes);
  const unusedSlots = module.samples.filter((sample) => sample.lengthBytes > 0 && !used.includes(sample.number));
  const report = [`Converted ${module.songLength} order(s) into ${patterns.length} pattern(s), ${instruments.length} instrument(s) and ${samples.length} sample(s).`];
  if (samples.length > 0) report.push(`The module's samples are imported (${sampleBytes} bytes), and the exported Amiga player replays them through Paula's DMA.`);
  if (sampleBytes > CHIP_RAM_WARNING_BYTES) {
    report.push(`That is ${Math.round(sampleBytes / 1024)} KB of sample data; an Amiga 500 has 512 KB of chip RAM and DMA can only read from chip RAM, so trim the song or the samples if it will not load.`);
  }
  if (unusedSlots.length > 0) {
    const names = unusedSlots.map((sample) => `${decimal2(sample.number)} ${sample.name}`);
    report.push(`Only the samples the song actually plays were imported; unused slots were left behind: ${names.join(', ')}.`);
  }
  if (truncated.length > 0) {
    const names = truncated.map((sample) => `${decimal2(sample.number)} ${sample.name} (${sample.lengthBytes - sample.data.length} of ${sample.lengthBytes} bytes)`);
    report.push(`The file ends before all its sample data: ${truncated.length} sample(s) are cut short: ${names.join(', ')}.`);
  }
  if (module.channels > 4) {
    report.push(`The module declares ${module.channels} channels; only the first four were converted, because Paula has four voices.`);
    if (laterChannelNotes > 0) report.push(`${laterChannelNotes} note(s) on channels 5 to ${module.channels} were left out with them.`);
  }
  if (orderCut || rowCut) report.push('The song is longer than 256 patterns and was cut there.');
  if (module.restartPosition !== 127) report.push(`The module's restart position (order ${module.restartPosition}) is not used; the whole song loops instead.`);
  if (playback.loopsTo !== null && (playback.loopsTo.position !== 0 || playback.loopsTo.row !== 0)) {
    report.push(`The module loops back to order ${playback.loopsTo.position}, row ${playback.loopsTo.row}; the song plays up to there and then loops from its start.`);
  }
  if (!playback.speedCommand) report.push(`No speed or tempo command was found, so the default ${grid.speed} / ${grid.bpm} BPM was used.`);
  if (playback.speedChanges > 0) {
    report.push(
      `The module changes speed or tempo ${playback.speedChanges} time(s) as it plays; each row is placed at its own time on the song's speed ${grid.speed} at ${grid.bpm} BPM, so a longer row is followed by empty rows.`,
    );
  } else if (playback.rows.length > 0 && playback.rows[0].ticks > grid.speed && playback.delays === 0) {
    const ticks = playback.rows[0].ticks;
    report.push(`Module speed ${ticks} is above Music Workshop's maximum of 16; each row spans ${ticks / grid.speed} song rows at speed ${grid.speed}, so the tempo stays the module's.`);
  }
  if (merged > 0) report.push(`${merged} row(s) were shorter than a song row and were merged into the row before.`);
  if (playback.breaks > 0) report.push(`${playback.breaks} pattern break(s) are honoured: the pattern ends there and the song moves to the next order, as the module asks.`);
  if (playback.jumps > 0) report.push(`${playback.jumps} position jump(s) are followed, as the module asks.`);
  if (playback.loops > 0) report.push(`${playback.loops} pattern loop repeat(s) are written out, each pass in the song.`);
  if (playback.delays > 0) report.push(`${playback.delays} pattern delay(s) lengthen their rows; the song follows each with empty rows.`);
  report.push("The module's own periods and channel volumes are carried on the notes, so a tune tuned off the standard table and a sliced recording's dynamics both survive.");
  if (offTable) report.push('Some notes sit outside the standard period table; the note column names the nearest note, but each one plays at the module\'s own period.');
  if (dropped.size > 0) {
    const names = [...dropped.entries()].sort(([a], [b]) => a - b).map(([effect, count]) => `${DROPPED_EFFECT_NAMES[effect] ?? `command ${effect.toString(16).toUpperCase()}xx`} (${count})`);
    report.push(`Effects with no equivalent here were dropped: ${names.join(', ')}`);
  }
  if (used.length === 0) report.push("The module names no samples, so its notes play the editor's default patch.");

  const defaults = createDefaultSong();
  const song: Song = {
    ...defaults,
    name: moduleSongName(module, fileName),
    author: '',
    bpm: grid.bpm,
    speed: grid.speed,
    rowsPerBeat: 4,
    loop: true,
    instruments,
    patterns: patterns.length > 0 ? patterns : defaults.patterns,
    order: patterns.length > 0 ? order : defaults.order,
  };
  if (samples.length > 0) song.amigaSamples = samples;
  return { song, report };
}
