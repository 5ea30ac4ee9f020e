// The SID Music Workshop's one import routine, for the file picker, drops and the
// workbench's drop requests: the file's extension picks the reader, and every outcome is a
// tune with the line the status shows, or the error line. The .sid reader is given by the
// caller, so the page can run it in a worker and tests can run it directly.
import { convertGoatTrackerToSidTune } from '../import/goattracker-to-sid';
import { convertMidiToSidTune } from '../import/midi-to-sid';
import { readSidTune } from './sid-tune-format';
import type { SidTune } from './sid-tune';
import {
  DROP_NOT_A_TUNE,
  NOTHING_TO_IMPORT,
  UNREADABLE_TUNE,
  convertedMidiMessage,
  convertedSidMessage,
  convertedSngMessage,
  importFailedMessage,
  loadedJsonMessage,
} from './sid-workshop-texts';

export type TuneFileKind = 'sid' | 'sng' | 'midi' | 'json';

export function tuneFileKind(fileName: string): TuneFileKind | null {
  const lower = fileName.toLowerCase();
  if (lower.endsWith('.sid')) return 'sid';
  if (lower.endsWith('.sng')) return 'sng';
  if (lower.endsWith('.mid') || lower.endsWith('.midi')) return 'midi';
  if (lower.endsWith('.json')) return 'json';
  return null;
}

/** What the .sid reader gives back: the tune, its warnings and the seconds of player it ran. */
export interface SidReadResult {
  tune: SidTune;
  warnings: string[];
  seconds: number;
}

export type SidReader = (bytes: Uint8Array, fileName: string) => Promise<SidReadResult>;

export type TuneImport = { ok: true; tune: SidTune; message: string } | { ok: false; file: string; error: string; message: string };

function failure(file: string, error: unknown): TuneImport {
  const text = error instanceof Error ? error.message : String(error);
  return { ok: false, file, error: text, message: importFailedMessage(file, text) };
}

/** Reads one file by its extension. Never throws: a failure is a result with its message. */
export async function importTuneFile(fileName: string, bytes: Uint8Array, readSid: SidReader): Promise<TuneImport> {
  const file = fileName.split(/[\\/]/).pop() ?? fileName;
  try {
    switch (tuneFileKind(file)) {
      case 'sid': {
        const result = await readSid(bytes, file);
        return { ok: true, tune: result.tune, message: convertedSidMessage(file, result.tune, result.seconds, result.warnings) };
      }
      case 'sng': {
        const result = convertGoatTrackerToSidTune(bytes, file);
        return { ok: true, tune: result.tune, message: convertedSngMessage(file, result.tune, result.warnings) };
      }
      case 'midi': {
        const result = convertMidiToSidTune(bytes, file);
        return { ok: true, tune: result.tune, message: convertedMidiMessage(file, result.tune, result.warnings) };
      }
      case 'json':
        return { ok: true, tune: readSidTune(new TextDecoder().decode(bytes)), message: loadedJsonMessage(file) };
      default:
        return failure(file, UNREADABLE_TUNE);
    }
  } catch (error) {
    return failure(file, error);
  }
}

// A saved project opens through Open tune; a drop takes other programs' music.
const DROPPED_KINDS: readonly TuneFileKind[] = ['sid', 'sng', 'midi'];

/** Of the files dropped on the workshop, the one it imports; otherwise the line it shows. */
export function pickDroppedTune<T extends { name: string }>(files: readonly T[]): { file: T } | { message: string } {
  if (files.length === 0) return { message: NOTHING_TO_IMPORT };
  const file = files.find((candidate) => DROPPED_KINDS.includes(tuneFileKind(candidate.name) as TuneFileKind));
  return file ? { file } : { message: DROP_NOT_A_TUNE };
}
