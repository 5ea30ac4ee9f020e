// FamiTracker's binary module (.ftm, file versions $0200..$0440, little-endian) read into a
// FamiTracker song description: a signature, the file version, then named blocks up to "END".
// Only the fields the conversion uses are kept; the rest is stepped over by each block's
// layout, and the block's size bounds every read, so a damaged file fails with one sentence.
import { stripControlCharacters } from '../../common/generated-text';
import { FAMI_RELEASE, noteNameOf, patternKey, sequenceKey, type FamiCell, type FamiInstrument, type FamiSong } from './famitracker-song';

const SIGNATURE = 'FamiTracker Module';
const DN_SIGNATURE = 'Dn-FamiTracker Module';
const OLDEST_VERSION = 0x0200;
const NEWEST_VERSION = 0x0440;
/** Files of this version store a pattern row in one byte and a single effect per cell. */
const FIRST_VERSION = 0x0200;
const NOISE_CHANNEL = 3;
const MACHINE_PAL = 1;
const MAX_INSTRUMENTS = 256;
const MAX_FRAMES = 256;
const MAX_ROW = 255;
const MAX_PATTERN = 255;
const NEWEST_PATTERNS_VERSION = 5;
/** In a pattern cell, these mean "no instrument" and "no volume". */
const NO_INSTRUMENT = 64;
const NO_VOLUME = 16;
const NOTE_HALT = 14;
const NOTE_RELEASE = 13;
const INSTRUMENT_2A03 = 1;
const SEQUENCE_TYPES = 5;

/** Effect letters for effect numbers 1..32; an empty entry has no text equivalent. */
const EFFECT_LETTERS = ['F', 'B', 'D', 'C', 'E', '3', '', 'H', 'I', '0', '4', '7', 'P', 'G', 'Z', '1', '2', 'V', 'Y', 'Q', 'R', 'A', 'S', 'X', '', 'H', 'I', 'J', 'W', 'H', 'I', 'J'];

const HEX_BYTES = Array.from({ length: 256 }, (_, value) => value.toString(16).toUpperCase().padStart(2, '0'));

export const FTM_ERRORS = {
  notFamiTracker: "This is not a FamiTracker module: it does not begin with FamiTracker's signature. In FamiTracker, use File → Export Text and import that instead.",
  tooOld: 'This FamiTracker module is older than version 0.2.0, which this importer does not read.',
  tooNew: 'This FamiTracker module was saved by FamiTracker 0.5.0 beta or later, whose format this importer does not read. Re-save the module in FamiTracker 0.4.6, or use File → Export Text.',
  dnFamiTracker: 'This is a Dn-FamiTracker module, which saves a newer format than this importer reads. Re-save it in FamiTracker 0.4.6, or use File → Export Text.',
  impossibleInstruments: 'The FamiTracker module declares an impossible number of instruments.',
  orderList: "The FamiTracker module's order list is malformed.",
  newerPatterns: "This FamiTracker module's pattern data was saved in a newer format than this importer reads.",
  patterns: "The FamiTracker module's pattern data is malformed.",
  noChannels: 'The FamiTracker module declares no channels, so there is no music in it.',
  noPatterns: 'The FamiTracker module contains no pattern data to import.',
  truncated: 'The FamiTracker module is truncated or malformed.',
  blockTooLarge: (block: string) => `The FamiTracker module's ${block} block claims to be larger than the file.`,
  blockUnclean: (block: string) => `The FamiTracker module's ${block} block did not read cleanly.`,
  instrumentType: (type: number) => `This FamiTracker module uses an instrument type (${type}) that this importer does not read.`,
};
const SONGS_WARNING = (count: number) => `This module contains ${count} songs; only the first was imported.`;
const EXPANSION_DATA = 'DPCM or expansion-chip data was not imported into the portable four-lane model.';

/** Reads little-endian values from one stretch of the file; reading past its end throws `overrun`. */
class ByteReader {
  constructor(
    private readonly bytes: Uint8Array,
    public at: number,
    private readonly end: number,
    private readonly overrun: string,
  ) {}

  get done(): boolean {
    return this.at >= this.end;
  }

  private take(count: number): number {
    if (count < 0 || this.at + count > this.end) throw new Error(this.overrun);
    const start = this.at;
    this.at += count;
    return start;
  }

  skip(count: number): void {
    this.take(count);
  }

  u8(): number {
    return this.bytes[this.take(1)];
  }

  i8(): number {
    return (this.u8() << 24) >> 24;
  }

  i32(): number {
    const at = this.take(4);
    return this.bytes[at] | (this.bytes[at + 1] << 8) | (this.bytes[at + 2] << 16) | (this.bytes[at + 3] << 24);
  }

  u32(): number {
    return this.i32() >>> 0;
  }

