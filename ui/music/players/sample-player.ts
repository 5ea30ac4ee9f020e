// The Amiga sample player include: the song's samples replayed from chip RAM by Paula's DMA,
// sample-less instruments on the chip's square wave, and every note shaped by its instrument's
// amplitude envelope, walked once per 50 Hz tick into the voice's volume register. The sample
// data travels beside the include as the song's sample bank and is embedded in chunks.
// Song and target in, text out; nothing here touches the DOM or the host.
import { includeHeaderLine } from '../../assets/frame/include-header';
import { isFlatEnvelope } from '../song/envelope';
import { notePeriod, PAULA_CLOCK, sampleBankName } from '../song/paula';
import type { AmigaEnvelope, AmigaSample, Song } from '../song/song-model';
import { cellInstrument, commentName, enabledLanes, isPlayedNote, NO_EVENTS_COMMENT, noteNumber, playerTimeline, portableNote, roundHalfUp, tableBlock, U16_MAX } from './player-common';

/** The most bytes one voice replays (Paula's length register counts words up to 65535, minus one). */
export const MAX_SAMPLE_BYTES = 65534;
/** The bank is embedded in chunks of at most this many bytes. */
export const BANK_CHUNK_BYTES = 65535;
/** Paula's fastest period: a note here plays at the DMA's highest rate. */
export const FASTEST_PERIOD = 124;
/** Envelope index × 4 + segment must fit the player's 8-bit index. */
const MAX_ENVELOPES = 64;
/** Sample numbers are 8-bit in the player's tables. */
const MAX_SAMPLES = 255;
const NO_SUSTAIN = 255;
const SUMMARY_EVENTS = 24;

export interface SampleEvent {
  row: number;
  voice: number;
  /** 0 a note, 1 a rest. */
  kind: 0 | 1;
  /** 1-based position in the sample tables; 0 for the square wave (and for rests). */
  sample: number;
  period: number;
  note: string;
  level: number;
  /** Ticks until a one-shot sample is cut; 0 when it loops or holds. */
  frames: number;
  envelope: number;
}

export interface SampleTableEntry {
  id: number;
  /** Where the replayed bytes start in the bank. */
  start: number;
  /** How many bytes a voice replays: the loop, or the whole (capped) one-shot. */
  bytes: number;
  volume: number;
  /** Bytes a one-shot plays: its length, capped to what one voice and the sample's data allow. */
  playLength: number;
  loops: boolean;
}

export interface EnvelopeEntry {
  levels: number[];
  rates: number[];
  /** 255 without a sustain segment, else the segment 0..3 held until the note is released. */
  hold: number;
}

export interface BankChunk {
  offset: number;
  count: number;
}

export interface SamplePlayerPlan {
  events: SampleEvent[];
  samples: SampleTableEntry[];
  envelopes: EnvelopeEntry[];
  bankBytes: number;
  chunks: BankChunk[];
  dropped: number;
  /** Samples longer than one voice can replay. */
  long: number;
}

const ORGAN: EnvelopeEntry = { levels: [64, 64, 64, 64], rates: [0, 0, 0, 0], hold: NO_SUSTAIN };

function clampInt(value: number, low: number, high: number): number {
  if (!Number.isFinite(value)) return low;
  return Math.min(high, Math.max(low, roundHalfUp(value)));
}

/** Sample data lengths by sample: an edit that leaves a sample alone keeps its object. */
const dataLengths = new WeakMap<AmigaSample, number>();

function sampleDataBytes(sample: AmigaSample): number {
  let bytes = dataLengths.get(sample);
  if (bytes === undefined) {
    bytes = base64ByteLength(sample.data);
    dataLengths.set(sample, bytes);
  }
  return bytes;
}

/** Bytes a Base64 text decodes to, counted without decoding it (the bank decodes it once). */
export function base64ByteLength(data: string): number {
  const clean = data.replace(/[\t\n\f\r ]/g, '');
  const padding = clean.endsWith('==') ? 2 : clean.endsWith('=') ? 1 : 0;
  return Math.max(0, Math.floor((clean.length * 3) / 4) - padding);
}

/** The bank's chunks: 65535 bytes each, the last one shorter; none for an empty bank. */
export function bankChunks(bankBytes: number): BankChunk[] {
  const chunks: BankChunk[] = [];
  for (let offset = 0; offset < bankBytes; offset += BANK_CHUNK_BYTES) chunks.push({ offset, count: Math.min(BANK_CHUNK_BYTES, bankBytes - offset) });
  return chunks;
}

/**
 * The sample tables and the bank's length: samples in id order, each at its offset in the bank
 * (data padded to an even length). A voice replays at most 65534 bytes, and never more than the
 * sample's data holds, so no entry points past its own bytes.
 */
