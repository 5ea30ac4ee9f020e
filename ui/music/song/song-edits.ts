// The Music Workshop's edits of a song, each a pure function from song to song: cells typed
// in the grid, patterns and the order, instruments, designed waveforms and envelopes, and
// the checks of what a drop or a typed note may do.
import { targetFamily } from '../../assets/frame/workshops';
import { parseTypedNote } from '../sid/sid-vocabulary';
import { ENVELOPE_PRESETS, withEnvelopeValue, type EnvelopeField, type EnvelopePreset } from './envelope';
import { cleanSongEffect, readSongNote } from './song-format';
import { bytesToBase64, designWaveform, shapeHarmonics, type HarmonicShape } from './paula';
import { emptySongRow, LANES, laneChannel, songPatternName, type Song, type SongCell, type SongInstrument } from './song-model';

export const SAMPLE_NEEDS_AMIGA = "A sample is an Amiga instrument: open an Amiga project to import one, or switch this project's target to the Amiga.";
export const IMPORT_FAILED_TITLE = 'Import failed';
export const IMPORT_FAILED_TEXT =
  'Nothing on screen has changed. This reader opens ProTracker modules (.mod), MIDI and FamiTracker files, and a WAV or 8SVX sample as an Amiga instrument.';
export const DESIGNED_LENGTH = 32;

/** The banner a sample file dropped on a project of this target gets, or null on the Amiga. */
export function sampleDropRefusal(buildTarget: string): string | null {
  return targetFamily(buildTarget) === 'amiga' ? null : SAMPLE_NEEDS_AMIGA;
}

/** A typed note as stored: "" clears, OFF releases, a note with octave 0..8; undefined when unreadable. */
export function typedSongNote(text: string): string | null | undefined {
  if (text.trim() === '') return null;
  const parsed = parseTypedNote(text);
  if (parsed === null) return undefined;
  return readSongNote(parsed) ?? undefined;
}

export function setCell(song: Song, patternId: number, row: number, lane: number, change: Partial<SongCell>): Song {
  const clean = { ...change };
  if (clean.effect !== undefined) clean.effect = cleanSongEffect(clean.effect);
  return {
    ...song,
    patterns: song.patterns.map((pattern) =>
      pattern.id !== patternId
        ? pattern
        : { ...pattern, rows: pattern.rows.map((cells, at) => (at !== row ? cells : (cells.map((cell, l) => (l === lane ? { ...cell, ...clean } : cell)) as typeof cells))) },
    ),
  };
}

function nextPatternId(song: Song): number {
  return song.patterns.reduce((max, pattern) => Math.max(max, pattern.id), -1) + 1;
}

/** "＋ Pattern": an empty pattern of the selected one's length, appended to the order. */
export function addPattern(song: Song, rows: number): { song: Song; id: number } {
  const id = nextPatternId(song);
  const pattern = { id, name: songPatternName(id), rows: Array.from({ length: rows }, emptySongRow) };
  return { song: { ...song, patterns: [...song.patterns, pattern], order: [...song.order, id] }, id };
}

/** "Duplicate": a copy of a pattern under a new id, appended to the order. */
export function duplicatePattern(song: Song, patternId: number): { song: Song; id: number } {
  const source = song.patterns.find((pattern) => pattern.id === patternId);
  if (!source) return { song, id: patternId };
  const id = nextPatternId(song);
  const copy = { id, name: songPatternName(id), rows: source.rows.map((row) => row.map((cell) => ({ ...cell })) as typeof row) };
  return { song: { ...song, patterns: [...song.patterns, copy], order: [...song.order, id] }, id };
}

/** "＋ Instrument": a copy of the last default shape under the next id. */
export function addInstrument(song: Song): { song: Song; id: number } {
  const id = song.instruments.reduce((max, instrument) => Math.max(max, instrument.id), 0) + 1;
  const base = song.instruments[song.instruments.length - 1];
  const instrument: SongInstrument = { ...base, id, name: `Instrument ${id}`, arpeggio: [...base.arpeggio] };
  delete instrument.sample;
  delete instrument.envelope;
  return { song: { ...song, instruments: [...song.instruments, instrument] }, id };
}