  /** Fixed-length text up to its first zero byte. */
  text(length: number): string {
    const at = this.take(length);
    return latin1(this.bytes.subarray(at, at + length));
  }

  /** Text ending with a zero byte. */
  zeroTerminated(): string {
    const start = this.at;
    while (this.u8() !== 0);
    return latin1(this.bytes.subarray(start, this.at - 1));
  }

  startsWith(text: string): boolean {
    if (this.at + text.length > this.end) return false;
    for (let i = 0; i < text.length; i++) if (this.bytes[this.at + i] !== text.charCodeAt(i)) return false;
    return true;
  }
}

function latin1(bytes: Uint8Array): string {
  let text = '';
  for (const byte of bytes) {
    if (byte === 0) break;
    text += String.fromCharCode(byte);
  }
  return text;
}

/** A name from the file, without control characters (a line break would reach comment lines). */
function cleanName(text: string): string {
  return stripControlCharacters(text).trim();
}

/** A block name as it may be shown: printable characters only. */
function shownBlockName(name: string): string {
  return name.replace(/[^\x20-\x7e]/g, '').trim() || '(unnamed)';
}

interface ModuleState {
  song: FamiSong;
  fileVersion: number;
  machine: number;
  trackCount: number;
  /** Effect columns of the first track, per channel (stored as columns − 1). */
  effectColumns: number[];
  /** The song speed of a PARAMS block of version 1, where the first FRAMES layout keeps none. */
  paramsSpeed: number | null;
  cells: number;
  /** Pattern cells already decoded, by their bytes. */
  knownCells: Map<string, FamiCell>;
  otherInstruments: boolean;
}

function noteName(note: number, octave: number, channel: number): string | null {
  if (note === NOTE_HALT) return 'OFF';
  if (note === NOTE_RELEASE) return FAMI_RELEASE;
  if (note < 1 || note > 12) return null;
  return channel === NOISE_CHANNEL ? 'C-5' : noteNameOf((octave + 1) * 12 + note - 1);
}

/** An effect as text, such as "F06"; null for none. */
function effectText(number: number, parameter: number): string | null {
  const letter = EFFECT_LETTERS[number - 1];
  return letter ? letter + HEX_BYTES[parameter] : null;
}

/** A pattern cell from its bytes after the row (note, octave, instrument, volume, effect pairs), behind a one-character prefix. */
function decodeCell(key: string, channel: number): FamiCell {
  const byte = (at: number) => key.charCodeAt(1 + at);
  const effects: string[] = [];
  for (let at = 4; at + 1 < key.length - 1; at += 2) {
    const text = effectText(byte(at), byte(at + 1));
    if (text !== null) effects.push(text);
  }
  return {
    note: noteName(byte(0), byte(1), channel),
    instrument: byte(2) < NO_INSTRUMENT ? byte(2) : null,
    volume: byte(3) < NO_VOLUME ? byte(3) : null,
    effects,
  };
}

/** Old FRAMES layouts keep one number: a speed below 20, else a tempo. */
function speedAndTempo(state: ModuleState, value: number): void {
  if (value < 20) {
    state.song.speed = value;
    state.song.tempo = state.machine === MACHINE_PAL ? 125 : 150;
  } else {
    state.song.tempo = value;
    state.song.speed = 6;
  }
}

function readParams(reader: ByteReader, version: number, state: ModuleState): void {
  if (version === 1) state.paramsSpeed = reader.i32();
  else state.song.expansion = reader.u8();
  state.song.channelCount = reader.i32();
  state.machine = reader.i32();
}

function readInfo(reader: ByteReader, state: ModuleState): void {
  state.song.title = cleanName(reader.text(32));
  state.song.author = cleanName(reader.text(32));
  reader.skip(32); // copyright: the song format has no place for it
}

function readHeader(reader: ByteReader, version: number, state: ModuleState): void {
  const channels = Math.max(0, state.song.channelCount);
  state.effectColumns = [];
  if (version === 1) {
    for (let channel = 0; channel < channels; channel++) {
      reader.u8(); // channel type
      state.effectColumns.push(reader.u8());
    }
    return;
  }
  state.trackCount = reader.u8() + 1;
  if (version >= 3) {
    for (let track = 0; track < state.trackCount; track++) {
      const name = cleanName(reader.zeroTerminated());
      if (track === 0) state.song.trackName = name;
    }
  }
  for (let channel = 0; channel < channels; channel++) {
    reader.u8(); // channel type
    state.effectColumns.push(reader.u8());
    reader.skip(state.trackCount - 1);
  }
}

/** Sequence switches and indices: enabled pairs of (on, index). */
function readSequenceSwitches(reader: ByteReader): number[] {
  const count = reader.i32();
  const indices: number[] = [];
  for (let i = 0; i < count; i++) {
    const enabled = reader.u8();
    const index = reader.u8();
    indices.push(enabled ? index : -1);
  }
  return indices;
}

