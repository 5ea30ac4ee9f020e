// The .c64music.json file: the tune as JSON with a fixed key order, and the reader that
// checks and repairs a loaded file. A file that names the wrong format, version or no name
// is refused; everything else is clamped, defaulted or dropped so a hand-edited tune opens.
import { fallbackInstruments, fallbackPatterns } from './sid-example-tunes';
import { parseJsonOf } from '../../common/guarded-json';
import {
  MAX_INSTRUMENTS,
  MAX_ORDER,
  MAX_PATTERNS,
  MAX_ROWS,
  SID_MUSIC_FORMAT,
  SID_MUSIC_VERSION,
  VOICES,
  defaultInstrument,
  emptyCell,
  emptyRows,
  type SidCell,
  type SidInstrument,
  type SidPattern,
  type SidRow,
  type SidStream,
  type SidTune,
  type VoiceStealGuard,
  type WaveStep,
} from './sid-tune';
import { isFilterMode, noteMidi, NOTE_OFF, parseWaveform } from './sid-vocabulary';

export const INVALID_SID_MUSIC = 'Invalid SID music project file.';

const MAX_WAVE_STEPS = 256;
const MAX_ARPEGGIO_STEPS = 8;
const MAX_STREAM_FRAMES = 1_000_000;

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** A number rounded and clamped, or the fallback for anything that is not a number. */
function integerIn(value: unknown, low: number, high: number, fallback: number): number {
  return isNumber(value) ? clamp(Math.round(value), low, high) : fallback;
}