export function sampleTables(song: Pick<Song, 'amigaSamples'>): { samples: SampleTableEntry[]; bankBytes: number; long: number } {
  const sorted = [...(song.amigaSamples ?? [])].sort((a, b) => a.id - b.id);
  const samples: SampleTableEntry[] = [];
  let offset = 0;
  let long = 0;
  for (const sample of sorted) {
    const dataBytes = sampleDataBytes(sample);
    const length = Math.max(0, Math.floor(sample.lengthBytes));
    if (length > MAX_SAMPLE_BYTES) long++;
    const playLength = Math.min(length, MAX_SAMPLE_BYTES, dataBytes);
    const loops = sample.loopLengthBytes > 2;
    let start = offset;
    let bytes = playLength;
    if (loops) {
      const loopStart = clampInt(sample.loopStartBytes, 0, Math.max(0, playLength - 2));
      start = offset + loopStart;
      bytes = clampInt(sample.loopLengthBytes, 0, playLength - loopStart);
    }
    samples.push({ id: sample.id, start, bytes, volume: clampInt(sample.volume, 0, 64), playLength, loops });
    offset += dataBytes + (dataBytes % 2);
  }
  return { samples, bankBytes: offset, long };
}

function envelopeEntry(envelope: AmigaEnvelope): EnvelopeEntry {
  const sustain = envelope.sustain;
  return {
    levels: envelope.levels.map((level) => clampInt(level, 0, 64)),
    rates: envelope.rates.map((rate) => clampInt(rate, 0, 255)),
    hold: Number.isInteger(sustain) && sustain >= 0 && sustain <= 3 ? sustain : NO_SUSTAIN,
  };
}

function sameEnvelope(a: EnvelopeEntry, b: EnvelopeEntry): boolean {
  return a.hold === b.hold && a.levels.every((level, i) => level === b.levels[i]) && a.rates.every((rate, i) => rate === b.rates[i]);
}

/** Everything the text is written from: events, sample and envelope tables, bank chunks, counts. */
export function samplePlayerPlan(song: Song): SamplePlayerPlan {
  const { samples, bankBytes, long } = sampleTables(song);
  const positionOf = new Map<number, number>();
  samples.slice(0, MAX_SAMPLES).forEach((entry, i) => positionOf.set(entry.id, i + 1));
  const byId = new Map<number, AmigaSample>((song.amigaSamples ?? []).map((sample) => [sample.id, sample]));
  const envelopes: EnvelopeEntry[] = [ORGAN];
  // Each envelope object is looked up once, however many notes play it.
  const known = new Map<AmigaEnvelope, number>();
  const envelopeIndex = (envelope: AmigaEnvelope | undefined): number => {
    if (isFlatEnvelope(envelope)) return 0;
    const seen = known.get(envelope!);
    if (seen !== undefined) return seen;
    const index = listEnvelope(envelope!);
    known.set(envelope!, index);
    return index;
  };
  const listEnvelope = (envelope: AmigaEnvelope): number => {
    const entry = envelopeEntry(envelope);
    const found = envelopes.findIndex((listed, i) => i > 0 && sameEnvelope(listed, entry));
    if (found > 0) return found;
    // A song with more shapes than the player can index plays the rest unshaped.
    if (envelopes.length >= MAX_ENVELOPES) return 0;
    envelopes.push(entry);
    return envelopes.length - 1;
  };

  const events: SampleEvent[] = [];
  const shapes = new Map<SampleEvent, AmigaEnvelope | undefined>();
  let dropped = 0;
  const lanes = enabledLanes(song);
  // Note numbers and periods repeat all through a song: each is worked out once.
  const midiOf = new Map<string, number | null>();
  const periodOf = new Map<string, number>();
  playerTimeline(song, U16_MAX).rows.forEach((row, rowIndex) => {
    let taken = 0;
    for (const lane of lanes) {
      const cell = row[lane];
      if (!isPlayedNote(cell.note)) continue;
      const instrument = cellInstrument(song, cell.instrument);
      if (!instrument) continue;
      const voice = lane % 4;
      if (taken & (1 << voice)) {
        dropped++;
        continue;
      }
      taken |= 1 << voice;
      let midi = midiOf.get(cell.note);
      if (midi === undefined) {
        midi = noteNumber(cell.note);
        midiOf.set(cell.note, midi);
      }
      const sample = instrument.sample === undefined ? undefined : byId.get(instrument.sample);
      const position = sample ? (positionOf.get(sample.id) ?? 0) : 0;
      const entry = position > 0 ? samples[position - 1] : undefined;
      // Paula reads a length of 0 as its longest, so a sample with nothing to replay plays the square wave.
      const played = entry && entry.bytes >= 2 ? entry : undefined;
      let period = 0;
      if (played) {
        if (cell.period !== undefined && Number.isFinite(cell.period)) period = clampInt(cell.period, 0, 65535);
        else if (midi !== null) {
          const key = `${played.id}:${midi}`;
          period = periodOf.get(key) ?? notePeriod(midi, sample);
          periodOf.set(key, period);
        }
      }
      const level = clampInt(cell.volume !== undefined && Number.isFinite(cell.volume) ? cell.volume : instrument.sustain * 64, 0, 64);
      const frames = played && !played.loops ? Math.max(1, roundHalfUp((played.playLength * period * 50) / PAULA_CLOCK)) : 0;
      const event: SampleEvent = {
        row: rowIndex,
        voice,
        kind: 0,
        sample: played ? position : 0,
        period,
        note: portableNote(cell.note),
        level,
        frames: Math.min(65535, frames),
        envelope: 0,
      };
      events.push(event);
      shapes.set(event, instrument.envelope);
    }
    for (const lane of lanes) {
      const cell = row[lane];
      if (cell.note !== 'OFF' || !cellInstrument(song, cell.instrument)) continue;
      const voice = lane % 4;
      if (taken & (1 << voice)) continue;
      taken |= 1 << voice;
      events.push({ row: rowIndex, voice, kind: 1, sample: 0, period: 0, note: 'NOTE_C4', level: 0, frames: 0, envelope: 0 });
    }
  });
  events.sort((a, b) => a.row - b.row || a.voice - b.voice);
  // The event cursor and count are 16-bit: a song longer than that plays its first 65535 events.
  events.length = Math.min(events.length, U16_MAX);
  // Envelopes join the list in the order the sorted events first use them.
  for (const event of events) if (event.kind === 0) event.envelope = envelopeIndex(shapes.get(event));
  return { events, samples: samples.slice(0, MAX_SAMPLES), envelopes, bankBytes, chunks: bankChunks(bankBytes), dropped, long };
}

