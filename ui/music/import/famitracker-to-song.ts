// A FamiTracker song (from the text export or the binary module) turned into a Music Workshop
// song: the 2A03 pulse, pulse, triangle and noise channels on lanes 1..4, one workshop
// instrument per FamiTracker instrument, waveform and cell volume, 32-row phrases.
import { defaultSongInstruments, createDefaultSong, emptySongCell, emptySongRow, LANES, type Song, type SongCell, type SongInstrument, type SongPattern, type SongRow, type SongWaveform } from '../song/song-model';
import { readSongNote } from '../song/song-format';
import { noteMidi, noteName } from '../sid/sid-vocabulary';
import { FAMI_ARPEGGIO_FIXED, FAMI_ARPEGGIO_RELATIVE, FAMI_RELEASE, FAMI_SEQUENCE_ARPEGGIO, FAMI_SEQUENCE_DUTY, FAMI_SEQUENCE_PITCH, FAMI_SEQUENCE_VOLUME, patternKey, sequenceKey, type FamiCell, type FamiInstrument, type FamiSong } from './famitracker-song';
import { parseFamiTrackerModule } from './famitracker-module';
import { parseFamiTrackerText } from './famitracker-text';

export interface SongImport {
  song: Song;
  warnings: string[];
}

const PATTERN_ROWS = 32;
const MAX_SPEED = 16;
const MIN_BPM = 30;
const MAX_BPM = 300;
const CHANNEL_WAVEFORMS: SongWaveform[] = ['pulse', 'pulse', 'triangle', 'noise'];
/** The waveforms every FamiTracker instrument gets an instrument for, in this order. */
const WAVEFORM_ORDER: SongWaveform[] = ['pulse', 'triangle', 'noise'];
const WAVEFORM_KEYS: SongWaveform[] = ['pulse', 'triangle', 'noise', 'sawtooth'];
const DUTIES = [0.125, 0.25, 0.5, 0.75];
const DEFAULT_LEVEL = 12;

const WARNINGS = {
  expansion: 'Expansion-chip channels were ignored; only the native 2A03 pulse, triangle, and noise lanes were imported.',
  dpcm: 'The FamiTracker DPCM channel was ignored because Music Workshop currently has four portable lanes.',
  noRows: 'The file holds no pattern rows to play, so the song starts with one empty pattern.',
  speed: (speed: number) => `FamiTracker speed ${speed} was clamped to Music Workshop's maximum of 16.`,
  tempo: (tempo: number) => `FamiTracker tempo ${tempo} was clamped to Music Workshop's 30–300 BPM range.`,
  volumeEnvelopes: "FamiTracker volume envelopes were reduced to each instrument's starting level.",
  pitchEnvelopes: 'FamiTracker pitch envelopes were approximated as vibrato.',
  portamento: 'FamiTracker portamento was approximated as a pitch slide.',
  effect: (effect: string, cells: number) => `FamiTracker effect ${effect} was not reproduced in the portable tracker (${cells} cell${cells === 1 ? '' : 's'}).`,
  dpcmNotes: (count: number) => `${count} DPCM note(s) were left out with that channel.`,
  releases: (count: number) => `${count} FamiTracker note release(s) (===) became note offs (OFF), since a cell has no release of its own.`,
  parameters: (count: number, examples: string[]) => `${count} FamiTracker effect(s) whose parameter is not two hexadecimal digits (${examples.join(', ')}) were dropped, since a song cell can only keep hexadecimal parameters.`,
  fixedArpeggios: (count: number) => `${count} FamiTracker fixed arpeggio sequence(s) play absolute notes, which an instrument's arpeggio offsets cannot hold; those instruments play their notes without them.`,
  jumps: (count: number) => `${count} FamiTracker frame jump(s) (Bxx) were not followed; the song plays its frames in order and loops at the end.`,
  breaks: (count: number) => `${count} FamiTracker pattern break(s) (Dxx) end their frame at that row, as FamiTracker plays them.`,
};

/** Stands for a dropped effect's warning until its cells are counted. */
const DROPPED_EFFECT_MARK = '\u0000effect ';

/** Pulse lanes: FamiTracker's C-0 is 32.70 Hz there, MIDI 24. */
const PULSE_OCTAVE_SHIFT = 12;

/** FamiTracker effect letters and the workshop effects they become. */
const EFFECTS: Record<string, string> = { '0': 'A', '1': 'U', '2': 'D', '3': 'U', '4': 'V', V: 'W' };

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** The file name without folders and ".txt"/".ftm", else the fallback. */
function famiFileTitle(fileName: string): string {
  const base = fileName.split(/[\\/]/).pop() ?? '';
  return base.replace(/\.(txt|ftm)$/i, '').trim() || 'FamiTracker import';
}

