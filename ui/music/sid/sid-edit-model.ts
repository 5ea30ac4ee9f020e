// The SID Music Workshop's editing rules: cell fields, patterns, instruments, arpeggio text,
// wave programs and tuning. Pure: each edit takes the tune and gives the next tune (or the
// same tune when refused) with the line the workshop shows for it.
import { emptyRows, newPatternName, type SidCell, type SidInstrument, type SidPattern, type SidTune, type WaveStep } from './sid-tune';
import { isPatternEnabled } from './sid-song';
import { EDITOR_HIGHEST_NOTE, EDITOR_LOWEST_NOTE, NOTE_OFF, noteName, parseTypedNote } from './sid-vocabulary';

/** The workshop's own limits: pattern ids 0..63, instrument ids 1..16, wave ticks 0..255. */
export const HIGHEST_PATTERN_ID = 63;
export const HIGHEST_INSTRUMENT_ID = 16;
export const HIGHEST_WAVE_TICK = 255;
export const ARPEGGIO_LIMIT = 8;
export const ARPEGGIO_SPAN = 24;

export const KEEP_ONE_PATTERN = 'Keep at least one pattern in the tune.';
export const KEEP_ONE_ENABLED = 'Keep at least one pattern enabled for playback.';

export interface Edit {
  tune: SidTune;
  /** What the status line says; empty for a silent edit or refusal. */
  message: string;
}

// ---- Cell fields ---------------------------------------------------------------------------

/** The 72 note names of the editor's range and "OFF": the note field's suggestions. */
export const NOTE_SUGGESTIONS: readonly string[] = [
  ...Array.from({ length: EDITOR_HIGHEST_NOTE - EDITOR_LOWEST_NOTE + 1 }, (_, at) => noteName(EDITOR_LOWEST_NOTE + at)),
  NOTE_OFF,
];

export const NOTE_FIELD_LENGTH = 4;

/**
 * What a committed note field stores: a note in stored form, null for an emptied field,
 * or undefined when the text is not a note (the field shows the old value again).
 */
export function committedNote(text: string): string | null | undefined {
  if (text.trim() === '') return null;
  const note = parseTypedNote(text);
  return note === null ? undefined : note;
}

/** The effect field keeps A V U D F and digits, upper-cased, at most 3 characters. */
export function filterEffectText(text: string): string {
  return text.toUpperCase().replace(/[^AVUDF0-9]/g, '').slice(0, 3);
}

/** A typed instrument number clamped to 1..count, or null when the text holds no number. */
export function committedInstrument(text: string, count: number): number | null {
  const value = Number.parseInt(text, 10);
  if (!Number.isFinite(value)) return null;
  return Math.min(Math.max(value, 1), Math.max(count, 1));
}

export type CellField = 'note' | 'instrument' | 'effect';

/** The tune with one field of one cell replaced. */
export function setCell(tune: SidTune, patternId: number, row: number, voice: number, change: Partial<SidPattern['rows'][number][number]>): SidTune {
  return {
    ...tune,
    patterns: tune.patterns.map((pattern) =>
      pattern.id !== patternId
        ? pattern
        : {
            ...pattern,
            rows: pattern.rows.map((cells, at) =>
              at !== row ? cells : (cells.map((cell, index) => (index === voice ? { ...cell, ...change } : cell)) as typeof cells),
            ),
          },
    ),
  };
}

// ---- Patterns ------------------------------------------------------------------------------

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

function highestPatternId(tune: SidTune): number {
  return Math.max(-1, ...tune.patterns.map((pattern) => pattern.id));
}

function patternName(tune: SidTune, id: number): string {
  return tune.patterns.find((pattern) => pattern.id === id)?.name ?? newPatternName(id);
}

/** The enabled set with a pattern added; an empty set already means every pattern. */
function withEnabled(tune: SidTune, id: number): number[] {
  return tune.patternEnabled.length === 0 ? [] : [...tune.patternEnabled, id];
}

function appendPattern(tune: SidTune, pattern: SidPattern): SidTune {
  return { ...tune, patterns: [...tune.patterns, pattern], order: [...tune.order, pattern.id], patternEnabled: withEnabled(tune, pattern.id) };
}

export interface PatternEdit extends Edit {
  /** The pattern to select afterwards. */
  selected: number;
}

