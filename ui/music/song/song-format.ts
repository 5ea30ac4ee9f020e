// Reading and writing a Music Workshop song (.glimbymusic.json). The reader refuses a file of
// another format, version or without a name, and repairs the rest key by key.
import { noteMidi } from '../sid/sid-vocabulary';
import { parseJsonOf } from '../../common/guarded-json';
import {
  createDefaultSong,
  defaultSongInstruments,
  defaultTracks,
  DEFAULT_PATTERN_ROWS,
  emptySongCell,
  LANES,
  MAX_PATTERN_ROWS,
  MAX_SONG_INSTRUMENTS,
  MAX_SONG_PATTERNS,
  MAX_SONG_ROWS,
  MAX_SONG_SAMPLES,
  SONG_FORMAT,
  SONG_VERSION,
  SONG_WAVEFORMS,
  songPatternName,
  type AmigaEnvelope,
  type AmigaSample,
  type Song,
  type SongCell,
  type SongInstrument,
  type SongPattern,
  type SongRow,
  type SongTrack,
  type SongWaveform,
} from './song-model';

export const INVALID_SONG = 'Invalid Music Workshop project file.';

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function integerIn(value: unknown, low: number, high: number, fallback: number): number {
  return isNumber(value) ? Math.min(high, Math.max(low, Math.round(value))) : fallback;
}

function numberIn(value: unknown, low: number, high: number, fallback: number): number {
  return isNumber(value) ? Math.min(high, Math.max(low, value)) : fallback;
}

/** A note as stored: "OFF" or a note name with octave 0..8; anything else is no note. */
export function readSongNote(value: unknown): string | null {
  if (value === 'OFF') return 'OFF';
  if (typeof value !== 'string') return null;
  const midi = noteMidi(value);
  return midi !== null && midi >= 12 && midi < 120 ? value : null;
}

/** Effect text: A V U D T W and hex digits, upper-cased, at most 3 characters. */
export function cleanSongEffect(value: unknown): string {
  return typeof value === 'string' ? value.toUpperCase().replace(/[^AVUDTW0-9A-F]/g, '').slice(0, 3) : '';
}

function readCell(value: unknown): SongCell {
  const cell = emptySongCell();
  if (!isObject(value)) return cell;
  cell.note = readSongNote(value.note);
  if (isNumber(value.instrument)) cell.instrument = Math.round(value.instrument);
  cell.effect = cleanSongEffect(value.effect);
  if (isNumber(value.volume)) cell.volume = integerIn(value.volume, 0, 64, 64);
  if (isNumber(value.period) && value.period > 0) cell.period = Math.round(value.period);
  return cell;
}

function readPattern(value: unknown, position: number): SongPattern {
  const source = isObject(value) ? value : {};
  const rowsSource = Array.isArray(source.rows) ? source.rows.slice(0, MAX_PATTERN_ROWS) : null;
  const rows: SongRow[] = (rowsSource ?? Array.from({ length: DEFAULT_PATTERN_ROWS }, () => [])).map((row) => {
    const cells = list(row);
    return [readCell(cells[0]), readCell(cells[1]), readCell(cells[2]), readCell(cells[3])];
  });
  return {
    id: isNumber(source.id) ? Math.round(source.id) : position,
    name: typeof source.name === 'string' ? source.name : songPatternName(position),
    rows,
  };
}

/** An envelope of four levels 0..64, four rates 0..255 and a sustain of -1..3, else none. */
export function readEnvelope(value: unknown): AmigaEnvelope | undefined {
  if (!isObject(value)) return undefined;
  const levels = list(value.levels);
  const rates = list(value.rates);
  const validLevels = levels.length === 4 && levels.every((level) => Number.isInteger(level) && (level as number) >= 0 && (level as number) <= 64);
  const validRates = rates.length === 4 && rates.every((rate) => Number.isInteger(rate) && (rate as number) >= 0 && (rate as number) <= 255);
  const sustain = value.sustain;
  if (!validLevels || !validRates || !Number.isInteger(sustain) || (sustain as number) < -1 || (sustain as number) > 3) return undefined;
  return { levels: levels as AmigaEnvelope['levels'], rates: rates as AmigaEnvelope['rates'], sustain: sustain as number };
}

