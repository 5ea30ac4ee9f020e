// Either FamiTracker form, from the file's bytes: what the Music Workshop's import runs, in a
// worker or (where there is none) directly.
import { convertFamiTrackerModule, convertFamiTrackerText, type SongImport } from './famitracker-to-song';

export type FamiTrackerKind = 'text' | 'module';

/** The status line's prefix when an import of this kind fails. */
export const FAMITRACKER_FAILURE: Record<FamiTrackerKind, string> = {
  text: 'Could not convert FamiTracker text',
  module: 'Could not convert FamiTracker module',
};

/** A .ftm is the module; anything else offered as FamiTracker is read as its text export. */
export function famiTrackerKindOf(fileName: string): FamiTrackerKind {
  return /\.ftm$/i.test(fileName) ? 'module' : 'text';
}

/** Throws one sentence when the file cannot be read. */
export function convertFamiTrackerFile(kind: FamiTrackerKind, bytes: Uint8Array, fileName: string): SongImport {
  if (kind === 'module') return convertFamiTrackerModule(bytes, fileName);
  return convertFamiTrackerText(new TextDecoder().decode(bytes), fileName);
}