/** "＋ Pattern": the next id with 32 empty rows, appended to the order; refused above id 63. */
export function addPattern(tune: SidTune, selected: number): PatternEdit {
  const id = highestPatternId(tune) + 1;
  if (id > HIGHEST_PATTERN_ID) return { tune, selected, message: '' };
  return { tune: appendPattern(tune, { id, name: newPatternName(id), rows: emptyRows() }), selected: id, message: `Added ${newPatternName(id)}` };
}

/** "Duplicate": the selected pattern copied under the next id, named "{name} copy". */
export function duplicatePattern(tune: SidTune, selected: number): PatternEdit {
  const source = tune.patterns.find((pattern) => pattern.id === selected);
  const id = highestPatternId(tune) + 1;
  if (!source || id > HIGHEST_PATTERN_ID) return { tune, selected, message: '' };
  const copy: SidPattern = { id, name: `${source.name} copy`, rows: source.rows.map((cells) => cells.map((cell) => ({ ...cell })) as typeof cells) };
  return { tune: appendPattern(tune, copy), selected: id, message: `Duplicated ${source.name}` };
}

/** "Remove": never the last pattern; an emptied order falls back to the first remaining pattern. */
export function removePattern(tune: SidTune, selected: number): PatternEdit {
  if (tune.patterns.length <= 1) return { tune, selected, message: KEEP_ONE_PATTERN };
  const name = patternName(tune, selected);
  const patterns = tune.patterns.filter((pattern) => pattern.id !== selected);
  const order = tune.order.filter((id) => id !== selected);
  const patternEnabled = tune.patternEnabled.filter((id) => id !== selected);
  const next: SidTune = {
    ...tune,
    patterns,
    order: order.length > 0 ? order : [patterns[0].id],
    // An emptied enabled set would read as "every pattern"; keep the first remaining one instead.
    patternEnabled: tune.patternEnabled.length > 0 && patternEnabled.length === 0 ? [patterns[0].id] : patternEnabled,
  };
  return { tune: next, selected: next.order[0], message: `Removed ${name}` };
}

/** "↑ Up" / "↓ Down": the selected pattern's first order entry swaps with its neighbour. */
export function movePattern(tune: SidTune, selected: number, direction: -1 | 1): Edit {
  const at = tune.order.indexOf(selected);
  const to = at + direction;
  if (at < 0 || to < 0 || to >= tune.order.length) return { tune, message: '' };
  const order = [...tune.order];
  [order[at], order[to]] = [order[to], order[at]];
  return { tune: { ...tune, order }, message: `Moved ${patternName(tune, selected)} ${direction < 0 ? 'up' : 'down'}` };
}

/** The per-pattern playback toggle; the last enabled pattern stays enabled. */
export function togglePatternEnabled(tune: SidTune, id: number): Edit {
  const name = patternName(tune, id);
  const all = tune.patterns.map((pattern) => pattern.id);
  const enabled = all.filter((candidate) => isPatternEnabled(tune, candidate));
  if (enabled.includes(id)) {
    if (enabled.length <= 1) return { tune, message: KEEP_ONE_ENABLED };
    return { tune: { ...tune, patternEnabled: enabled.filter((candidate) => candidate !== id) }, message: `Excluded ${name} in playback` };
  }
  const patternEnabled = all.filter((candidate) => candidate === id || enabled.includes(candidate));
  return { tune: { ...tune, patternEnabled }, message: `Included ${name} in playback` };
}

export function renamePattern(tune: SidTune, id: number, name: string): SidTune {
  return { ...tune, patterns: tune.patterns.map((pattern) => (pattern.id === id ? { ...pattern, name } : pattern)) };
}

/** An order entry as the order list shows it: position and pattern id in two hex digits. */
export function orderEntryLabel(position: number, id: number): string {
  return `${hex2(position)} · ${hex2(id)}`;
}

// ---- Instruments ---------------------------------------------------------------------------

/** An instrument's settings without id and name: what the instrument clipboard holds. */
export type InstrumentSetup = Omit<SidInstrument, 'id' | 'name'>;

export interface InstrumentEdit extends Edit {
  selected: number;
}

function copyInstrument(instrument: SidInstrument): SidInstrument {
  return { ...instrument, arpeggio: [...instrument.arpeggio], waveTable: instrument.waveTable.map((step) => ({ ...step })) };
}

/** "＋ Instrument": a copy of the selected one under the next id, refused above id 16. */
export function addInstrument(tune: SidTune, selected: number): InstrumentEdit {
  const id = Math.max(0, ...tune.instruments.map((instrument) => instrument.id)) + 1;
  const source = tune.instruments.find((instrument) => instrument.id === selected) ?? tune.instruments[0];
  if (id > HIGHEST_INSTRUMENT_ID || !source) return { tune, selected, message: '' };
  const added = { ...copyInstrument(source), id, name: `Instrument ${id}` };
  return { tune: { ...tune, instruments: [...tune.instruments, added] }, selected: id, message: `Added ${added.name}` };
}