function skipFdsSequence(reader: ByteReader): void {
  const count = reader.u8();
  reader.skip(12 + count); // loop, release and setting, then the values
}

function readInstrument(reader: ByteReader, version: number, state: ModuleState): void {
  const index = reader.i32();
  const type = reader.u8();
  let sequences: number[] | null = null;
  switch (type) {
    case INSTRUMENT_2A03: {
      sequences = readSequenceSwitches(reader);
      const octaves = version === 1 ? 6 : 8;
      // A DPCM sample and pitch per key, and from version 6 a delta counter value.
      reader.skip(octaves * 12 * (version > 5 ? 3 : 2));
      break;
    }
    case 2: // VRC6
    case 6: // Sunsoft 5B
      readSequenceSwitches(reader);
      break;
    case 3: // VRC7: patch number and eight custom registers
      reader.skip(4 + 8);
      break;
    case 4: {
      // FDS: wave, modulation table, modulation speed, depth and delay, then its own sequences,
      // which the earliest files did not store: they are told apart by the next two numbers.
      reader.skip(64 + 32 + 12);
      const peek = reader.at;
      const first = reader.u32();
      const second = reader.u32();
      reader.at = peek;
      if (!(first < 256 && (second & 0xff) !== 0)) {
        skipFdsSequence(reader);
        skipFdsSequence(reader);
        if (version > 2) skipFdsSequence(reader);
      }
      break;
    }
    case 5: {
      // N163: sequences, then wave size, position and count, and the waves.
      readSequenceSwitches(reader);
      const waveSize = reader.i32();
      reader.i32();
      const waveCount = reader.i32();
      if (waveSize < 0 || waveCount < 0) throw new Error(FTM_ERRORS.blockUnclean('INSTRUMENTS'));
      reader.skip(waveSize * waveCount);
      break;
    }
    default:
      throw new Error(FTM_ERRORS.instrumentType(type));
  }
  const nameLength = reader.i32();
  const name = cleanName(reader.text(nameLength));
  if (sequences === null) {
    state.otherInstruments = true;
    return;
  }
  const switches: FamiInstrument['sequences'] = [-1, -1, -1, -1, -1];
  for (let i = 0; i < SEQUENCE_TYPES; i++) switches[i] = sequences[i] ?? -1;
  state.song.instruments.push({ index, name: name || `Instrument ${index}`, sequences: switches });
}

function readInstruments(reader: ByteReader, version: number, state: ModuleState): void {
  const count = reader.i32();
  if (count < 0 || count > MAX_INSTRUMENTS) throw new Error(FTM_ERRORS.impossibleInstruments);
  for (let i = 0; i < count; i++) readInstrument(reader, version, state);
}

function readSequences(reader: ByteReader, version: number, state: ModuleState): void {
  const count = reader.i32();
  const keys: string[] = [];
  for (let i = 0; i < count; i++) {
    const index = reader.i32();
    const type = version === 1 ? null : reader.i32();
    const length = reader.u8();
    const values: number[] = [];
    if (version <= 2) {
      // The first layouts store (value, frames held) pairs.
      for (let item = 0; item < length; item++) {
        values.push(reader.i8());
        reader.u8();
      }
    } else {
      reader.i32(); // loop point
      let setting = 0;
      if (version === 4) {
        reader.i32(); // release point
        setting = reader.i32();
      }
      for (let item = 0; item < length; item++) values.push(reader.i8());
      if (type !== null) {
        keys.push(sequenceKey(type, index));
        state.song.sequenceSettings.set(sequenceKey(type, index), setting);
      }
    }
    // Version 1 sequences had no type: an instrument's index of any kind names the same one.
    const types = type === null ? [0, 1, 2, 3, 4] : [type];
    for (const kind of types) state.song.sequences.set(sequenceKey(kind, index), values);
  }
  // From version 6 each sequence's release point and setting follow all the sequences.
  if (version >= 6) {
    for (const key of keys) {
      reader.i32(); // release point
      state.song.sequenceSettings.set(key, reader.i32());
    }
  }
}

function readFrames(reader: ByteReader, version: number, state: ModuleState): void {
  const song = state.song;
  const frameCount = reader.i32();
  if (frameCount < 1 || frameCount > MAX_FRAMES) throw new Error(FTM_ERRORS.orderList);
  let channels = Math.max(0, song.channelCount);
  if (version === 1) {
    channels = reader.i32();
    if (channels < 0) throw new Error(FTM_ERRORS.orderList);
    if (state.paramsSpeed !== null) speedAndTempo(state, state.paramsSpeed);
  } else {
    const speed = reader.i32();
    if (version >= 3) {
      song.speed = speed;
      song.tempo = reader.i32();
    } else speedAndTempo(state, speed);
    song.rowsPerPattern = reader.i32();
  }
  song.frames = [];
  for (let frame = 0; frame < frameCount; frame++) {
    const patterns: number[] = [];
    for (let channel = 0; channel < channels; channel++) patterns.push(reader.u8());
    song.frames.push(patterns);
  }
  // Later tracks' frames follow; only the first track is imported.
}