function summaryLine(events: readonly SampleEvent[]): string {
  if (events.length === 0) return NO_EVENTS_COMMENT;
  const shown = events.slice(0, SUMMARY_EVENTS).map((event) => `${event.row}:${event.voice}=${event.kind === 1 ? 'OFF' : event.sample === 0 ? 'square' : event.sample}`);
  return `' what the player does, as row:voice=sample: ${shown.join(' ')}${events.length > SUMMARY_EVENTS ? ' ...' : ''}`;
}

/** The include text of the sample player; it ends with the last ENDPROC, without a line feed. */
export function samplePlayerText(song: Song, target = 'amiga'): string {
  const plan = samplePlayerPlan(song);
  const { events, samples, envelopes, chunks } = plan;
  const bank = sampleBankName(song);
  const rows = Math.max(1, playerTimeline(song, U16_MAX).rows.length);
  const lanes = enabledLanes(song).length;
  const notes = events.filter((event) => event.kind === 0);
  const square = notes.filter((event) => event.sample === 0).length;
  const fast = notes.filter((event) => event.sample > 0 && event.period === FASTEST_PERIOD).length;
  const rests = events.length - notes.length;
  const column = <K extends keyof SampleEvent>(key: K) => events.map((event) => event[key]);

  const lines: string[] = [
    `' Generated by GlimbyStudio Music Workshop for the Amiga · ${commentName(song)}`,
    "' Four-voice Paula DMA player: call MUSIC_INIT once, then MUSIC_TICK once per game frame.",
    "' Every note is a sample replayed from chip RAM with AMIGA_SAMPLE_PLAY, at the",
    "' period the module wrote, so this plays the instruments the song came with",
    "' rather than the chip's built-in square wave.",
    "' Each voice also walks its instrument's amplitude envelope every tick, writing",
    "' AUDxVOL directly - Paula has no envelope generator, so a shaped note is the CPU",
    "' four level targets, four rates and a sustain point the note is released from.",
    "' MUSIC_VOLUME is the master level, 0-64 and 64 at start-up. MUSIC_SET_VOLUME,",
    "' MUSIC_VOLUME_UP and MUSIC_VOLUME_DOWN change it and re-level the notes that are",
    "' already sounding, writing AUDxVOL directly so a held note does not click.",
    "'",
    `' ${lanes} lane(s) enabled, ${samples.length} sample(s), ${plan.bankBytes} bytes of sample data.`,
    `' ${envelopes.length - 1} amplitude envelope(s) in use, walked once per tick into AUDxVOL.`,
    "' The sample bank is embedded below and copied into chip RAM once, in MUSIC_INIT.",
  ];
  if (square > 0) lines.push(`' ${square} note(s) play on an instrument with no sample and use PAULA.SOUND.`);
  if (fast > 0) lines.push(`' ${fast} note(s) are faster than Paula's DMA can fetch and play at its highest rate.`);
  if (rests > 0) lines.push(`' ${rests} rest(s) release a voice: one whose instrument has a sustain point fades over its release instead of being cut.`);
  if (plan.long > 0) lines.push(`' ${plan.long} sample(s) are longer than the 65534 bytes one voice can replay and play only their beginning.`);
  if (plan.dropped > 0) lines.push(`' ${plan.dropped} note(s) were dropped where more than four lanes asked for one voice.`);
  lines.push(summaryLine(events));
  chunks.forEach((chunk, t) => lines.push(`@INCLUDE_FILE MUSIC_SAMPLE_BANK_${t} "${bank}" OFFSET ${chunk.offset} COUNT ${chunk.count}`));
  lines.push(
    '',
    `CONST MUSIC_ROWS AS U16 = ${rows}`,
    `CONST MUSIC_SPEED AS U8 = ${song.speed}`,
    `CONST MUSIC_LOOP AS U8 = ${song.loop ? 1 : 0}`,
    'CONST MUSIC_VOICES AS U8 = 4',
    'CONST MUSIC_VOLUME_MAX AS U8 = 64',
    `CONST MUSIC_EVENT_COUNT AS U16 = ${events.length}`,
    `CONST MUSIC_SAMPLE_COUNT AS U8 = ${samples.length}`,
    `CONST MUSIC_BANK_BYTES AS U32 = ${plan.bankBytes}`,
    ...tableBlock('MUSIC_EVENT_ROWS', 'U16', column('row'), 12),
    ...tableBlock('MUSIC_EVENT_VOICES', 'U8', column('voice'), 12),
    "' tone = 0, rest = 1",
    ...tableBlock('MUSIC_EVENT_KINDS', 'U8', column('kind'), 12),
    "' 0 = the built-in square wave, otherwise a sample id",
    ...tableBlock('MUSIC_EVENT_SAMPLES', 'U8', column('sample'), 12),
    ...tableBlock('MUSIC_EVENT_PERIODS', 'U16', column('period'), 12),
    ...tableBlock('MUSIC_EVENT_NOTES', 'U8', column('note'), 12),
    ...tableBlock('MUSIC_EVENT_LEVELS', 'U8', column('level'), 12),
    "' frames until a one-shot sample is cut; 0 means it loops or holds",
    ...tableBlock('MUSIC_EVENT_FRAMES', 'U16', column('frames'), 12),
    "' where each sample starts in the bank, how many bytes it plays, and its level",
    ...tableBlock('MUSIC_SAMPLE_START', 'U32', samples.map((entry) => entry.start), 8),
    ...tableBlock('MUSIC_SAMPLE_BYTES', 'U16', samples.map((entry) => entry.bytes), 8),
    ...tableBlock('MUSIC_SAMPLE_VOLUME', 'U8', samples.map((entry) => entry.volume), 8),
    `CONST MUSIC_ENV_COUNT AS U8 = ${envelopes.length}`,
    "' 255 = the note holds the last level instead of waiting to be released",
    ...tableBlock('MUSIC_ENV_HOLD', 'U8', envelopes.map((entry) => entry.hold), 8),
    "' four levels per envelope, in envelope order; a level is 0-64, as AUDxVOL is",
    ...tableBlock('MUSIC_ENV_LEVELS', 'U8', envelopes.flatMap((entry) => entry.levels), 8),
    "' and four rates, the ticks each level takes to reach at the player's 50 Hz",
    ...tableBlock('MUSIC_ENV_RATES', 'U8', envelopes.flatMap((entry) => entry.rates), 8),
    ...tableBlock('MUSIC_EVENT_ENVS', 'U8', column('envelope'), 8),
    ...VARIABLES,
    ...ENVELOPE_PROCS,
    ...LEVEL_PROCS,
    ...bankLoader(chunks),
    ...RUN_PROCS,
  );
  return includeHeaderLine('music', song.name, target) + lines.join('\n');
}

