// A GoatTracker v2 song turned into a SID tune: subtune 0's order lists expanded with their
// repeats and transposes, the used instruments (at most 32) rebuilt from their tables, the
// commands mapped to effects, and a warning, once, for everything that did not carry over.
import { createDefaultTune, defaultInstrument, type SidCell, type SidInstrument, type SidPattern, type SidRow, type SidTune, type WaveStep } from '../sid/sid-tune';
import { FILTER_MODES, noteName, WAVEFORM_BITS, WAVEFORM_PARTS, type FilterMode } from '../sid/sid-vocabulary';
import { parseGoatTrackerSong, type GoatInstrument, type GoatTrackerSong } from './goattracker-file';
import { pulseSweep, speedEntry, tableSteps, waveArpeggio } from './goattracker-tables';
import type { SidImport } from './midi-to-sid';

const PATTERN_ROWS = 32;
const MAX_ROWS = 2048;
const MAX_INSTRUMENTS = 32;
const FIRST_NOTE = 96;
const LAST_NOTE = 188;
const KEY_OFF = 190;
const KEY_ON = 191;
const LOWEST_NOTE = 12;

/** GoatTracker's instrument 0: what a cell plays before any instrument is named. */
const DEFAULT_GOAT_INSTRUMENT: GoatInstrument = {
  number: 0, ad: 0x05, sr: 0xa3, wavePointer: 0, pulsePointer: 0, filterPointer: 0, vibratoPointer: 0, vibratoDelay: 0, gateTimer: 1, firstWave: 0x41, name: '',
};

const WARNINGS = {
  copyright: 'The GoatTracker copyright field is not stored in the Workshop project format.',
  clipped: 'The converted arrangement was clipped to 2,048 rows (64 Workshop patterns).',
  keyOn: 'GoatTracker key-on rows were imported as empty tracker rows.',
  tonePortamento: 'GoatTracker tone-portamento commands were approximated as upward pitch slides.',
  adsr: 'Some GoatTracker per-row ADSR changes were not reproduced in the editable instrument view.',
  pointers: 'Some GoatTracker per-row waveform/table pointer commands were not reproduced in the editable instrument view.',
  filterVolume: 'Some GoatTracker filter, volume, or funk-tempo commands were not reproduced in the editable Workshop player.',
  waveCommands: 'Some GoatTracker wavetable commands were not reproduced in the editable instrument view.',
  pitchOffsets: 'Wavetable pitch offsets were not reproduced; the imported notes remain editable.',
  pulse: 'GoatTracker pulse tables were approximated as a simple pulse-width modulation amount.',
  filterModulation: 'GoatTracker filter modulation was reduced to the imported static filter settings.',
  gateOff: 'An instrument disables GoatTracker gate-off timing; its gate length was bounded for the Workshop player.',
  firstFrame: 'Some GoatTracker first-frame control bits were reduced to the Workshop waveform, sync, ring-modulation, and gate controls.',
};

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** A waveform combination from the upper nibble of a control byte, else null. */
function waveformOf(control: number): string | null {
  const parts = WAVEFORM_PARTS.filter((part) => (control & WAVEFORM_BITS[part]) !== 0);
  return parts.length === 0 ? null : parts.join('+');
}

interface Converter {
  song: GoatTrackerSong;
  warn(text: string): void;
}