function readPatterns(reader: ByteReader, version: number, state: ModuleState): void {
  if (version > NEWEST_PATTERNS_VERSION) throw new Error(FTM_ERRORS.newerPatterns);
  const firstLayout = state.fileVersion === FIRST_VERSION;
  while (!reader.done) {
    const track = version > 1 ? reader.i32() : 0;
    const channel = reader.i32();
    const pattern = reader.i32();
    const items = reader.i32();
    if (track < 0 || channel < 0 || channel >= state.song.channelCount || pattern < 0 || pattern > MAX_PATTERN || items < 0 || items > MAX_ROW + 1) {
      throw new Error(FTM_ERRORS.patterns);
    }
    const effectCount = firstLayout ? 1 : (state.effectColumns[channel] ?? 0) + 1;
    const key = patternKey(channel, pattern);
    const rows = state.song.patterns.get(key) ?? new Map<number, FamiCell>();
    if (track === 0 && items > 0) state.song.patterns.set(key, rows);
    for (let item = 0; item < items; item++) {
      const row = firstLayout ? reader.u8() : reader.i32();
      if (row < 0 || row > MAX_ROW) throw new Error(FTM_ERRORS.patterns);
      // The cell's bytes name it: a song's cells repeat, so each distinct one is decoded once.
      let cellKey = channel === NOISE_CHANNEL ? 'n' : 't';
      for (let i = 0; i < 4 + 2 * effectCount; i++) cellKey += String.fromCharCode(reader.u8());
      if (track !== 0) continue;
      let cell = state.knownCells.get(cellKey);
      if (cell === undefined) {
        cell = decodeCell(cellKey, channel);
        state.knownCells.set(cellKey, cell);
      }
      rows.set(row, cell);
      state.cells++;
    }
  }
}

type BlockReaderFunction = (reader: ByteReader, version: number, state: ModuleState) => void;

const BLOCKS: Record<string, BlockReaderFunction> = {
  PARAMS: readParams,
  INFO: (reader, _version, state) => readInfo(reader, state),
  HEADER: readHeader,
  INSTRUMENTS: readInstruments,
  SEQUENCES: readSequences,
  FRAMES: readFrames,
  PATTERNS: readPatterns,
};

/** Reads a .ftm file; throws an Error with one sentence when it cannot be imported. */
export function parseFamiTrackerModule(bytes: Uint8Array): FamiSong {
  const file = new ByteReader(bytes, 0, bytes.length, FTM_ERRORS.truncated);
  let dn = false;
  if (file.startsWith(DN_SIGNATURE)) {
    dn = true;
    file.skip(DN_SIGNATURE.length);
  } else if (file.startsWith(SIGNATURE)) file.skip(SIGNATURE.length);
  else throw new Error(FTM_ERRORS.notFamiTracker);
  const fileVersion = file.u32();
  if (fileVersion < OLDEST_VERSION) throw new Error(FTM_ERRORS.tooOld);
  if (fileVersion > NEWEST_VERSION) throw new Error(dn ? FTM_ERRORS.dnFamiTracker : FTM_ERRORS.tooNew);

  const state: ModuleState = {
    song: {
      title: '',
      author: '',
      trackName: '',
      tempo: null,
      speed: null,
      rowsPerPattern: 64,
      channelCount: 0,
      expansion: 0,
      instruments: [],
      sequences: new Map(),
      sequenceSettings: new Map(),
      frames: [],
      patterns: new Map(),
      warnings: [],
    },
    fileVersion,
    machine: 0,
    trackCount: 1,
    effectColumns: [],
    paramsSpeed: null,
    cells: 0,
    knownCells: new Map(),
    otherInstruments: false,
  };
  while (!file.startsWith('END')) {
    const name = file.text(16);
    const version = file.u32();
    const size = file.u32();
    const shown = shownBlockName(name);
    if (size > bytes.length - file.at) throw new Error(FTM_ERRORS.blockTooLarge(shown));
    const read = BLOCKS[name];
    if (read) read(new ByteReader(bytes, file.at, file.at + size, FTM_ERRORS.blockUnclean(shown)), version, state);
    file.skip(size);
  }

  const song = state.song;
  if (song.channelCount <= 0) throw new Error(FTM_ERRORS.noChannels);
  if (state.cells === 0) throw new Error(FTM_ERRORS.noPatterns);
  if (state.otherInstruments) song.warnings.push(EXPANSION_DATA);
  if (state.trackCount > 1) song.warnings.push(SONGS_WARNING(state.trackCount));
  return song;
}
