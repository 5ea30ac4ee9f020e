// What the Music Workshop does with a MIDI file, a ProTracker module or a recording it is
// given (through its Import menu, a drop, or the project import): the outcome to apply and
// the status line and banner to show. Pure; the workshop only applies the outcome.
import { convertMidiToSong } from '../import/midi-to-song';
import { looksLikeModule } from '../import/module-file';
import { convertModuleToSong } from '../import/module-to-song';
import { importSampleAsInstrument, NOT_AMIGA_STATUS } from '../import/sample-to-instrument';
import { IMPORT_FAILED_TEXT, IMPORT_FAILED_TITLE, sampleDropRefusal } from './song-edits';
import type { Song } from './song-model';

export type MusicImportKind = 'midi' | 'module' | 'sample';

export interface MusicBanner {
  title: string;
  text: string;
}

export type MusicImportOutcome =
  /** A new, unsaved song replaces the open one. */
  | { kind: 'song'; song: Song; status: string }
  /** The open song gains an instrument, which the workshop selects. */
  | { kind: 'instrument'; song: Song; instrumentId: number; status: string }
  /** Nothing changes but the status line and the banner. */
  | { kind: 'failed'; status: string; banner: MusicBanner };

export function musicImportKind(fileName: string): MusicImportKind | null {
  if (/\.midi?$/i.test(fileName)) return 'midi';
  // Amiga modules are as often named "mod.title" as "title.mod".
  if (/\.mod$/i.test(fileName) || /^mod\.[^\\/]+$/i.test(fileName.split(/[\\/]/).pop() ?? '')) return 'module';
  if (/\.(wav|8svx|svx)$/i.test(fileName)) return 'sample';
  return null;
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The failure of an import that never reached a converter (the project import could not copy the file). */
export function failedMusicImport(fileName: string, error: string): MusicImportOutcome {
  return { kind: 'failed', status: `Could not import ${fileName}.`, banner: { title: IMPORT_FAILED_TITLE, text: `Could not import ${fileName}: ${error}` } };
}

/** Converts a file for the workshop; `fileName` is the name without folders. */
export function runMusicImport(fileName: string, bytes: Uint8Array, current: Song, buildTarget: string): MusicImportOutcome {
  // A name that says nothing still imports when the content is a module.
  const kind = musicImportKind(fileName) ?? (looksLikeModule(bytes) ? 'module' : null);
  if (kind === 'midi') {
    try {
      const { song, warnings } = convertMidiToSong(bytes, fileName);
      const said = warnings.length > 0 ? ` · ${warnings.join(' ')}` : '';
      return { kind: 'song', song, status: `Converted ${fileName} into a new ${song.patterns.length}-pattern song. Save will ask for a file name${said}` };
    } catch (error) {
      return { kind: 'failed', status: `Could not convert MIDI: ${errorMessage(error)}`, banner: { title: IMPORT_FAILED_TITLE, text: IMPORT_FAILED_TEXT } };
    }
  }
  if (kind === 'module') {
    try {
      const { song, report } = convertModuleToSong(bytes, fileName);
      return { kind: 'song', song, status: `Imported ${fileName}: ${report.join(' ')}` };
    } catch (error) {
      return failedMusicImport(fileName, errorMessage(error));
    }
  }
  if (kind === 'sample') {
    const refusal = sampleDropRefusal(buildTarget);
    if (refusal !== null) return { kind: 'failed', status: NOT_AMIGA_STATUS(fileName), banner: { title: 'Sample not imported', text: refusal } };
    try {
      const { song, instrumentId, report } = importSampleAsInstrument(bytes, fileName, current);
      return { kind: 'instrument', song, instrumentId, status: report.join(' ') };
    } catch (error) {
      return failedMusicImport(fileName, errorMessage(error));
    }
  }
  return { kind: 'failed', status: `Could not import ${fileName}.`, banner: { title: IMPORT_FAILED_TITLE, text: IMPORT_FAILED_TEXT } };
}
