// A ProTracker module turned into a Music Workshop song: the samples the patterns play become
// Amiga samples with one instrument each, every module pattern becomes two 32-row patterns
// (cut at a pattern break), and each note keeps the module's own period and channel volume.
// Returns the song and the report the workshop shows, in the order it shows it.
import { noteName } from '../sid/sid-vocabulary';
import { bytesToBase64, PROTRACKER_FIRST_NOTE, PROTRACKER_PERIODS } from '../song/paula';
import {
  createDefaultSong,
  defaultSongInstruments,
  emptySongCell,
  type AmigaSample,
  type Song,
  type SongCell,
  type SongInstrument,
  type SongPattern,
  type SongRow,
} from '../song/song-model';
import { parseProTrackerModule, type ModuleCell, type ModuleSample, type ProTrackerModule } from './module-file';

export interface ModuleImport {
  song: Song;
  report: string[];
}

const HALF_ROWS = 32;
const MAX_ORDER = 256;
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
  0xb: 'position jump',
  0xe: 'extended command',
};
const VOLUME = 0xc;
const BREAK = 0xd;
const EXTENDED = 0xe;
const SPEED = 0xf;

const hex2 = (value: number) => value.toString(16).toUpperCase().padStart(2, '0');
const decimal2 = (value: number) => String(value).padStart(2, '0');

/** The note a period names: the table's own, else the nearest (and whether it was off the table). */
export function periodNote(period: number): { note: string; exact: boolean } {
  let best = 0;
  for (let i = 1; i < PROTRACKER_PERIODS.length; i++) {
    if (Math.abs(PROTRACKER_PERIODS[i] - period) < Math.abs(PROTRACKER_PERIODS[best] - period)) best = i;
  }
  return { note: noteName(PROTRACKER_FIRST_NOTE + best), exact: PROTRACKER_PERIODS[best] === period };
}

function moduleSongName(module: ProTrackerModule, fileName: string): string {
  if (module.title !== '') return module.title;
  const base = fileName.split(/[\\/]/).pop() ?? '';
  return base.replace(/\.mod$/i, '').trim() || 'MOD import';
}

/** The first row holding a pattern break, or null. */
function breakRow(rows: ModuleCell[][]): number | null {
  const row = rows.findIndex((cells) => cells.some((cell) => cell.effect === BREAK));
  return row < 0 ? null : row;
}

function usedSampleNumbers(module: ProTrackerModule): number[] {
  const used = new Set<number>();
  for (const rows of module.patterns) for (const cells of rows) for (const cell of cells) if (cell.sample >= 1 && cell.sample <= module.samples.length) used.add(cell.sample);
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

interface ConvertedRows {
  rows: SongRow[];
  offTable: boolean;
  dropped: Map<number, number>;
}

/** Converts module rows to workshop rows, carrying each channel's sample and volume along. */
function convertRows(module: ProTrackerModule, rows: ModuleCell[][], channels: ChannelState[], instrumentOf: Map<number, number>): ConvertedRows {
  let offTable = false;
  const dropped = new Map<number, number>();
  const converted = rows.map((cells) => {
    const row = [emptySongCell(), emptySongCell(), emptySongCell(), emptySongCell()] as SongRow;
    cells.forEach((cell, lane) => {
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
      } else if (cell.effect !== VOLUME && cell.effect !== BREAK) {
        dropped.set(cell.effect, (dropped.get(cell.effect) ?? 0) + 1);
      }
    });
    return row;
  });
  return { rows: converted, offTable, dropped };
}

/** The first F with a parameter above 0 in song order, within the rows that play. */
function firstSpeedCommand(module: ProTrackerModule): number | null {
  for (const number of module.order) {
    const rows = module.patterns[number];
    const end = breakRow(rows) ?? rows.length - 1;
    for (let row = 0; row <= end; row++) for (const cell of rows[row]) if (cell.effect === SPEED && cell.parameter > 0) return cell.parameter;
  }
  return null;
}