function convertInstrument(context: Converter, source: GoatInstrument, id: number): SidInstrument {
  const { song, warn } = context;
  const instrument: SidInstrument = { ...defaultInstrument(id - 1), id };
  instrument.name = source.name || `Instrument ${id}`;
  instrument.waveform = waveformOf(source.firstWave) ?? 'pulse';
  instrument.attack = source.ad >> 4;
  instrument.decay = source.ad & 15;
  instrument.sustain = source.sr >> 4;
  instrument.release = source.sr & 15;
  instrument.gateTicks = clamp(source.gateTimer % 64 || 1, 1, 16);
  instrument.vibratoDelay = clamp(source.vibratoDelay, 0, 32);
  instrument.ringMod = (source.firstWave & 4) !== 0;
  instrument.sync = (source.firstWave & 2) !== 0;
  instrument.hardRestart = (source.gateTimer & 0x80) === 0;
  instrument.filter = source.filterPointer > 0;
  if (source.gateTimer & 0x40) warn(WARNINGS.gateOff);
  if ((source.firstWave & 0x0f) !== 0 && source !== DEFAULT_GOAT_INSTRUMENT) warn(WARNINGS.firstFrame);

  const waveTable: WaveStep[] = [];
  let tick = 0;
  for (const { left } of tableSteps(song.tables.wave, source.wavePointer)) {
    // A delay step holds the waveform for its own frame and the 1..15 after it.
    if (left >= 1 && left <= 15) {
      tick += left + 1;
      continue;
    }
    if (left >= 16 && left <= 223) {
      const waveform = waveformOf(left);
      if (waveform !== null && tick <= 255) waveTable.push({ tick, waveform });
    } else if (left >= 240 && left <= 254) {
      warn(WARNINGS.waveCommands);
    }
    tick++;
  }
  instrument.waveTable = waveTable;
  const arpeggio = waveArpeggio(song.tables.wave, source.wavePointer);
  instrument.arpeggio = arpeggio.offsets;
  instrument.arpeggioRate = arpeggio.rate;
  if (!arpeggio.exact) warn(WARNINGS.pitchOffsets);

  const sweep = pulseSweep(song.tables.pulse, source.pulsePointer);
  if (sweep !== null) {
    instrument.pulseWidth = sweep.centre;
    if (sweep.depth > 0) {
      instrument.pulseModDepth = sweep.depth;
      instrument.pulseModSpeed = sweep.speed;
      warn(WARNINGS.pulse);
    }
  }

  const vibrato = speedEntry(song, source.vibratoPointer);
  if (vibrato !== null) {
    instrument.vibratoSpeed = clamp(vibrato.left || 6, 0.5, 15);
    instrument.vibratoDepth = clamp(Math.round(vibrato.right / 2), 0, 100);
  }
  return instrument;
}

function filterSettings(song: GoatTrackerSong, routed: boolean, warn: (text: string) => void): { mode: FilterMode; cutoff: number; resonance: number } {
  const table = song.tables.filter;
  const settings = { mode: 'off' as FilterMode, cutoff: 1180, resonance: 0 };
  // A filter-table step $80..$FE sets the passband from bits 4..6 of its left byte, the chip's
  // own mode bits ($90 low-pass, $A0 band-pass, $C0 high-pass and their sums), and the
  // resonance from the right byte's high nibble. The first step that selects a passband wins.
  const modeIndex = table.left.findIndex((left) => left >= 128 && left <= 254 && (left & 0x70) !== 0);
  if (modeIndex >= 0) {
    settings.mode = FILTER_MODES.find((info) => info.bits === (table.left[modeIndex] & 0x70))?.mode ?? 'off';
    settings.resonance = Math.floor(table.right[modeIndex] / 16);
  }
  const cutoffIndex = table.left.findIndex((left) => left === 0);
  if (cutoffIndex >= 0) settings.cutoff = Math.min(2047, table.right[cutoffIndex] * 8);
  if (routed && table.left.some((left) => left >= 1 && left <= 127)) warn(WARNINGS.filterModulation);
  return settings;
}

// A pattern cell on its way to the tune: it still names a GoatTracker instrument and keeps the
// tempo command (Fxx, Exx) the conversion reads for the song's speed.
interface PendingCell {
  note: string | null;
  goatInstrument: number;
  effect: string;
  command: number;
  data: number;
  /** Frames the note keeps its gate open (notes only). */
  openFrames?: number;
}

const COMMAND_FUNKTEMPO = 14;
const COMMAND_TEMPO = 15;
/** GoatTracker's tempo before any Fxx: six frames a row. */
const DEFAULT_TEMPO = 6;
/** GoatTracker's last instrument, whose attack/decay byte can hold the song's startup tempo. */
const STARTUP_TEMPO_INSTRUMENT = 63;

/** The ticks GoatTracker plays one row for, from the song's tempo commands. */
interface SongTempo {
  ticks: number;
  warnings: string[];
}

/**
 * The song's tempo: the first tempo command of the first row, else the startup tempo a song
 * may keep in the attack/decay byte of its unused last instrument (63), else GoatTracker's 6.
 * Later changes, per-channel tempos and funktempo cannot live in a tune of one speed; each is
 * named in a warning with what the import plays instead.
 */