class InstrumentTable {
  readonly instruments: SongInstrument[] = [];
  private readonly ids = new Map<number, number>();
  private readonly base = defaultSongInstruments()[0];
  /** Fixed arpeggio sequences met, by key: each is reported once. */
  readonly fixedArpeggios = new Set<string>();

  constructor(
    private readonly fami: FamiSong,
    private readonly warn: (warning: string) => void,
  ) {}

  private sequence(instrument: FamiInstrument, type: number): number[] | undefined {
    const index = instrument.sequences[type];
    return index >= 0 ? this.fami.sequences.get(sequenceKey(type, index)) : undefined;
  }

  /** The arpeggio as offsets from the note: relative steps summed, fixed notes left out. */
  private arpeggio(instrument: FamiInstrument): number[] | undefined {
    const values = this.sequence(instrument, FAMI_SEQUENCE_ARPEGGIO);
    if (values === undefined) return undefined;
    const key = sequenceKey(FAMI_SEQUENCE_ARPEGGIO, instrument.sequences[FAMI_SEQUENCE_ARPEGGIO]);
    const setting = this.fami.sequenceSettings.get(key) ?? 0;
    if (setting === FAMI_ARPEGGIO_FIXED) {
      this.fixedArpeggios.add(key);
      return undefined;
    }
    if (setting !== FAMI_ARPEGGIO_RELATIVE) return values;
    let offset = 0;
    return values.map((step) => (offset += step));
  }

  /** The workshop instrument id for a FamiTracker instrument on a waveform at a cell volume. */
  idFor(instrument: FamiInstrument, waveform: SongWaveform, volume: number | null): number {
    // One number per (instrument, waveform, volume): this runs for every cell of the song.
    const key = (instrument.index * WAVEFORM_KEYS.length + WAVEFORM_KEYS.indexOf(waveform)) * 17 + (volume === null ? 16 : clamp(volume, 0, 15));
    const known = this.ids.get(key);
    if (known !== undefined) return known;
    const volumes = this.sequence(instrument, FAMI_SEQUENCE_VOLUME);
    const arpeggio = this.arpeggio(instrument);
    const pitch = this.sequence(instrument, FAMI_SEQUENCE_PITCH);
    const duty = this.sequence(instrument, FAMI_SEQUENCE_DUTY)?.[0];
    if (volumes !== undefined && volumes.length > 1) this.warn(WARNINGS.volumeEnvelopes);
    const vibrato = pitch !== undefined && pitch.length > 1;
    if (vibrato) this.warn(WARNINGS.pitchEnvelopes);
    const level = volume ?? volumes?.[0] ?? DEFAULT_LEVEL;
    const id = this.instruments.length + 1;
    this.instruments.push({
      ...this.base,
      id,
      name: `${instrument.name} · ${waveform}`,
      waveform,
      duty: duty !== undefined && duty >= 0 && duty <= 3 ? DUTIES[duty] : 0.5,
      noiseMode: 'white',
      sustain: level === 0 ? 0.05 : clamp(level / 15, 0, 1),
      arpeggio: arpeggio !== undefined && arpeggio.length > 0 ? arpeggio.slice(0, 8).map((step) => clamp(step, -24, 24)) : [0],
      vibratoDepth: vibrato ? Math.min(0.12, Math.max(...pitch.map(Math.abs)) / 96) : 0,
      vibratoSpeed: 6,
    });
    this.ids.set(key, id);
    return id;
  }
}

/** The order's rows: each frame's patterns, or without frames every pattern number in turn. */
function playedFrames(fami: FamiSong): number[][] {
  if (fami.frames.length > 0) return fami.frames;
  const numbers = [...new Set([...fami.patterns.keys()].map((key) => Number(key.split(':')[1])))].sort((a, b) => a - b);
  return numbers.map((number) => Array.from({ length: LANES }, () => number));
}

