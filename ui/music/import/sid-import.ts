// A .sid file made into an editable SID tune: header, the tune's own player run on the 6502,
// the capture transcribed. Bytes and file name in; tune, warnings and the captured frames out.
import { captureSidTune, type CaptureOptions, type RegisterCapture } from './sid-capture';
import { parseSidFile } from './sid-file';
import { transcribeCapture, type SidTranscription } from './sid-transcribe';

export interface SidFileImport extends SidTranscription {
  capture: RegisterCapture;
}

/** Throws an Error with one sentence when the file cannot be imported. */
export function importSidFile(bytes: Uint8Array, options: CaptureOptions = {}): SidFileImport {
  const file = parseSidFile(bytes);
  const capture = captureSidTune(file, options);
  return { ...transcribeCapture(capture, file), capture };
}