function songTempo(song: GoatTrackerSong, channels: PendingCell[][]): SongTempo {
  const funk = (data: number): [number, number] | null => {
    const entry = speedEntry(song, data);
    return entry === null ? null : [entry.left, entry.right];
  };
  const startup = song.instruments[STARTUP_TEMPO_INSTRUMENT - 1];
  const unused = !channels.some((cells) => cells.some((cell) => cell.note !== null && cell.goatInstrument === STARTUP_TEMPO_INSTRUMENT));
  let ticks = startup !== undefined && unused && startup.ad >= 2 && startup.ad < 0x80 ? startup.ad : DEFAULT_TEMPO;
  let funkPair: [number, number] | null = null;
  const changes = new Set<number>();
  let perChannel = false;
  const longest = Math.max(0, ...channels.map((cells) => cells.length));
  for (let row = 0; row < longest; row++) {
    for (const cells of channels) {
      const cell = cells[row];
      if (cell === undefined) continue;
      let value: number | null = null;
      if (cell.command === COMMAND_TEMPO) {
        if (cell.data >= 0x80) perChannel = true;
        const tempo = cell.data & 0x7f;
        if (tempo >= 2) value = tempo;
        else if (funkPair !== null) value = Math.round((funkPair[0] + funkPair[1]) / 2);
      } else if (cell.command === COMMAND_FUNKTEMPO) {
        funkPair = funk(cell.data) ?? funkPair;
        if (funkPair !== null) value = Math.round((funkPair[0] + funkPair[1]) / 2);
      }
      if (value === null || value < 1) continue;
      if (row === 0 && changes.size === 0) ticks = value;
      else if (value !== ticks) changes.add(value);
    }
  }
  const warnings: string[] = [];
  if (funkPair !== null) {
    warnings.push(`The song uses GoatTracker funktempo (rows alternating ${funkPair[0]} and ${funkPair[1]} frames); the Workshop plays every row for the same time, so the import uses ${Math.round((funkPair[0] + funkPair[1]) / 2)} frames a row.`);
  }
  if (perChannel) warnings.push('The song gives a channel its own GoatTracker tempo; the Workshop plays all three voices at one speed, so the import keeps the song tempo on every channel.');
  if (changes.size > 0) {
    const list = [...changes].sort((a, b) => a - b).join(', ');
    warnings.push(`The song changes its GoatTracker tempo as it plays (to ${list} frames a row); the Workshop holds one tempo, so the import keeps the starting tempo of ${ticks} frames a row (${ticks * 20} ms at 50 Hz) throughout.`);
  }
  return { ticks, warnings };
}

/** Bpm and speed that play one row in `ticks` frames at the PAL 50 Hz the player runs at. */
function tuneSpeed(ticks: number): { bpm: number; speed: number } {
  const speed = clamp(ticks, 1, 16);
  return { speed, bpm: clamp(Math.round((125 * speed) / ticks), 30, 300) };
}

/**
 * How long each note keeps its gate open, in frames. GoatTracker clears the gate `gate timer`
 * frames before the next note (with the hard restart), so a note stays open for its length
 * less that timer; a key-off closes it at once, bit $40 of the timer keeps it open. A tune's
 * instrument holds one gate length, so notes that outlast their first row go to a variant that
 * stays open until the next note (32 ticks), and shorter ones to a variant that closes after the
 * frames they keep it open (the median of them).
 */
function markGates(song: GoatTrackerSong, channels: PendingCell[][], ticks: number): void {
  for (const cells of channels) {
    for (let row = 0; row < cells.length; row++) {
      const cell = cells[row];
      if (cell.note === null || cell.note === 'OFF') continue;
      const source = song.instruments[cell.goatInstrument - 1] ?? DEFAULT_GOAT_INSTRUMENT;
      let next = row + 1;
      while (next < cells.length && cells[next].note === null) next++;
      const gateTimer = source.gateTimer & 0x40 || next >= cells.length || cells[next].note === 'OFF' ? 0 : source.gateTimer % 64;
      cell.openFrames = (next - row) * ticks - gateTimer;
    }
  }
}

/** The key a tune instrument is made for: the GoatTracker instrument and whether its notes hold. */
function variantKey(cell: PendingCell, ticks: number, split: boolean): string {
  const held = !split || cell.openFrames === undefined || cell.openFrames >= ticks;
  return `${cell.goatInstrument}:${held ? 'held' : 'short'}`;
}