/** Converts a FamiTracker song description; the reader's warnings come first. */
export function famiSongToSong(fami: FamiSong, fileName: string): SongImport {
  const warnings: string[] = [];
  const warn = (warning: string) => {
    if (!warnings.includes(warning)) warnings.push(warning);
  };
  fami.warnings.forEach(warn);
  if (fami.expansion !== 0) warn(WARNINGS.expansion);
  if (fami.channelCount > LANES) warn(WARNINGS.dpcm);
  const speed = Math.round(fami.speed || 6);
  if (speed > MAX_SPEED) warn(WARNINGS.speed(speed));
  const tempo = Math.round(fami.tempo || 125);
  if (tempo < MIN_BPM || tempo > MAX_BPM) warn(WARNINGS.tempo(tempo));

  const table = new InstrumentTable(fami, warn);
  const famiInstruments = fami.instruments.length > 0 ? fami.instruments : [{ index: 0, name: 'Imported instrument', sequences: [-1, -1, -1, -1, -1] } as FamiInstrument];
  for (const instrument of famiInstruments) for (const waveform of WAVEFORM_ORDER) table.idFor(instrument, waveform, null);
  const byIndex = new Map(famiInstruments.map((instrument) => [instrument.index, instrument]));
  const instrumentOf = (index: number) => byIndex.get(index) ?? famiInstruments[0];

  const rowsPerPattern = clamp(Math.round(fami.rowsPerPattern) || 1, 1, 256);
  const lanes = Math.min(LANES, fami.channelCount);
  const lastInstrument = [0, 0, 0, 0];
  // Notes as a cell holds them, by their text and lane kind: a song has few distinct ones.
  const notes = new Map<string, string | null>();
  const songNote = (note: string | null, channel: number) => {
    if (note === null) return null;
    const key = `${channel}${note}`;
    let known = notes.get(key);
    if (known === undefined) {
      // The pulse and noise channels sound an octave above the triangle for the same note.
      const midi = noteMidi(note);
      const shifted = midi !== null && CHANNEL_WAVEFORMS[channel] === 'pulse' ? noteName(midi + PULSE_OCTAVE_SHIFT) : note;
      known = readSongNote(shifted);
      notes.set(key, known);
    }
    return known;
  };
  let releases = 0;
  let dpcmNotes = 0;
  const droppedEffects = new Map<string, number>();
  const badParameters: string[] = [];
  let breaks = 0;
  let jumps = 0;
  // A pattern played again on a channel entered with the same instrument converts to the same
  // cells: they are converted once and shared (songs are edited by copying, never in place).
  const converted = new Map<string, { cells: SongCell[]; lastInstrument: number }>();
  const rows: SongRow[] = [];
  const frames = playedFrames(fami);
  frames.forEach((frame, frameIndex) => {
    // Flow effects sit on any channel, the ignored DPCM one too: the first Dxx ends the frame.
    let length = rowsPerPattern;
    for (let channel = 0; channel < fami.channelCount; channel++) {
      const source = fami.patterns.get(patternKey(channel, frame[channel] ?? 0));
      if (source === undefined) continue;
      for (const [row, cell] of source) {
        if (row >= length) continue;
        if (cell.effects.some((effect) => /^d/i.test(effect))) length = row + 1;
      }
    }
    if (length < rowsPerPattern) breaks++;
    for (let channel = 0; channel < fami.channelCount; channel++) {
      const source = fami.patterns.get(patternKey(channel, frame[channel] ?? 0));
      for (let row = 0; row < length; row++) {
        const note = source?.get(row)?.note;
        if (channel >= LANES && note !== undefined && note !== null && note !== 'OFF' && note !== FAMI_RELEASE) dpcmNotes++;
        const jump = source?.get(row)?.effects.find((effect) => /^b/i.test(effect));
        // A jump back to the first frame from the last is the song's own loop.
        if (jump !== undefined && !(frameIndex === frames.length - 1 && parseInt(jump.slice(1), 16) === 0)) jumps++;
      }
    }
    const laneCells: SongCell[][] = [];
    const fresh: { lane: number; key: string; source: Map<number, FamiCell> | undefined }[] = [];
    for (let lane = 0; lane < lanes; lane++) {
      const pattern = frame[lane] ?? 0;
      const key = `${lane}:${pattern}:${lastInstrument[lane]}:${length}`;
      const known = converted.get(key);
      if (known) {
        laneCells[lane] = known.cells;
        lastInstrument[lane] = known.lastInstrument;
      } else {
        laneCells[lane] = [];
        fresh.push({ lane, key, source: fami.patterns.get(patternKey(lane, pattern)) });
      }
    }
    // Row by row across the lanes, so instruments are numbered in the order the song meets them.
    for (let row = 0; row < length; row++) {
      for (const { lane, source } of fresh) {
        const cell = source?.get(row);
        laneCells[lane].push(cell ? convertCell(cell, lane) : emptySongCell());
      }
    }
    for (const { lane, key } of fresh) converted.set(key, { cells: laneCells[lane], lastInstrument: lastInstrument[lane] });
    for (let row = 0; row < length; row++) {
      const cells: SongCell[] = [];
      for (let lane = 0; lane < LANES; lane++) cells.push(lane < lanes ? laneCells[lane][row] : emptySongCell());
      rows.push(cells as SongRow);
    }
  });

  function convertCell(source: FamiCell, channel: number): SongCell {
    if (source.instrument !== null) lastInstrument[channel] = source.instrument;
    const instrument = instrumentOf(lastInstrument[channel]);
    // A release is the nearest a cell comes to it: the note ends.
    if (source.note === FAMI_RELEASE) releases++;
    // A flat on octave 0 lies below the lowest note a cell holds, and is dropped.
    const note = source.note === FAMI_RELEASE ? 'OFF' : songNote(source.note, channel);
    const playsNote = note !== null && note !== 'OFF';
    return { note, instrument: table.idFor(instrument, CHANNEL_WAVEFORMS[channel], playsNote ? source.volume : null), effect: convertEffect(source.effects[0]) };
  }

  function convertEffect(effect: string | undefined): string {
    if (effect === undefined || effect === '') return '';
    const letter = effect[0].toUpperCase();
    if (letter === 'B' || letter === 'D') return '';
    const mapped = EFFECTS[letter];
    if (mapped === undefined) {
      // Said once, where it was first met, with the count of every cell that had it.
      if (!droppedEffects.has(letter)) warn(`${DROPPED_EFFECT_MARK}${letter}`);
      droppedEffects.set(letter, (droppedEffects.get(letter) ?? 0) + 1);
      return '';
    }
    const parameter = effect.slice(1).toUpperCase();
    if (!/^[0-9A-F]{2}$/.test(parameter)) {
      badParameters.push(effect);
      return '';
    }
    if (letter === '3') warn(WARNINGS.portamento);
    return mapped + parameter;
  }

  warnings.forEach((warning, index) => {
    if (warning.startsWith(DROPPED_EFFECT_MARK)) {
      const letter = warning.slice(DROPPED_EFFECT_MARK.length);
      warnings[index] = WARNINGS.effect(letter, droppedEffects.get(letter) ?? 0);
    }
  });
  if (dpcmNotes > 0) warn(WARNINGS.dpcmNotes(dpcmNotes));
  if (releases > 0) warn(WARNINGS.releases(releases));
  if (badParameters.length > 0) warn(WARNINGS.parameters(badParameters.length, [...new Set(badParameters)].slice(0, 4)));
  if (table.fixedArpeggios.size > 0) warn(WARNINGS.fixedArpeggios(table.fixedArpeggios.size));
  if (breaks > 0) warn(WARNINGS.breaks(breaks));
  if (jumps > 0) warn(WARNINGS.jumps(jumps));

  const patterns: SongPattern[] = [];
  for (let start = 0, id = 0; start < rows.length; start += PATTERN_ROWS, id++) {
    const patternRows = rows.slice(start, start + PATTERN_ROWS);
    while (patternRows.length < PATTERN_ROWS) patternRows.push(emptySongRow());
    patterns.push({ id, name: `FamiTracker phrase ${id.toString(16).toUpperCase().padStart(2, '0')}`, rows: patternRows });
  }
  // A song holds at least one pattern; give it the one a new song has, as the song reader would.
  if (patterns.length === 0) {
    patterns.push(...createDefaultSong().patterns);
    warn(WARNINGS.noRows);
  }
  const song: Song = {
    ...createDefaultSong(),
    name: fami.trackName || fami.title || famiFileTitle(fileName),
    author: fami.author || 'Imported from FamiTracker',
    bpm: clamp(tempo, MIN_BPM, MAX_BPM),
    speed: clamp(speed, 1, MAX_SPEED),
    loop: true,
    instruments: table.instruments,
    patterns,
    order: patterns.map((pattern) => pattern.id),
  };
  return { song, warnings };
}

/** Converts FamiTracker's text export; throws one sentence when it cannot be read. */
export function convertFamiTrackerText(text: string, fileName: string): SongImport {
  return famiSongToSong(parseFamiTrackerText(text), fileName);
}

/** Converts a FamiTracker .ftm module; throws one sentence when it cannot be read. */
export function convertFamiTrackerModule(bytes: Uint8Array, fileName: string): SongImport {
  return famiSongToSong(parseFamiTrackerModule(bytes), fileName);
}

/** The Music Workshop's status line after a FamiTracker import. */
export function famiTrackerImportStatus(fileName: string, result: SongImport): string {
  const line = `Converted ${fileName} into a new ${result.song.patterns.length}-pattern song`;
  return result.warnings.length > 0 ? `${line} · ${result.warnings.join(' ')}` : line;
}
