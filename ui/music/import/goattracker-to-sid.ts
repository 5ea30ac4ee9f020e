// A GoatTracker v2 song turned into a SID tune: subtune 0's order lists expanded with their
// repeats and transposes, the used instruments (at most 32) rebuilt from their tables, the
// commands mapped to effects, and a warning, once, for everything that did not carry over.
import { createDefaultTune, defaultInstrument, type SidCell, type SidInstrument, type SidPattern, type SidRow, type SidTune, type WaveStep } from '../sid/sid-tune';
import { noteName, WAVEFORM_BITS, WAVEFORM_PARTS, type FilterMode } from '../sid/sid-vocabulary';
import { parseGoatTrackerSong, type GoatInstrument, type GoatTable, type GoatTrackerSong } from './goattracker-file';
import type { SidImport } from './midi-to-sid';

const PATTERN_ROWS = 32;
const MIN_ROWS = 32;
const MAX_ROWS = 2048;
const MAX_INSTRUMENTS = 32;
const FIRST_NOTE = 96;
const LAST_NOTE = 188;
const KEY_OFF = 190;
const KEY_ON = 191;
const LOWEST_NOTE = 12;
const MAX_TABLE_STEPS = 96;
const JUMP = 255;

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

/** The table's rows from a 1-based pointer, following jumps, at most 96 and none twice. */
function tableSteps(table: GoatTable, pointer: number): { left: number; right: number }[] {
  const steps: { left: number; right: number }[] = [];
  const seen = new Set<number>();
  let index = pointer - 1;
  while (pointer > 0 && index >= 0 && index < table.left.length && steps.length < MAX_TABLE_STEPS && !seen.has(index)) {
    seen.add(index);
    const left = table.left[index];
    const right = table.right[index];
    if (left === JUMP) {
      if (right === 0) break;
      index = right - 1;
      continue;
    }
    steps.push({ left, right });
    index++;
  }
  return steps;
}

