// A .sid file made into an editable SID tune: header, the tune's own player run on the 6502,
// the capture transcribed. Bytes and file name in; tune, warnings and the captured frames out.
import { captureSidTune, type CaptureOptions, type RegisterCapture } from './sid-capture';
import { parseSidFile } from './sid-file';
import { transcribeCapture, type SidTranscription } from './sid-transcribe';

export interface SidFileImport extends SidTranscription {
  capture: RegisterCapture;
}

/** The import's steps, in turn: running the tune's player, then transcribing what it played. */
export type SidImportStep = 'capture' | 'transcribe';

export interface SidImportOptions extends CaptureOptions {
  /** Told as each step begins, so a time limit can name the step it stopped. */
  onStep?: (step: SidImportStep) => void;
}

/** Throws an Error with one sentence when the file cannot be imported. */
export function importSidFile(bytes: Uint8Array, options: SidImportOptions = {}): SidFileImport {
  const file = parseSidFile(bytes);
  options.onStep?.('capture');
  const capture = captureSidTune(file, options);
  options.onStep?.('transcribe');
  return { ...transcribeCapture(capture, file), capture };
}