export function editInstrument(song: Song, id: number, change: Partial<SongInstrument>): Song {
  return { ...song, instruments: song.instruments.map((instrument) => (instrument.id === id ? { ...instrument, ...change } : instrument)) };
}

/** "＋ Design a waveform": a looping sine of 32 samples for the instrument, named after it. */
export function designWaveformFor(song: Song, instrumentId: number, shape: HarmonicShape = 'sine'): Song {
  const instrument = song.instruments.find((item) => item.id === instrumentId);
  if (!instrument) return song;
  const samples = song.amigaSamples ?? [];
  const id = samples.reduce((max, sample) => Math.max(max, sample.id), 0) + 1;
  const harmonics = shapeHarmonics(shape);
  const sample = {
    id,
    name: instrument.name,
    data: bytesToBase64(designWaveform(harmonics, DESIGNED_LENGTH)),
    lengthBytes: DESIGNED_LENGTH,
    loopStartBytes: 0,
    loopLengthBytes: DESIGNED_LENGTH,
    volume: Math.round(instrument.sustain * 64),
    finetune: 0,
    designed: true,
    harmonics,
  };
  return editInstrument({ ...song, amigaSamples: [...samples, sample] }, instrumentId, { sample: id });
}

/** New harmonic weights for a designed waveform, its bytes redrawn. */
export function reshapeWaveform(song: Song, sampleId: number, harmonics: number[]): Song {
  return {
    ...song,
    amigaSamples: (song.amigaSamples ?? []).map((sample) =>
      sample.id === sampleId && sample.designed ? { ...sample, harmonics, data: bytesToBase64(designWaveform(harmonics, sample.lengthBytes)) } : sample,
    ),
  };
}

export function setEnvelopePreset(song: Song, instrumentId: number, preset: EnvelopePreset | null): Song {
  const instrument = song.instruments.find((item) => item.id === instrumentId);
  if (!instrument) return song;
  const next = { ...instrument };
  if (preset === null) delete next.envelope;
  else next.envelope = { ...ENVELOPE_PRESETS[preset], levels: [...ENVELOPE_PRESETS[preset].levels], rates: [...ENVELOPE_PRESETS[preset].rates] };
  return { ...song, instruments: song.instruments.map((item) => (item.id === instrumentId ? next : item)) };
}

/** One typed envelope value for the instrument, clamped (see withEnvelopeValue). */
export function editEnvelope(song: Song, instrumentId: number, field: EnvelopeField, value: number, segment = 0): Song {
  const instrument = song.instruments.find((item) => item.id === instrumentId);
  if (!instrument) return song;
  return editInstrument(song, instrumentId, { envelope: withEnvelopeValue(instrument.envelope, field, value, segment) });
}

/** Routes a lane to a channel 0..3; the field disappears again once every lane is on its own channel. */
export function setLaneChannel(song: Song, lane: number, channel: number): Song {
  if (!Number.isInteger(lane) || lane < 0 || lane >= LANES || !Number.isInteger(channel) || channel < 0 || channel >= LANES) return song;
  const channels = Array.from({ length: LANES }, (_, at) => (at === lane ? channel : laneChannel(song, at))) as NonNullable<Song['laneChannels']>;
  const next = { ...song };
  if (channels.every((item, at) => item === at)) delete next.laneChannels;
  else next.laneChannels = channels;
  return next;
}

/** "Chip square": the instrument plays Paula's square wave again. */
export function chipSquareFor(song: Song, instrumentId: number): Song {
  const instrument = song.instruments.find((item) => item.id === instrumentId);
  if (!instrument) return song;
  const next = { ...instrument };
  delete next.sample;
  return { ...song, instruments: song.instruments.map((item) => (item.id === instrumentId ? next : item)) };
}

/** The song with one pattern's rows replaced, as the tracker grid hands them over. */
export function setPatternRows(song: Song, patternId: number, rows: readonly (readonly SongCell[])[]): Song {
  return { ...song, patterns: song.patterns.map((pattern) => (pattern.id === patternId ? { ...pattern, rows: rows as typeof pattern.rows } : pattern)) };
}