/** The speed-table entry a 1-based index names, or null. */
function speedEntry(song: GoatTrackerSong, index: number): { left: number; right: number } | null {
  if (index <= 0 || index > song.tables.speed.left.length) return null;
  return { left: song.tables.speed.left[index - 1], right: song.tables.speed.right[index - 1] };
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
  for (const { left, right } of tableSteps(song.tables.wave, source.wavePointer)) {
    if (right !== 0 && right !== 128) warn(WARNINGS.pitchOffsets);
    if (left >= 1 && left <= 15) {
      tick += left;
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

  let modulation = 0;
  for (const { left, right } of tableSteps(song.tables.pulse, source.pulsePointer)) {
    if (left >= 128 && left <= 254) {
      if (modulation === 0) instrument.pulseWidth = clamp((left % 16) * 256 + right, 1, 4094);
    } else if (left >= 1 && left <= 127) {
      const signed = right > 127 ? right - 256 : right;
      modulation = Math.max(modulation, Math.abs(signed) * left);
    }
  }
  if (modulation > 0) {
    instrument.pulseModDepth = Math.min(1800, modulation);
    instrument.pulseModSpeed = 2;
    warn(WARNINGS.pulse);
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
  const modeIndex = table.left.findIndex((left) => left >= 128 && left <= 254);
  if (modeIndex >= 0) {
    const left = table.left[modeIndex];
    settings.mode = left >= 144 && left <= 159 ? 'lowpass' : left >= 160 && left <= 175 ? 'bandpass' : left >= 176 && left <= 191 ? 'highpass' : left >= 192 && left <= 207 ? 'notch' : 'off';
    settings.resonance = Math.floor(table.right[modeIndex] / 16);
  }
  const cutoffIndex = table.left.findIndex((left) => left === 0);
  if (cutoffIndex >= 0) settings.cutoff = Math.min(2047, table.right[cutoffIndex] * 8);
  if (routed && table.left.some((left) => left >= 1 && left <= 127)) warn(WARNINGS.filterModulation);
  return settings;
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

  // Each channel's order list expanded into cells that still name GoatTracker instruments.
  interface PendingCell {
    note: string | null;
    goatInstrument: number;
    effect: string;
  }
  let raised = 0;
  const channels: PendingCell[][] = song.subtunes[0].map((list, channel) => {
    if (list.restart !== 0) warn(`Channel ${channel + 1} uses a GoatTracker restart position; the converted tune loops at the Workshop song boundary.`);
    const cells: PendingCell[] = [];
    let transpose = 0;
    let repeat = 1;
    let instrument = 1;
    for (const entry of list.entries) {
      if (entry >= 208 && entry <= 223) {
        repeat = entry % 16 || 16;
        continue;
      }
      if (entry >= 224 && entry <= 254) {
        // One signed transpose: $E0 is -16, $EF -1, $F0 0, $FE +14.
        transpose = entry - 240;
        continue;
      }
      const pattern = song.patterns[entry];
      if (pattern === undefined) {
        warn(`Pattern ${hex2(entry)} was referenced but is missing.`);
        repeat = 1;
        continue;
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
          cells.push({ note, goatInstrument: instrument, effect: commandEffect(song, row.command, row.data, warn) });
        }
      }
      repeat = 1;
    }
    return cells;
  });

  // The instruments the arrangement plays, ascending, the first 32 kept and numbered 1..n.
  const longest = Math.max(...channels.map((cells) => cells.length));
  if (longest > MAX_ROWS) warn(WARNINGS.clipped);
  const rowCount = clamp(longest, MIN_ROWS, MAX_ROWS);
  const used = [...new Set(channels.flatMap((cells) => cells.slice(0, rowCount).filter((cell) => cell.note !== null).map((cell) => cell.goatInstrument)))].sort((a, b) => a - b);
  if (used.length > MAX_INSTRUMENTS) warn(`This song uses ${used.length} instruments; only the first 32 used instruments were imported.`);
  const kept = used.length === 0 ? [1] : used.slice(0, MAX_INSTRUMENTS);
  const numbering = new Map(kept.map((goat, index) => [goat, index + 1]));
  const context: Converter = { song, warn };
  const instruments = kept.map((goat, index) => convertInstrument(context, song.instruments[goat - 1] ?? DEFAULT_GOAT_INSTRUMENT, index + 1));

  const rows: SidRow[] = Array.from({ length: rowCount }, (_, row) =>
    channels.map((cells): SidCell => {
      const cell = cells[row];
      if (cell === undefined) return { note: null, instrument: 1, effect: '' };
      return { note: cell.note, instrument: numbering.get(cell.goatInstrument) ?? 1, effect: cell.effect };
    }) as SidRow,
  );
  const patterns: SidPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    const slice = rows.slice(start, start + PATTERN_ROWS);
    while (slice.length < PATTERN_ROWS) slice.push([{ note: null, instrument: 1, effect: '' }, { note: null, instrument: 1, effect: '' }, { note: null, instrument: 1, effect: '' }]);
    patterns.push({ id, name: `GoatTracker phrase ${hex2(id)}`, rows: slice });
  }
  if (raised > 0) warn(`${raised} note${raised === 1 ? ' was' : 's were'} transposed below C-0, the lowest a tracker cell holds, and moved up by octaves.`);
  const ids = patterns.map((pattern) => pattern.id);
  const baseName = (fileName.split(/[\\/]/).pop() ?? '').replace(/\.sng$/i, '').trim();
  const tune: SidTune = {
    ...createDefaultTune(),
    name: song.name || baseName || 'GoatTracker import',
    author: song.author,
    masterVolume: 15,
    loop: true,
    filter: filterSettings(song, instruments.some((instrument) => instrument.filter), warn),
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
    case 14:
      warn(WARNINGS.filterVolume);
      return '';
    default:
      return '';
  }
}