/** Converts a GoatTracker .sng file to a SID tune; throws one sentence when it cannot be read. */
export function convertGoatTrackerToSidTune(bytes: Uint8Array, fileName: string): SidImport {
  const song = parseGoatTrackerSong(bytes);
  const warnings: string[] = [];
  const warn = (text: string) => {
    if (!warnings.includes(text)) warnings.push(text);
  };
  if (song.subtunes.length > 1) warn(`This file contains ${song.subtunes.length} subtunes; only subtune 0 was imported.`);
  if (song.copyright !== '') warn(WARNINGS.copyright);

  // Each channel's order list expanded into cells that still name GoatTracker instruments; the
  // cells from its restart position on are what it plays again when it reaches its end.
  let raised = 0;
  const expanded = song.subtunes[0].map((list, channel) => {
    if (list.restart !== 0) warn(`Channel ${channel + 1} uses a GoatTracker restart position; the converted tune loops at the Workshop song boundary.`);
    const cells: PendingCell[] = [];
    let restartCell = 0;
    let transpose = 0;
    let repeat = 1;
    let instrument = 1;
    list.entries.forEach((entry, index) => {
      if (index === list.restart) restartCell = cells.length;
      if (entry >= 208 && entry <= 223) {
        repeat = entry % 16 || 16;
        return;
      }
      if (entry >= 224 && entry <= 254) {
        // One signed transpose: $E0 is -16, $EF -1, $F0 0, $FE +14.
        transpose = entry - 240;
        return;
      }
      const pattern = song.patterns[entry];
      if (pattern === undefined) {
        warn(`Pattern ${hex2(entry)} was referenced but is missing.`);
        repeat = 1;
        return;
      }
      for (let time = 0; time < repeat; time++) {
        for (const row of pattern) {
          if (row.instrument > 0) instrument = row.instrument;
          let note: string | null = null;
          if (row.note >= FIRST_NOTE && row.note <= LAST_NOTE) {
            let midi = row.note - FIRST_NOTE + 12 + transpose;
            if (midi < LOWEST_NOTE) {
              midi += 12 * Math.ceil((LOWEST_NOTE - midi) / 12);
              raised++;
            }
            note = noteName(midi);
          } else if (row.note === KEY_OFF) {
            note = 'OFF';
          } else if (row.note === KEY_ON) {
            warn(WARNINGS.keyOn);
          }
          cells.push({ note, goatInstrument: instrument, effect: commandEffect(song, row.command, row.data, warn), command: row.command, data: row.data });
        }
      }
      repeat = 1;
    });
    return { cells, restartCell: restartCell < cells.length ? restartCell : 0 };
  });

  // GoatTracker loops each channel on its own; the tune loops all three together, so shorter
  // channels play on from their restart position until the longest one ends.
  const lengths = expanded.map(({ cells }) => cells.length);
  const longest = Math.max(...lengths);
  if (longest > MAX_ROWS) warn(WARNINGS.clipped);
  // The tune loops after its last row, so it has as many rows as the song and no padding.
  const rowCount = clamp(longest, 1, MAX_ROWS);
  const channels: PendingCell[][] = expanded.map(({ cells, restartCell }) => {
    const filled = cells.slice(0, rowCount);
    const again = cells.slice(restartCell);
    while (filled.length > 0 && again.length > 0 && filled.length < Math.min(longest, rowCount)) filled.push(...again.slice(0, Math.min(longest, rowCount) - filled.length));
    return filled;
  });
  if (lengths.some((length) => length > 0 && length !== longest)) {
    warn(`The channels are of different lengths (${lengths.join(', ')} rows); GoatTracker loops each channel on its own, so the shorter ones play on from their restart position until the longest ends, and the Workshop tune then loops all three together.`);
  }

  const tempo = songTempo(song, channels);
  tempo.warnings.forEach(warn);
  markGates(song, channels, tempo.ticks);

  // The instruments the arrangement plays, ascending, the first 32 kept and numbered 1..n; an
  // instrument with both held and short notes becomes two while there is room for both.
  const notes = channels.flatMap((cells) => cells.filter((cell) => cell.note !== null && cell.note !== 'OFF'));
  const used = [...new Set(notes.map((cell) => cell.goatInstrument))].sort((a, b) => a - b);
  if (used.length > MAX_INSTRUMENTS) warn(`This song uses ${used.length} instruments; only the first 32 used instruments were imported.`);
  const kept = new Set(used.length === 0 ? [1] : used.slice(0, MAX_INSTRUMENTS));
  const split = new Set(notes.filter((cell) => kept.has(cell.goatInstrument)).map((cell) => variantKey(cell, tempo.ticks, true))).size <= MAX_INSTRUMENTS;
  const variants = new Map<string, number[]>();
  for (const cell of notes) {
    if (!kept.has(cell.goatInstrument)) continue;
    const key = variantKey(cell, tempo.ticks, split);
    variants.set(key, [...(variants.get(key) ?? []), cell.openFrames ?? tempo.ticks]);
  }
  if (variants.size === 0) variants.set('1:held', []);
  const keys = [...variants.keys()].sort((a, b) => parseInt(a, 10) - parseInt(b, 10) || a.localeCompare(b));
  const numbering = new Map(keys.map((key, index) => [key, index + 1]));
  const byGoat = new Map<number, number>();
  keys.forEach((key, index) => byGoat.has(parseInt(key, 10)) || byGoat.set(parseInt(key, 10), index + 1));
  const context: Converter = { song, warn };
  const instruments = keys.map((key, index) => {
    const goat = parseInt(key, 10);
    const converted = convertInstrument(context, song.instruments[goat - 1] ?? DEFAULT_GOAT_INSTRUMENT, index + 1);
    const open = (variants.get(key) ?? []).filter((frames) => frames < tempo.ticks).sort((a, b) => a - b);
    const short = open.length * 2 > (variants.get(key) ?? []).length;
    converted.gateTicks = short ? clamp(open[open.length >> 1], 1, 32) : 32;
    if (key.endsWith(':short') && keys.includes(`${goat}:held`)) converted.name = `${converted.name} short`.slice(0, 32);
    return converted;
  });
  const instrumentOf = (cell: PendingCell): number =>
    cell.note === null || cell.note === 'OFF' ? (byGoat.get(cell.goatInstrument) ?? 1) : (numbering.get(variantKey(cell, tempo.ticks, split)) ?? 1);

  const rows: SidRow[] = Array.from({ length: rowCount }, (_, row) =>
    channels.map((cells): SidCell => {
      const cell = cells[row];
      if (cell === undefined) return { note: null, instrument: 1, effect: '' };
      return { note: cell.note, instrument: instrumentOf(cell), effect: cell.effect };
    }) as SidRow,
  );
  const patterns: SidPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    const slice = rows.slice(start, start + PATTERN_ROWS);
    patterns.push({ id, name: `GoatTracker phrase ${hex2(id)}`, rows: slice });
  }
  if (raised > 0) warn(`${raised} note${raised === 1 ? ' was' : 's were'} transposed below C-0, the lowest a tracker cell holds, and moved up by octaves.`);
  const ids = patterns.map((pattern) => pattern.id);
  const baseName = (fileName.split(/[\\/]/).pop() ?? '').replace(/\.sng$/i, '').trim();
  const filter = filterSettings(song, instruments.some((instrument) => instrument.filter), warn);
  // With no filter type selected the chip mixes a routed voice nowhere; the import leaves the
  // voices unfiltered so they sound as GoatTracker's own song does once a type is set.
  if (filter.mode === 'off') instruments.forEach((instrument) => (instrument.filter = false));
  const tune: SidTune = {
    ...createDefaultTune(),
    name: song.name || baseName || 'GoatTracker import',
    author: song.author,
    ...tuneSpeed(tempo.ticks),
    masterVolume: 15,
    loop: true,
    filter,
    instruments,
    patterns,
    order: ids,
    patternEnabled: ids,
  };
  return { tune, warnings };
}