const VARIABLES = [
  'MUSIC_ROW AS U16',
  'MUSIC_TICK_UNITS AS U8',
  'MUSIC_TICK_LAST AS U32',
  'MUSIC_PLAYING AS U8',
  'MUSIC_EVENT_CURSOR AS U16',
  "' The clock: rows, envelopes and one-shot countdowns are all counted in the",
  "' tracker's own ticks, which are 50 Hz because that is what every module was",
  "' written against. MUSIC_TICK is called once per frame by the program, and a",
  "' frame is NOT a tick - the frame is the vertical blank, 50 Hz on a PAL machine",
  "' and 60 on an NTSC one. Counting the calls would play an NTSC machine a fifth",
  "' too fast, so the player paces itself from TICKS, the runtime's free-running",
  "' 50 Hz clock, and each call runs however many ticks have actually gone by.",
  "' Nothing is dropped when a frame is slow: the ticks are still spent.",
  "' The master level, 0-64, shared by all four voices.",
  'MUSIC_VOLUME AS U8 = 64',
  'MUSIC_BUFFER AS ADDR',
  'MUSIC_BUFFER_OK AS U8',
  'DIM MUSIC_VOICE_LEVEL[3] AS U8',
  'DIM MUSIC_VOICE_SAMPLE[3] AS U8',
  'DIM MUSIC_VOICE_FRAMES[3] AS U16',
  "' 1 while a note owns the voice, 0 once it has been silenced or has ended.",
  "' The envelope follows this rather than the sample id, because a note on the",
  "' chip's square wave has an envelope too.",
  'DIM MUSIC_VOICE_ACTIVE[3] AS U8',
  'DIM MUSIC_VOICE_ENV[3] AS U8',
  'DIM MUSIC_VOICE_ENV_STAGE[3] AS U8',
  'DIM MUSIC_VOICE_ENV_RELEASING[3] AS U8',
  'DIM MUSIC_VOICE_ENV_UP[3] AS U8',
  "' The envelope's level is carried as level * 256 so a segment can step by a",
  "' fraction of a level per tick: a 64-level ramp over 40 ticks is a ramp, not",
  "' a staircase of two-level jumps. It is divided back down to 0-64 when the",
  "' register is written.",
  'DIM MUSIC_VOICE_ENV_LEVEL[3] AS U16',
  'DIM MUSIC_VOICE_ENV_STEP[3] AS U16',
  'DIM MUSIC_VOICE_ENV_TARGET[3] AS U16',
  'DIM MUSIC_VOICE_ENV_FRAMES[3] AS U16',
  "' AUD0VOL is $DFF0A8, and each voice's registers start $10 bytes apart.",
  'CONST MUSIC_AUDVOL_BASE = $DFF0A8',
  '',
];