export function instrumentSetup(instrument: SidInstrument): InstrumentSetup {
  const { id: _id, name: _name, ...setup } = copyInstrument(instrument);
  return setup;
}

export function pasteInstrumentSetup(tune: SidTune, id: number, setup: InstrumentSetup): Edit {
  const target = tune.instruments.find((instrument) => instrument.id === id);
  if (!target) return { tune, message: '' };
  const pasted = copyInstrument({ ...setup, id: target.id, name: target.name });
  return { tune: updateInstrument(tune, id, () => pasted), message: `Pasted setup into ${target.name}` };
}

export function updateInstrument(tune: SidTune, id: number, change: (instrument: SidInstrument) => SidInstrument): SidTune {
  return { ...tune, instruments: tune.instruments.map((instrument) => (instrument.id === id ? change(instrument) : instrument)) };
}

/**
 * The arpeggio typed as text: numbers separated by blanks or commas, each rounded and kept
 * within ±24, at most 8. Text without numbers keeps the previous list.
 */
export function parseArpeggioText(text: string, previous: readonly number[]): number[] {
  const numbers = text
    .split(/[\s,]+/)
    .filter((part) => part !== '')
    .map(Number)
    .filter((value) => Number.isFinite(value))
    .map((value) => Math.min(ARPEGGIO_SPAN, Math.max(-ARPEGGIO_SPAN, Math.round(value))));
  return numbers.length === 0 ? [...previous] : numbers.slice(0, ARPEGGIO_LIMIT);
}

export function arpeggioText(arpeggio: readonly number[]): string {
  return arpeggio.join(' ');
}

/** "＋ Add step": a step one tick after the last, with the instrument's waveform; refused above tick 255. */
export function addWaveStep(instrument: SidInstrument): SidInstrument {
  const tick = instrument.waveTable.length === 0 ? 0 : Math.max(...instrument.waveTable.map((step) => step.tick)) + 1;
  if (tick > HIGHEST_WAVE_TICK) return instrument;
  return { ...instrument, waveTable: [...instrument.waveTable, { tick, waveform: instrument.waveform }] };
}

export function editWaveStep(instrument: SidInstrument, index: number, change: Partial<WaveStep>): SidInstrument {
  const step = instrument.waveTable[index];
  if (!step) return instrument;
  const tick = change.tick === undefined ? step.tick : Math.min(HIGHEST_WAVE_TICK, Math.max(0, Math.round(change.tick)));
  return { ...instrument, waveTable: instrument.waveTable.map((item, at) => (at === index ? { ...item, ...change, tick } : item)) };
}

export function removeWaveStep(instrument: SidInstrument, index: number): SidInstrument {
  return { ...instrument, waveTable: instrument.waveTable.filter((_, at) => at !== index) };
}

/** "Patch 01" for instrument 1. */
export function patchHeading(id: number): string {
  return `Patch ${hex2(id)}`;
}

// ---- Tune settings -------------------------------------------------------------------------

/** "Detune" in cents, within ±100; 0 takes the key out of the tune. */
export function withTuning(tune: SidTune, cents: number): SidTune {
  const value = Number.isFinite(cents) ? Math.min(100, Math.max(-100, Math.round(cents))) : 0;
  const { tuningCents: _old, ...rest } = tune;
  return value === 0 ? rest : { ...rest, tuningCents: value };
}

/** Clear tune: the default new tune with the name and author kept. */
export function clearedMessage(tune: SidTune, canSave: boolean): string {
  const name = tune.name.trim() === '' ? 'the tune' : tune.name;
  return `Cleared ${name} - one empty pattern and one instrument.${canSave ? ' Save writes the empty tune over the same file.' : ''}`;
}

export function clearTune(tune: SidTune, fresh: SidTune): SidTune {
  return { ...fresh, name: tune.name, author: tune.author };
}

/** The tune with one pattern's rows replaced, as the tracker grid hands them over. */
export function setPatternRows(tune: SidTune, patternId: number, rows: readonly (readonly SidCell[])[]): SidTune {
  return { ...tune, patterns: tune.patterns.map((pattern) => (pattern.id === patternId ? { ...pattern, rows: rows as SidPattern['rows'] } : pattern)) };
}