function numberIn(value: unknown, low: number, high: number, fallback: number): number {
  return isNumber(value) ? clamp(value, low, high) : fallback;
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** Plain identifiers only: guard names are written into the player's code as they stand. */
export function isIdentifier(value: unknown): value is string {
  return typeof value === 'string' && /^[A-Za-z_][A-Za-z0-9_]*$/.test(value);
}

function readNote(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  if (value.toUpperCase() === NOTE_OFF) return NOTE_OFF;
  return noteMidi(value) === null ? null : value;
}

function readCell(value: unknown): SidCell {
  if (!isObject(value)) return emptyCell();
  return {
    note: readNote(value.note),
    instrument: integerIn(value.instrument, 1, MAX_INSTRUMENTS, 1),
    effect: typeof value.effect === 'string' ? value.effect.toUpperCase().slice(0, 3) : '',
  };
}

function readRow(value: unknown): SidRow {
  const cells = list(value);
  return [readCell(cells[0]), readCell(cells[1]), readCell(cells[2])];
}

function readPattern(value: unknown, position: number): SidPattern {
  const source = isObject(value) ? value : {};
  const id = source.id;
  const rows = list(source.rows).slice(0, MAX_ROWS).map(readRow);
  return {
    id: Number.isInteger(id) && (id as number) >= 0 && (id as number) < MAX_PATTERNS ? (id as number) : position,
    name: typeof source.name === 'string' ? source.name : `Pattern ${position}`,
    rows: rows.length > 0 ? rows : emptyRows(),
  };
}

function readWaveStep(value: unknown): WaveStep | null {
  if (!isObject(value) || !isNumber(value.tick) || typeof value.waveform !== 'string') return null;
  const waveform = parseWaveform(value.waveform);
  if (waveform === null) return null;
  return { tick: clamp(Math.round(value.tick), 0, 255), waveform };
}

function readArpeggio(value: unknown): number[] {
  const offsets = list(value)
    .filter(isNumber)
    .slice(0, MAX_ARPEGGIO_STEPS)
    .map((offset) => clamp(Math.round(offset), -24, 24));
  return offsets.length > 0 ? offsets : [0];
}

function readInstrument(value: unknown, position: number): SidInstrument {
  const source = isObject(value) ? value : {};
  const base = defaultInstrument(position);
  const id = source.id;
  const waveform = typeof source.waveform === 'string' ? parseWaveform(source.waveform) : null;
  return {
    // Ids run to 32, as many as a tune keeps instruments: imported tunes number them so.
    id: Number.isInteger(id) && (id as number) >= 1 && (id as number) <= MAX_INSTRUMENTS ? (id as number) : base.id,
    name: typeof source.name === 'string' ? source.name : base.name,
    waveform: waveform ?? base.waveform,
    pulseWidth: integerIn(source.pulseWidth, 1, 4094, base.pulseWidth),
    attack: integerIn(source.attack, 0, 15, base.attack),
    decay: integerIn(source.decay, 0, 15, base.decay),
    sustain: integerIn(source.sustain, 0, 15, base.sustain),
    release: integerIn(source.release, 0, 15, base.release),
    gateTicks: integerIn(source.gateTicks, 1, 32, base.gateTicks),
    arpeggio: readArpeggio(source.arpeggio),
    arpeggioRate: integerIn(source.arpeggioRate, 1, 16, base.arpeggioRate),
    vibratoDepth: numberIn(source.vibratoDepth, 0, 100, base.vibratoDepth),
    vibratoSpeed: numberIn(source.vibratoSpeed, 0.1, 20, base.vibratoSpeed),
    vibratoDelay: integerIn(source.vibratoDelay, 0, 32, base.vibratoDelay),
    vibratoPhase: integerIn(source.vibratoPhase, 0, 255, base.vibratoPhase) & 192,
    pulseModDepth: integerIn(source.pulseModDepth, 0, 2047, base.pulseModDepth),
    pulseModSpeed: numberIn(source.pulseModSpeed, 0.1, 20, base.pulseModSpeed),
    ringMod: source.ringMod === true,
    sync: source.sync === true,
    filter: source.filter === true,
    hardRestart: source.hardRestart !== false,
    waveTable: list(source.waveTable)
      .slice(0, MAX_WAVE_STEPS)
      .map(readWaveStep)
      .filter((step): step is WaveStep => step !== null),
  };
}

/** The guard when every name in it is an identifier and at least one voice has a skip name; else undefined. */
export function readVoiceStealGuard(value: unknown): VoiceStealGuard | undefined {
  if (!isObject(value) || !Array.isArray(value.skips)) return undefined;
  const busy = typeof value.busy === 'string' ? value.busy.trim() : '';
  if (!isIdentifier(busy)) return undefined;
  let voiceVariable: string | undefined;
  if (value.voiceVariable !== undefined && value.voiceVariable !== null) {
    const name = typeof value.voiceVariable === 'string' ? value.voiceVariable.trim() : '';
    if (name !== '') {
      if (!isIdentifier(name)) return undefined;
      voiceVariable = name;
    }
  }
  const skips: Array<string | null> = [];
  for (let voice = 0; voice < VOICES; voice += 1) {
    const entry = value.skips[voice];
    const name = typeof entry === 'string' ? entry.trim() : '';
    if (name === '') {
      skips.push(null);
      continue;
    }
    if (!isIdentifier(name)) return undefined;
    skips.push(name);
  }
  if (skips.every((name) => name === null)) return undefined;
  const guard: VoiceStealGuard = { busy, skips: skips as VoiceStealGuard['skips'], voiceVariableOffset: integerIn(value.voiceVariableOffset, -3, 3, 1) };
  if (voiceVariable !== undefined) guard.voiceVariable = voiceVariable;
  return guard;
}

function readStream(value: unknown): SidStream | undefined {
  if (!isObject(value)) return undefined;
  const { data, frames } = value;
  if (typeof data !== 'string' || !/^(?:[0-9a-f]{2})*$/.test(data)) return undefined;
  if (!Number.isInteger(frames) || (frames as number) < 1 || (frames as number) > MAX_STREAM_FRAMES) return undefined;
  const stream: SidStream = {
    data,
    frames: frames as number,
    rateHz: numberIn(value.rateHz, 1, 1000, 50),
    startFrame: integerIn(value.startFrame, 0, MAX_STREAM_FRAMES, 0),
    encoding: value.encoding === 'pairs' ? 'pairs' : 'mask',
  };
  const { loopStart, loopFrames } = value;
  if (
    Number.isInteger(loopStart) &&
    Number.isInteger(loopFrames) &&
    (loopStart as number) >= 0 &&
    (loopFrames as number) >= 1 &&
    (loopStart as number) + (loopFrames as number) <= stream.frames
  ) {
    stream.loopStart = loopStart as number;
    stream.loopFrames = loopFrames as number;
  }
  return stream;
}

function knownIds(patterns: readonly SidPattern[]): Set<number> {
  return new Set(patterns.map((pattern) => pattern.id));
}

/** A parsed JSON value as a tune: refused when format, version or name is wrong, else repaired. */
export function sidTuneFromJson(value: unknown): SidTune {
  if (!isObject(value) || value.format !== SID_MUSIC_FORMAT || value.version !== SID_MUSIC_VERSION || typeof value.name !== 'string') {
    throw new Error(INVALID_SID_MUSIC);
  }
  const filter = isObject(value.filter) ? value.filter : {};
  const instrumentList = list(value.instruments).slice(0, MAX_INSTRUMENTS);
  const patternList = list(value.patterns).slice(0, MAX_PATTERNS);
  const instruments = instrumentList.length > 0 ? instrumentList.map(readInstrument) : fallbackInstruments();
  const patterns = patternList.length > 0 ? patternList.map(readPattern) : fallbackPatterns();
  const ids = knownIds(patterns);
  const order = list(value.order)
    .filter((id): id is number => ids.has(id as number))
    .slice(0, MAX_ORDER);
  const patternEnabled = [...new Set(list(value.patternEnabled).filter((id): id is number => ids.has(id as number)))].slice(0, MAX_PATTERNS);
  const voices = list(value.voiceEnabled);

  const tune: SidTune = {
    format: SID_MUSIC_FORMAT,
    version: SID_MUSIC_VERSION,
    name: value.name,
    author: typeof value.author === 'string' ? value.author : '',
    model: value.model === '8580' ? '8580' : '6581',
    clock: value.clock === 'ntsc' ? 'ntsc' : 'pal',
    bpm: integerIn(value.bpm, 30, 300, 125),
    speed: integerIn(value.speed, 1, 16, 6),
    masterVolume: integerIn(value.masterVolume, 0, 15, 15),
    filter: {
      mode: isFilterMode(filter.mode) ? filter.mode : 'lowpass',
      cutoff: integerIn(filter.cutoff, 0, 2047, 1180),
      resonance: integerIn(filter.resonance, 0, 15, 7),
    },
    instruments,
    patterns,
    order: order.length > 0 ? order : [patterns[0].id],
    loop: value.loop !== false,
    voiceEnabled: [voices[0] !== false, voices[1] !== false, voices[2] !== false],
    patternEnabled,
  };
  const guard = readVoiceStealGuard(value.voiceStealGuard);
  if (guard) tune.voiceStealGuard = guard;
  const tuning = integerIn(value.tuningCents, -100, 100, 0);
  if (tuning !== 0) tune.tuningCents = tuning;
  const stream = readStream(value.stream);
  if (stream) tune.stream = stream;
  return tune;
}

/** The tune, its patterns, a pattern, its rows, a row and a cell. */
const SID_TUNE_FILE = { name: 'SID music project', invalid: INVALID_SID_MUSIC, maxDepth: 6 };

/** A .c64music.json text as a tune; every refusal is an Error whose message is one sentence. */
export function readSidTune(text: string): SidTune {
  return sidTuneFromJson(parseJsonOf(text, SID_TUNE_FILE));
}

function cellJson(cell: SidCell): Json {
  return { note: cell.note, instrument: cell.instrument, effect: cell.effect };
}

function instrumentJson(instrument: SidInstrument): Json {
  return {
    id: instrument.id,
    name: instrument.name,
    waveform: instrument.waveform,
    pulseWidth: instrument.pulseWidth,
    attack: instrument.attack,
    decay: instrument.decay,
    sustain: instrument.sustain,
    release: instrument.release,
    gateTicks: instrument.gateTicks,
    arpeggio: [...instrument.arpeggio],
    arpeggioRate: instrument.arpeggioRate,
    vibratoDepth: instrument.vibratoDepth,
    vibratoSpeed: instrument.vibratoSpeed,
    vibratoDelay: instrument.vibratoDelay,
    vibratoPhase: instrument.vibratoPhase,
    pulseModDepth: instrument.pulseModDepth,
    pulseModSpeed: instrument.pulseModSpeed,
    ringMod: instrument.ringMod,
    sync: instrument.sync,
    filter: instrument.filter,
    hardRestart: instrument.hardRestart,
    waveTable: instrument.waveTable.map((step) => ({ tick: step.tick, waveform: step.waveform })),
  };
}

function guardJson(guard: VoiceStealGuard): Json {
  const json: Json = { busy: guard.busy };
  if (guard.voiceVariable !== undefined) json.voiceVariable = guard.voiceVariable;
  json.skips = [...guard.skips];
  json.voiceVariableOffset = guard.voiceVariableOffset;
  return json;
}

function streamJson(stream: SidStream): Json {
  const json: Json = { data: stream.data, frames: stream.frames, rateHz: stream.rateHz, startFrame: stream.startFrame };
  if (stream.loopStart !== undefined && stream.loopFrames !== undefined) {
    json.loopStart = stream.loopStart;
    json.loopFrames = stream.loopFrames;
  }
  json.encoding = stream.encoding;
  return json;
}

/** The tune as JSON in the workshop's key order. */
export function sidTuneToJson(tune: SidTune): Json {
  const json: Json = {
    format: SID_MUSIC_FORMAT,
    version: SID_MUSIC_VERSION,
    name: tune.name,
    author: tune.author,
    model: tune.model,
    clock: tune.clock,
    bpm: tune.bpm,
    speed: tune.speed,
    masterVolume: tune.masterVolume,
    filter: { mode: tune.filter.mode, cutoff: tune.filter.cutoff, resonance: tune.filter.resonance },
    instruments: tune.instruments.map(instrumentJson),
    patterns: tune.patterns.map((pattern) => ({ id: pattern.id, name: pattern.name, rows: pattern.rows.map((row) => row.map(cellJson)) })),
    order: [...tune.order],
    loop: tune.loop,
    voiceEnabled: [...tune.voiceEnabled],
    patternEnabled: [...tune.patternEnabled],
  };
  if (tune.voiceStealGuard) json.voiceStealGuard = guardJson(tune.voiceStealGuard);
  if (tune.tuningCents !== undefined && tune.tuningCents !== 0) json.tuningCents = tune.tuningCents;
  if (tune.stream) json.stream = streamJson(tune.stream);
  return json;
}

/** The file text: two-space indentation and one closing line feed. */
export function writeSidTune(tune: SidTune): string {
  return `${JSON.stringify(sidTuneToJson(tune), null, 2)}\n`;
}