const ENVELOPE_PROCS = [
  'PROC MUSIC_SILENCE_VOICE(V AS U8)',
  '    SOUND_OFF V',
  '    MUSIC_VOICE_FRAMES[V] = 0',
  '    MUSIC_VOICE_ACTIVE[V] = 0',
  'ENDPROC',
  '',
  "' Write the level straight into the voice's volume register: the envelope's",
  "' own level times the note's level times the master level, all three on the",
  "' 0-64 scale the register uses, so the result is the register's value. DPOKE",
  "' keeps the period and DMA untouched, so a level change is heard on a note",
  "' that is already held instead of waiting for the voice's next event.",
  'PROC MUSIC_LEVEL_VOICE(V AS U8)',
  '    L AS U8',
  '',
  '    IF MUSIC_VOICE_ACTIVE[V] = 1 THEN',
  '        L = U8(MUSIC_VOICE_ENV_LEVEL[V] / 256)',
  '        L = U8(U16(L) * U16(MUSIC_VOICE_LEVEL[V]) / MUSIC_VOLUME_MAX)',
  '        DPOKE MUSIC_AUDVOL_BASE + V * 16, U8(U16(L) * U16(MUSIC_VOLUME) / MUSIC_VOLUME_MAX)',
  '    ENDIF',
  'ENDPROC',
  '',
  "' Point the voice at one segment of its envelope: where it is going, how many",
  "' ticks that takes, and the per-tick step that gets it there. The step is",
  "' truncated, so the level can land just short of the target and the segment's",
  "' end sets it exactly - see MUSIC_ENV_ADVANCE.",
  'PROC MUSIC_ENV_SEGMENT(V AS U8, S AS U8)',
  '    E AS U8',
  '    I AS U8',
  '    T AS U16',
  '    F AS U8',
  '    D AS U16',
  '',
  '    MUSIC_VOICE_ENV_STAGE[V] = S',
  '    E = MUSIC_VOICE_ENV[V]',
  '    I = U8(U16(E) * 4 + S - 1)',
  '    T = U16(MUSIC_ENV_LEVELS(I)) * 256',
  '    F = MUSIC_ENV_RATES(I)',
  '    MUSIC_VOICE_ENV_TARGET[V] = T',
  '    MUSIC_VOICE_ENV_FRAMES[V] = U16(F)',
  '    IF T >= MUSIC_VOICE_ENV_LEVEL[V] THEN',
  '        MUSIC_VOICE_ENV_UP[V] = 1',
  '        D = U16(T - MUSIC_VOICE_ENV_LEVEL[V])',
  '    ELSE',
  '        MUSIC_VOICE_ENV_UP[V] = 0',
  '        D = U16(MUSIC_VOICE_ENV_LEVEL[V] - T)',
  '    ENDIF',
  '    IF F = 0 THEN',
  "        ' A rate of zero is not a slow ramp, it is \"be there now\".",
  '        MUSIC_VOICE_ENV_LEVEL[V] = T',
  '        MUSIC_VOICE_ENV_STEP[V] = 0',
  // The level is there now; one step of nothing makes the next envelope tick (the same tick
  // when the note or its release starts on it) end the segment through MUSIC_ENV_ADVANCE,
  // which is defined below this procedure.
  '        MUSIC_VOICE_ENV_FRAMES[V] = 1',
  '    ELSE',
  '        MUSIC_VOICE_ENV_STEP[V] = U16(D / U16(F))',
  '    ENDIF',
  '    MUSIC_LEVEL_VOICE V',
  'ENDPROC',
  '',
  "' A note begins at silence and walks the envelope from its first level, so the",
  "' voice is given its shape from the first frame rather than a click of full",
  "' level that the next frame has to undo.",
  'PROC MUSIC_ENV_START(V AS U8, E AS U8)',
  '    MUSIC_VOICE_ACTIVE[V] = 1',
  '    MUSIC_VOICE_ENV[V] = E',
  '    MUSIC_VOICE_ENV_RELEASING[V] = 0',
  '    MUSIC_VOICE_ENV_STAGE[V] = 0',
  '    MUSIC_VOICE_ENV_FRAMES[V] = 0',
  '    MUSIC_VOICE_ENV_LEVEL[V] = 0',
  '    MUSIC_ENV_SEGMENT V, 1',
  'ENDPROC',
  '',
  "' The segment that just ran has finished. Either this is where the instrument",
  "' waits for its note to end, or there is another level to walk to, or the",
  "' envelope is over and its last level is held.",
  'PROC MUSIC_ENV_ADVANCE(V AS U8)',
  '    E AS U8',
  '    S AS U8',
  '',
  "    ' The integer step cannot always land exactly on the target.",
  '    MUSIC_VOICE_ENV_LEVEL[V] = MUSIC_VOICE_ENV_TARGET[V]',
  '    MUSIC_LEVEL_VOICE V',
  '    E = MUSIC_VOICE_ENV[V]',
  '    S = MUSIC_VOICE_ENV_STAGE[V]',
  '    IF MUSIC_ENV_HOLD(E) = U8(S - 1) THEN',
  "        ' The sustain point: hold this level until the note is released.",
  '        MUSIC_VOICE_ENV_STAGE[V] = 0',
  '    ELIF S >= 4 THEN',
  '        IF MUSIC_VOICE_ENV_RELEASING[V] = 1 THEN',
  "            ' The release has run to its end, so the note is over.",
  '            MUSIC_SILENCE_VOICE V',
  '        ELSE',
  "            ' No sustain point, so the whole envelope has played and its last",
  "            ' level is held for as long as the note lasts.",
  '            MUSIC_VOICE_ENV_STAGE[V] = 0',
  '        ENDIF',
  '    ELSE',
  '        MUSIC_ENV_SEGMENT V, U8(S + 1)',
  '    ENDIF',
  'ENDPROC',
  '',
  "' A note has ended - an OFF cell, or the next note on the lane took the voice.",
  "' An instrument with a release runs the segments after its sustain point and",
  "' fades; one with no sustain point has nothing left to play and is cut.",
  'PROC MUSIC_ENV_RELEASE(V AS U8)',
  '    H AS U8',
  '',
  '    IF MUSIC_VOICE_ACTIVE[V] = 0 THEN RETURN',
  '    H = MUSIC_ENV_HOLD(MUSIC_VOICE_ENV[V])',
  '    IF H >= 3 THEN',
  '        MUSIC_SILENCE_VOICE V',
  '    ELSE',
  '        MUSIC_VOICE_ENV_RELEASING[V] = 1',
  '        MUSIC_ENV_SEGMENT V, U8(H + 2)',
  '    ENDIF',
  'ENDPROC',
  '',
  "' One tick of every sounding voice's envelope. Called once per tracker tick,",
  "' after the row's events, so a note that starts this tick is already on its",
  "' first segment when the tick's step is taken.",
  'PROC MUSIC_ENV_TICK',
  '    V AS U8',
  '    C AS U16',
  '',
  '    FOR V = 0 TO 3',
  '        IF MUSIC_VOICE_ACTIVE[V] = 1 THEN',
  '            IF MUSIC_VOICE_ENV_FRAMES[V] > 0 THEN',
  '                C = MUSIC_VOICE_ENV_LEVEL[V]',
  '                IF MUSIC_VOICE_ENV_UP[V] = 1 THEN',
  '                    C = U16(C + MUSIC_VOICE_ENV_STEP[V])',
  '                    IF C >= MUSIC_VOICE_ENV_TARGET[V] THEN C = MUSIC_VOICE_ENV_TARGET[V]',
  '                ELSE',
  "                    ' Guarded so the subtraction cannot wrap a 16-bit unsigned",
  "                    ' level round to the top.",
  '                    IF C <= MUSIC_VOICE_ENV_STEP[V] THEN',
  '                        C = MUSIC_VOICE_ENV_TARGET[V]',
  '                    ELSE',
  '                        C = U16(C - MUSIC_VOICE_ENV_STEP[V])',
  '                        IF C <= MUSIC_VOICE_ENV_TARGET[V] THEN C = MUSIC_VOICE_ENV_TARGET[V]',
  '                    ENDIF',
  '                ENDIF',
  '                MUSIC_VOICE_ENV_LEVEL[V] = C',
  '                MUSIC_LEVEL_VOICE V',
  '                MUSIC_VOICE_ENV_FRAMES[V] = U16(MUSIC_VOICE_ENV_FRAMES[V] - 1)',
  '                IF MUSIC_VOICE_ENV_FRAMES[V] = 0 THEN MUSIC_ENV_ADVANCE V',
  '            ENDIF',
  '        ENDIF',
  '    NEXT V',
  'ENDPROC',
  '',
];

