// What the SID Music Workshop says: the Memory strip, the register view's digits, the
// instrument warnings, the transport status, file names it proposes and the export
// dialog's lines. Pure.
import type { SidPreviewSnapshot } from '../audio/sid-preview';
import type { SidSizeEstimate } from './sid-size';
import type { SidInstrument, SidTune } from './sid-tune';

function hex2(value: number): string {
  return value.toString(16).toUpperCase().padStart(2, '0');
}

/** "$1F" and "00011111": a register value as the register view shows it. */
export function registerDigits(value: number): { hex: string; binary: string } {
  const byte = value & 255;
  return { hex: `$${hex2(byte)}`, binary: byte.toString(2).padStart(8, '0') };
}

/** A size as the Memory strip writes it: "812 B", "2.4 KB". */
export function sizeText(bytes: number): string {
  return bytes < 1024 ? `${bytes} B` : `${(bytes / 1024).toFixed(1)} KB`;
}

/** "{total} ({tables} of tables, {player} of player)", plus the exact player when the tune has a capture. */
export function memoryStripText(size: SidSizeEstimate): string {
  const tracker = `${sizeText(size.total)} (${sizeText(size.tables)} of tables, ${sizeText(size.player)} of player)`;
  return size.exact === undefined ? tracker : `${tracker} · exact player ${sizeText(size.exact)}`;
}

export const RING_WARNING =
  'Ring modulation only sounds on the triangle waveform: on this waveform the chip ignores it.';
export const FILTER_WARNING =
  'This instrument is routed through the filter while the filter mode is off, so its voice is silent on the chip. Choose a filter mode in the SID chip tab or untick "Route through filter".';

/** The warnings shown under an instrument. */
export function instrumentWarnings(tune: SidTune, instrument: SidInstrument): string[] {
  const warnings: string[] = [];
  if (instrument.ringMod && instrument.waveform !== 'triangle') warnings.push(RING_WARNING);
  if (instrument.filter && tune.filter.mode === 'off') warnings.push(FILTER_WARNING);
  return warnings;
}

const MODEL_LABELS = { '6581': 'MOS 6581', '8580': 'MOS 8580' } as const;
export const CLOCK_LABELS = { pal: 'PAL · 985248 Hz', ntsc: 'NTSC · 1022727 Hz' } as const;

export function modelLabel(model: SidTune['model']): string {
  return MODEL_LABELS[model];
}

/** The status next to the transport. */
export function transportStatus(preview: SidPreviewSnapshot, tune: Pick<SidTune, 'model' | 'clock'>, selectedPattern: number): string {
  switch (preview.state) {
    case 'rendering':
      return 'Rendering SID preview… please wait';
    case 'audition':
      return 'Auditioning instrument patch';
    case 'song-playing':
    case 'song-paused':
    case 'pattern-playing': {
      const pattern = preview.playhead?.patternId ?? preview.patternId ?? selectedPattern;
      const row = preview.playhead ? hex2(preview.playhead.rowIndex) : '--';
      return `${preview.state === 'song-paused' ? 'Paused · ' : ''}Pattern ${hex2(pattern)} · row ${row}`;
    }
    default:
      return `${modelLabel(tune.model)} preview · ${tune.clock.toUpperCase()} tuning`;
  }
}

/** Lower-cased, runs of anything but a-z and 0-9 made "-", edges trimmed; "sid-tune" when empty. */
export function tuneSlug(text: string): string {
  return (
    text
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '') || 'sid-tune'
  );
}

/** The file a tune downloads as in the browser preview. */
export function downloadFileName(tune: Pick<SidTune, 'name'>): string {
  return `${tuneSlug(tune.name)}.c64music.json`;
}

/** The include name the export dialog proposes, from the tune's file name or else its name. */
export function proposedIncludeName(fileName: string | null | undefined, tuneName: string): string {
  const source = fileName && fileName.trim() !== '' ? fileName : tuneName;
  const last = source.split(/[\\/]/).pop() ?? '';
  const stem = last.replace(/\.(c64music\.json|glimbymusic\.json|sng)$/i, '');
  return `${tuneSlug(stem)}.cbi`;
}

export const INCLUDE_NAME_ERROR = 'Enter a file name without folder separators.';
export const MUSIC_NAME_ERROR = 'Enter a music name without folder separators.';

/** The include name as exported, or null when it is blank or holds a folder separator. */
export function checkedIncludeName(typed: string): string | null {
  const name = typed.trim();
  if (name === '' || /[\\/]/.test(name)) return null;
  return /\.cbi$/i.test(name) ? name : `${name}.cbi`;
}

/** The New tune dialog's name, or null when it is blank or holds a folder separator. */
export function checkedMusicName(typed: string): string | null {
  const name = typed.trim();
  return name === '' || /[\\/]/.test(name) ? null : name;
}

/** The line under the include name about the existing includes. */
export function existingIncludesText(names: readonly string[] | null, error: string | null): string {
  if (error !== null) return `Could not load existing includes: ${error}`;
  if (names === null) return 'Loading existing includes…';
  // Only includes with the music marker are listed, so other .cbi files may well be there.
  if (names.length === 0) return 'No .cbi in src/ carries a GlimbyStudio music marker yet.';
  const n = names.length;
  return `${n} existing include${n === 1 ? '' : 's'} available - each carries a GlimbyStudio music marker, so replacing one is safe.`;
}

/** "What this will cost": the tracker player, then the exact player or "not carried". */
export function exportCostLines(size: SidSizeEstimate): { tracker: string; exact: string } {
  return {
    tracker: `${size.tables} bytes of tables and ${size.player} of player. Features the tune does not use cost nothing.`,
    exact: size.exact === undefined ? 'not carried' : `${size.exact} bytes: the whole capture from its loop start, replayed one record per frame.`,
  };
}

// ---- Import messages -----------------------------------------------------------------------

export const UNREADABLE_TUNE =
  'This is not a tune this Workshop reads. Open a MIDI file, a GoatTracker .sng, a .sid file or a saved SID music project.';
export const DROP_NOT_A_TUNE = 'Drop a MIDI file, a GoatTracker .sng or a .sid file to import it.';
export const NOTHING_TO_IMPORT = 'Nothing to import.';

export function readingSidMessage(file: string): string {
  return `Reading ${file}… running the tune's own player. A long tune can take a few seconds.`;
}

function plural(n: number, word: string): string {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

function counts(tune: SidTune): string {
  return `${plural(tune.patterns.length, 'pattern')} · ${plural(tune.instruments.length, 'instrument')}`;
}

function withWarnings(text: string, warnings: readonly string[]): string {
  return warnings.length === 0 ? text : `${text} · ${warnings.join(' ')}`;
}

export function convertedSidMessage(file: string, tune: SidTune, seconds: number, warnings: readonly string[]): string {
  return withWarnings(
    `Converted ${file} into a new tune: ${counts(tune)} from ${seconds.toFixed(1)}s of the tune's own player. Save will ask for a file name`,
    warnings,
  );
}

export function convertedSngMessage(file: string, tune: SidTune, warnings: readonly string[]): string {
  return withWarnings(`Converted ${file} into a new tune: ${counts(tune)}. Save will ask for a file name`, warnings);
}

export function convertedMidiMessage(file: string, tune: SidTune, warnings: readonly string[]): string {
  return withWarnings(`Converted ${file} into a new tune: ${counts(tune)}. Save will ask for a file name`, warnings);
}

export function loadedJsonMessage(file: string): string {
  return `Loaded ${file} as a new tune. Save will ask for a file name`;
}

export function importFailedMessage(file: string, message: string): string {
  return `Could not read ${file}: ${message}`;
}