function readInstrument(value: unknown, position: number): SongInstrument {
  const defaults = defaultSongInstruments();
  const base = { ...defaults[Math.min(position, defaults.length - 1)] };
  const source = isObject(value) ? value : {};
  const instrument: SongInstrument = {
    ...base,
    id: isNumber(source.id) ? Math.round(source.id) : position + 1,
    name: typeof source.name === 'string' ? source.name : base.name,
    waveform: SONG_WAVEFORMS.includes(source.waveform as SongWaveform) ? (source.waveform as SongWaveform) : base.waveform,
    duty: numberIn(source.duty, 0, 1, base.duty),
    noiseMode: source.noiseMode === 'periodic' ? 'periodic' : source.noiseMode === 'white' ? 'white' : base.noiseMode,
    attack: numberIn(source.attack, 0, 10, base.attack),
    decay: numberIn(source.decay, 0, 10, base.decay),
    sustain: numberIn(source.sustain, 0, 1, base.sustain),
    release: numberIn(source.release, 0, 10, base.release),
    gate: numberIn(source.gate, 0, 1, base.gate),
    arpeggio: Array.isArray(source.arpeggio) ? source.arpeggio.filter(isNumber).map((step) => Math.round(step)) : base.arpeggio,
    arpeggioRate: integerIn(source.arpeggioRate, 1, 16, base.arpeggioRate),
    vibratoDepth: numberIn(source.vibratoDepth, 0, 1, base.vibratoDepth),
    vibratoSpeed: numberIn(source.vibratoSpeed, 0, 50, base.vibratoSpeed),
    vibratoDelay: numberIn(source.vibratoDelay, 0, 64, base.vibratoDelay),
    tremoloDepth: numberIn(source.tremoloDepth, 0, 1, base.tremoloDepth),
    tremoloSpeed: numberIn(source.tremoloSpeed, 0, 50, base.tremoloSpeed),
  };
  if (instrument.arpeggio.length === 0) instrument.arpeggio = [0];
  if (isNumber(source.sample)) instrument.sample = Math.round(source.sample);
  const envelope = readEnvelope(source.envelope);
  if (envelope) instrument.envelope = envelope;
  return instrument;
}

function readSample(value: unknown, position: number): AmigaSample | null {
  if (!isObject(value) || typeof value.data !== 'string' || !isNumber(value.lengthBytes) || value.lengthBytes <= 0) return null;
  const sample: AmigaSample = {
    id: isNumber(value.id) ? Math.round(value.id) : position + 1,
    name: typeof value.name === 'string' ? value.name : `Sample ${position + 1}`,
    data: value.data,
    lengthBytes: Math.round(value.lengthBytes),
    loopStartBytes: integerIn(value.loopStartBytes, 0, Number.MAX_SAFE_INTEGER, 0),
    loopLengthBytes: integerIn(value.loopLengthBytes, 0, Number.MAX_SAFE_INTEGER, 0),
    volume: integerIn(value.volume, 0, 64, 64),
    finetune: integerIn(value.finetune, -8, 7, 0),
  };
  if (isNumber(value.homePeriod)) sample.homePeriod = integerIn(value.homePeriod, 124, 65535, 428);
  if (value.designed === true) {
    sample.designed = true;
    const harmonics = list(value.harmonics).filter(isNumber);
    sample.harmonics = Array.from({ length: 8 }, (_, h) => harmonics[h] ?? 0);
  }
  return sample;
}

function readTrack(value: unknown, fallback: SongTrack): SongTrack {
  if (!isObject(value)) return fallback;
  return {
    id: isNumber(value.id) ? Math.round(value.id) : fallback.id,
    name: typeof value.name === 'string' ? value.name : fallback.name,
    enabled: typeof value.enabled === 'boolean' ? value.enabled : fallback.enabled,
    color: typeof value.color === 'string' ? value.color : fallback.color,
  };
}

/** Lane routing: each entry an integer channel 0..3, else lane i's own channel; undefined when that is all. */
export function readLaneChannels(value: unknown): Song['laneChannels'] {
  const source = list(value);
  const channels = Array.from({ length: LANES }, (_, lane) => {
    const channel = source[lane];
    return Number.isInteger(channel) && (channel as number) >= 0 && (channel as number) < LANES ? (channel as number) : lane;
  });
  return channels.every((channel, lane) => channel === lane) ? undefined : (channels as NonNullable<Song['laneChannels']>);
}

/** Refuses a list longer than the players can hold before any of it is read. */
function refuseLongerThan(value: unknown, limit: number, what: string): void {
  if (Array.isArray(value) && value.length > limit) {
    throw new Error(`A Music Workshop song holds at most ${limit} ${what}; this file has ${value.length}.`);
  }
}