const LEVEL_PROCS = [
  'PROC MUSIC_SET_VOLUME(V AS U8)',
  '    IF V > MUSIC_VOLUME_MAX THEN V = MUSIC_VOLUME_MAX',
  '    MUSIC_VOLUME = V',
  '    MUSIC_LEVEL_VOICE 0',
  '    MUSIC_LEVEL_VOICE 1',
  '    MUSIC_LEVEL_VOICE 2',
  '    MUSIC_LEVEL_VOICE 3',
  'ENDPROC',
  '',
  'PROC MUSIC_VOLUME_UP',
  '    IF MUSIC_VOLUME < MUSIC_VOLUME_MAX THEN MUSIC_SET_VOLUME U8(MUSIC_VOLUME + 1)',
  'ENDPROC',
  '',
  'PROC MUSIC_VOLUME_DOWN',
  '    IF MUSIC_VOLUME > 0 THEN MUSIC_SET_VOLUME U8(MUSIC_VOLUME - 1)',
  'ENDPROC',
  '',
];

function bankLoader(chunks: readonly BankChunk[]): string[] {
  return [
    "' Allocate the chip-RAM buffer and copy the embedded bank into it. DMA can",
    "' only read chip RAM, and the bank is in the program, so this copy is what",
    "' makes the samples playable. If the allocation fails the song stays silent",
    "' rather than writing to an address that is not there.",
    'PROC MUSIC_LOAD_BANK',
    '    IF MUSIC_BANK_BYTES = 0 THEN',
    "        ' A song with no samples at all - an envelope on the chip's square wave",
    "        ' - has nothing to copy. Asking for a zero-byte chip buffer would be",
    "        ' answered with 0, which the guard below reads as a failed allocation.",
    '        MUSIC_BUFFER = 0',
    '        MUSIC_BUFFER_OK = 0',
    '    ELSE',
    '        MUSIC_BUFFER = AMIGA_SAMPLE_BUFFER(MUSIC_BANK_BYTES)',
    '        IF MUSIC_BUFFER = 0 THEN',
    '            MUSIC_BUFFER_OK = 0',
    '        ELSE',
    '            MUSIC_BUFFER_OK = 1',
    ...chunks.map((chunk, t) => `    MEMMOVE MUSIC_SAMPLE_BANK_${t}_ADDR, MUSIC_BUFFER + ${chunk.offset}, ${chunk.count}`),
    '        ENDIF',
    '    ENDIF',
    'ENDPROC',
    '',
  ];
}