/** A pattern command as a tracker effect, or "" when it has none here. */
function commandEffect(song: GoatTrackerSong, command: number, data: number, warn: (text: string) => void): string {
  switch (command) {
    case 1:
    case 2: {
      const entry = speedEntry(song, data % 128);
      const speed = entry !== null ? entry.left * 256 + entry.right : data;
      return (command === 1 ? 'U' : 'D') + hex2(clamp(Math.round(speed / 4), 1, 255));
    }
    case 3:
      warn(WARNINGS.tonePortamento);
      return 'U' + hex2(clamp(data, 1, 255));
    case 4: {
      const entry = speedEntry(song, data);
      const left = entry !== null ? entry.left : data >> 4;
      const right = entry !== null ? entry.right : data & 15;
      return 'V' + clamp(Math.round(right / 4), 0, 15).toString(16).toUpperCase() + clamp(left, 1, 15).toString(16).toUpperCase();
    }
    case 12:
      return 'F' + hex2(data);
    case 5:
    case 6:
      warn(WARNINGS.adsr);
      return '';
    case 7:
    case 8:
    case 9:
    case 10:
      warn(WARNINGS.pointers);
      return '';
    case 11:
    case 13:
      warn(WARNINGS.filterVolume);
      return '';
    default:
      return '';
  }
}