/** A parsed JSON value as a song: refused when format, version or name is wrong or a list is over its limit, else repaired. */
export function songFromJson(value: unknown): Song {
  if (!isObject(value) || value.format !== SONG_FORMAT || value.version !== SONG_VERSION || typeof value.name !== 'string') {
    throw new Error(INVALID_SONG);
  }
  refuseLongerThan(value.patterns, MAX_SONG_PATTERNS, 'patterns');
  refuseLongerThan(value.instruments, MAX_SONG_INSTRUMENTS, 'instruments');
  refuseLongerThan(value.amigaSamples, MAX_SONG_SAMPLES, 'Amiga samples');
  refuseLongerThan(value.order, MAX_SONG_ROWS, 'order entries');
  const defaults = createDefaultSong();
  const tracksSource = list(value.tracks);
  const tracks = defaultTracks().map((track, i) => readTrack(tracksSource[i], track)) as Song['tracks'];
  const instruments = Array.isArray(value.instruments) ? value.instruments.map(readInstrument) : defaults.instruments;
  const patterns = Array.isArray(value.patterns) && value.patterns.length > 0 ? value.patterns.map(readPattern) : defaults.patterns;
  const ids = new Set(patterns.map((pattern) => pattern.id));
  const order = list(value.order).filter((id): id is number => isNumber(id) && ids.has(id));
  const song: Song = {
    format: SONG_FORMAT,
    version: SONG_VERSION,
    name: value.name,
    author: typeof value.author === 'string' ? value.author : '',
    bpm: integerIn(value.bpm, 30, 300, 125),
    speed: integerIn(value.speed, 1, 16, 6),
    rowsPerBeat: integerIn(value.rowsPerBeat, 1, 8, 4),
    loop: typeof value.loop === 'boolean' ? value.loop : true,
    tracks,
    instruments: instruments.length > 0 ? instruments : defaults.instruments,
    patterns,
    order: order.length > 0 ? order : patterns.map((pattern) => pattern.id),
  };
  const rowsById = new Map(patterns.map((pattern) => [pattern.id, pattern.rows.length]));
  const orderRows = song.order.reduce((sum, id) => sum + (rowsById.get(id) ?? 0), 0);
  if (orderRows > MAX_SONG_ROWS) {
    throw new Error(`A Music Workshop song plays at most ${MAX_SONG_ROWS} rows through its order, as its players count them in 16 bits; this file's order plays ${orderRows}.`);
  }
  const laneChannels = readLaneChannels(value.laneChannels);
  if (laneChannels) song.laneChannels = laneChannels;
  const samples = list(value.amigaSamples)
    .map(readSample)
    .filter((sample): sample is AmigaSample => sample !== null);
  if (samples.length > 0) song.amigaSamples = samples;
  return song;
}

/** The song, its patterns, a pattern, its rows, a row and a cell. */
const SONG_FILE = { name: 'Music Workshop project', invalid: INVALID_SONG, maxDepth: 6 };

/** A song file's text as a song; every refusal is an Error whose message is one sentence. */
export function readSong(text: string): Song {
  return songFromJson(parseJsonOf(text, SONG_FILE));
}

function cellJson(cell: SongCell): Json {
  const json: Json = { note: cell.note, instrument: cell.instrument, effect: cell.effect };
  if (cell.volume !== undefined) json.volume = cell.volume;
  if (cell.period !== undefined) json.period = cell.period;
  return json;
}

/** The song as JSON in its key order. */
export function songToJson(song: Song): Json {
  const json: Json = {
    format: song.format,
    version: song.version,
    name: song.name,
    author: song.author,
    bpm: song.bpm,
    speed: song.speed,
    rowsPerBeat: song.rowsPerBeat,
    loop: song.loop,
    tracks: song.tracks.map((track) => ({ ...track })),
  };
  // Written only when a lane leaves its own channel, so songs without routing keep their bytes.
  const laneChannels = readLaneChannels(song.laneChannels);
  if (laneChannels) json.laneChannels = [...laneChannels];
  json.instruments = song.instruments.map((instrument) => ({ ...instrument }));
  json.patterns = song.patterns.map((pattern) => ({ id: pattern.id, name: pattern.name, rows: pattern.rows.map((row) => row.map(cellJson)) }));
  json.order = [...song.order];
  if (song.amigaSamples && song.amigaSamples.length > 0) json.amigaSamples = song.amigaSamples.map((sample) => ({ ...sample }));
  return json;
}

/** The file text: two-space JSON and one line feed. */
export function writeSong(song: Song): string {
  return `${JSON.stringify(songToJson(song), null, 2)}\n`;
}