/** Converts module bytes to a song and its report; throws one sentence when the file cannot be read. */
export function convertModuleToSong(bytes: Uint8Array, fileName: string): ModuleImport {
  const module = parseProTrackerModule(bytes);
  const used = usedSampleNumbers(module);
  const { instruments, samples } = moduleInstruments(module, used);
  const instrumentOf = new Map(used.map((number, index) => [number, index + 1]));

  const channels: ChannelState[] = module.patterns[0]?.[0].map(() => ({ sample: 0, volume: 64 })) ?? [];
  const patterns: SongPattern[] = [];
  const byContent = new Map<string, number>();
  const order: number[] = [];
  const dropped = new Map<number, number>();
  const brokenPatterns = new Set<number>();
  let offTable = false;
  let orderCut = false;

  const store = (name: string, converted: ConvertedRows): number => {
    const key = JSON.stringify(converted.rows);
    const known = byContent.get(key);
    if (known !== undefined) return known;
    const id = patterns.length;
    patterns.push({ id, name, rows: converted.rows });
    byContent.set(key, id);
    offTable ||= converted.offTable;
    for (const [effect, count] of converted.dropped) dropped.set(effect, (dropped.get(effect) ?? 0) + count);
    return id;
  };

  for (const number of module.order) {
    const rows = module.patterns[number];
    const cut = breakRow(rows);
    if (cut !== null) brokenPatterns.add(number);
    const end = cut === null ? rows.length : cut + 1;
    const halves: [string, ModuleCell[][]][] = [[`Pattern ${decimal2(number)}a`, rows.slice(0, Math.min(end, HALF_ROWS))]];
    if (end > HALF_ROWS) halves.push([`Pattern ${decimal2(number)}b`, rows.slice(HALF_ROWS, end)]);
    for (const [name, half] of halves) {
      if (order.length >= MAX_ORDER) {
        orderCut = true;
        break;
      }
      order.push(store(name, convertRows(module, half, channels, instrumentOf)));
    }
    if (orderCut) break;
  }

  const defaults = createDefaultSong();
  const speedCommand = firstSpeedCommand(module);
  let speed = defaults.speed;
  let bpm = defaults.bpm;
  if (speedCommand !== null && speedCommand < 32) speed = Math.min(MAX_SPEED, speedCommand);
  else if (speedCommand !== null) bpm = speedCommand;

  const sampleBytes = samples.reduce((sum, sample) => sum + sample.lengthBytes, 0);
  const filledSlots = module.samples.filter((sample) => sample.lengthBytes > 0).length;
  const report = [`Converted ${module.songLength} order(s) into ${patterns.length} pattern(s), ${instruments.length} instrument(s) and ${samples.length} sample(s).`];
  if (samples.length > 0) report.push(`The module's samples are imported (${sampleBytes} bytes), and the exported Amiga player replays them through Paula's DMA.`);
  if (sampleBytes > CHIP_RAM_WARNING_BYTES) {
    report.push(`That is ${Math.round(sampleBytes / 1024)} KB of sample data; an Amiga 500 has 512 KB of chip RAM and DMA can only read from chip RAM, so trim the song or the samples if it will not load.`);
  }
  if (samples.length < filledSlots) report.push('Only the samples the song actually plays were imported; unused slots were left behind.');
  if (module.channels > 4) report.push(`The module declares ${module.channels} channels; only the first four were converted, because Paula has four voices.`);
  if (orderCut) report.push('The song is longer than 256 patterns and was cut there.');
  if (module.restartPosition !== 127) report.push(`The module's restart position (order ${module.restartPosition}) is not used; the whole song loops instead.`);
  if (speedCommand === null) report.push(`No speed or tempo command was found, so the default ${speed} / ${bpm} BPM was used.`);
  // A song file holds speeds up to 16; clamping here keeps the tempo the same after a save.
  if (speedCommand !== null && speedCommand > MAX_SPEED && speedCommand < 32) report.push(`Module speed ${speedCommand} was clamped to Music Workshop's maximum of 16.`);
  if (brokenPatterns.size > 0) report.push(`${brokenPatterns.size} pattern break(s) are honoured: the pattern ends there and the song moves to the next order, as the module asks.`);
  report.push("The module's own periods and channel volumes are carried on the notes, so a tune tuned off the standard table and a sliced recording's dynamics both survive.");
  if (offTable) report.push('Some notes sit outside the standard period table; the note column names the nearest note, but each one plays at the module\'s own period.');
  if (dropped.size > 0) {
    const names = [...dropped.entries()].sort(([a], [b]) => a - b).map(([effect, count]) => `${DROPPED_EFFECT_NAMES[effect] ?? `command ${effect.toString(16).toUpperCase()}xx`} (${count})`);
    report.push(`Effects with no equivalent here were dropped: ${names.join(', ')}`);
  }
  if (used.length === 0) report.push("The module names no samples, so its notes play the editor's default patch.");

  const song: Song = {
    ...defaults,
    name: moduleSongName(module, fileName),
    author: '',
    bpm,
    speed,
    rowsPerBeat: 4,
    loop: true,
    instruments,
    patterns,
    order,
  };
  if (samples.length > 0) song.amigaSamples = samples;
  return { song, report };
}