const RUN_PROCS = [
  'PROC MUSIC_INIT',
  '    SOUND_ALL_OFF',
  '    MUSIC_LOAD_BANK',
  '    MUSIC_ROW = 0',
  '    MUSIC_TICK_UNITS = 0',
  "    ' Latch the clock here, so the first tick after this is the song's first.",
  '    MUSIC_TICK_LAST = TICKS',
  '    MUSIC_EVENT_CURSOR = 0',
  '    MUSIC_PLAYING = 1',
  '    MUSIC_SILENCE_VOICE 0',
  '    MUSIC_SILENCE_VOICE 1',
  '    MUSIC_SILENCE_VOICE 2',
  '    MUSIC_SILENCE_VOICE 3',
  'ENDPROC',
  '',
  'PROC MUSIC_STOP',
  '    SOUND_ALL_OFF',
  '    MUSIC_SILENCE_VOICE 0',
  '    MUSIC_SILENCE_VOICE 1',
  '    MUSIC_SILENCE_VOICE 2',
  '    MUSIC_SILENCE_VOICE 3',
  '    MUSIC_PLAYING = 0',
  'ENDPROC',
  '',
  "' A one-shot sample has no loop to hold it, and Paula's DMA always wraps, so",
  "' the player counts the sample's own length in ticks and cuts the voice when",
  "' it is done. A looping sample never counts down.",
  'PROC MUSIC_DECAY',
  '    V AS U8',
  '',
  '    FOR V = 0 TO 3',
  '        IF MUSIC_VOICE_FRAMES[V] > 0 THEN',
  '            MUSIC_VOICE_FRAMES[V] = U16(MUSIC_VOICE_FRAMES[V] - 1)',
  '            IF MUSIC_VOICE_FRAMES[V] = 0 THEN MUSIC_SILENCE_VOICE V',
  '        ENDIF',
  '    NEXT V',
  'ENDPROC',
  '',
  'PROC MUSIC_APPLY',
  '    V AS U8',
  '    K AS U8',
  '    S AS U8',
  '',
  '    WHILE MUSIC_EVENT_CURSOR < MUSIC_EVENT_COUNT',
  '        IF MUSIC_EVENT_ROWS[MUSIC_EVENT_CURSOR] > MUSIC_ROW THEN EXIT WHILE',
  '        IF MUSIC_EVENT_ROWS[MUSIC_EVENT_CURSOR] = MUSIC_ROW THEN',
  '            V = MUSIC_EVENT_VOICES[MUSIC_EVENT_CURSOR]',
  '            K = MUSIC_EVENT_KINDS[MUSIC_EVENT_CURSOR]',
  '            IF K = 0 THEN',
  '                S = MUSIC_EVENT_SAMPLES[MUSIC_EVENT_CURSOR]',
  '                MUSIC_VOICE_LEVEL[V] = MUSIC_EVENT_LEVELS[MUSIC_EVENT_CURSOR]',
  '                MUSIC_VOICE_SAMPLE[V] = S',
  '                MUSIC_VOICE_FRAMES[V] = MUSIC_EVENT_FRAMES[MUSIC_EVENT_CURSOR]',
  '                IF S = 0 THEN',
  "                    ' No sample on this instrument: the chip's own square wave.",
  '                    PAULA.SOUND V, PAULA.NOTE_PERIOD(MUSIC_EVENT_NOTES[MUSIC_EVENT_CURSOR]), U8(U16(MUSIC_VOICE_LEVEL[V]) * U16(MUSIC_VOLUME) / MUSIC_VOLUME_MAX)',
  '                ELIF MUSIC_BUFFER_OK = 1 THEN',
  '                    AMIGA_SAMPLE_PLAY V, MUSIC_BUFFER + MUSIC_SAMPLE_START(S - 1), MUSIC_SAMPLE_BYTES(S - 1), MUSIC_EVENT_PERIODS[MUSIC_EVENT_CURSOR], U8(U16(MUSIC_VOICE_LEVEL[V]) * U16(MUSIC_VOLUME) / MUSIC_VOLUME_MAX)',
  '                ENDIF',
  "                ' The note's shape: from silence through the instrument's own",
  "                ' levels, which also sets the voice's level for this frame.",
  '                MUSIC_ENV_START V, MUSIC_EVENT_ENVS[MUSIC_EVENT_CURSOR]',
  '            ELSE',
  '                MUSIC_ENV_RELEASE V',
  '            ENDIF',
  '        ENDIF',
  '        MUSIC_EVENT_CURSOR = MUSIC_EVENT_CURSOR + 1',
  '    ENDWHILE',
  'ENDPROC',
  '',
  "' One tracker tick: the events of a row that begins here, then the envelope and",
  "' the one-shot countdown, which are counted in ticks as well.",
  'PROC MUSIC_TICK_ONCE',
  '    IF MUSIC_TICK_UNITS = 0 THEN MUSIC_APPLY',
  '    MUSIC_ENV_TICK',
  '    MUSIC_DECAY',
  '    MUSIC_TICK_UNITS = MUSIC_TICK_UNITS + 1',
  '    IF MUSIC_TICK_UNITS >= MUSIC_SPEED THEN',
  '        MUSIC_TICK_UNITS = 0',
  '        MUSIC_ROW = MUSIC_ROW + 1',
  '        IF MUSIC_ROW >= MUSIC_ROWS THEN',
  '            IF MUSIC_LOOP = 1 THEN',
  '                SOUND_ALL_OFF',
  '                MUSIC_SILENCE_VOICE 0',
  '                MUSIC_SILENCE_VOICE 1',
  '                MUSIC_SILENCE_VOICE 2',
  '                MUSIC_SILENCE_VOICE 3',
  '                MUSIC_ROW = 0',
  '                MUSIC_EVENT_CURSOR = 0',
  '            ELSE',
  '                MUSIC_STOP',
  '            ENDIF',
  '        ENDIF',
  '    ENDIF',
  'ENDPROC',
  '',
  "' Called once per frame by the program. Every tick that has passed since the last",
  "' call is run, so the song keeps the time it was written in whatever the machine's",
  "' frame rate is, and a slow frame spends its ticks rather than losing them.",
  'PROC MUSIC_TICK',
  '    NOW AS U32',
  '',
  '    IF MUSIC_PLAYING = 0 THEN RETURN',
  '    NOW = TICKS',
  '    WHILE NOW > MUSIC_TICK_LAST',
  '        MUSIC_TICK_LAST = MUSIC_TICK_LAST + 1',
  '        MUSIC_TICK_ONCE',
  '        IF MUSIC_PLAYING = 0 THEN RETURN',
  '    ENDWHILE',
  'ENDPROC',
];
