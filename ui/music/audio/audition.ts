// One note of one instrument, rendered on voice 0 for the instrument list's audition button.
import type { SidInstrument, SidTune } from '../sid/sid-tune';
import { noteMidi } from '../sid/sid-vocabulary';
import { AudioPreviewPlayer, type AudioHost } from './audio-player';
import { runInSlices } from './render-slices';
import { SidRenderJob, type SidRenderRequest } from './sid-render-job';
import { AUDITION_NOTE_SECONDS, auditionTimeline } from './sid-timeline';

/** A fallback pitch for the two silent voices, so sync and ring modulation have a source (C-3). */
export const AUDITION_SOURCE_HZ = 130.81;
export const AUDITION_STOP_MS = 2300;
export const DEFAULT_PREVIEW_VOLUME = 0.8;

/** The render behind an audition, or null when the note is not a note. */
export function auditionRequest(tune: SidTune, instrument: SidInstrument, note: string, rowSeconds: number): SidRenderRequest | null {
  if (noteMidi(note) === null) return null;
  const timeline = auditionTimeline(instrument, note, rowSeconds);
  // The instrument may hold edits not yet in the tune; every voice plays, whatever the tune mutes.
  const auditionTune: SidTune = {
    ...tune,
    instruments: [instrument, ...tune.instruments.filter((other) => other.id !== instrument.id)],
    voiceEnabled: [true, true, true],
  };
  return {
    tune: auditionTune,
    timeline,
    seconds: timeline.totalSeconds + AUDITION_NOTE_SECONDS,
    fallbackHz: AUDITION_SOURCE_HZ,
    voices: [true, false, false],
  };
}

export function auditionMessage(instrument: SidInstrument, note: string): string {
  return `Auditioning ${instrument.name} at ${note} - ${AUDITION_NOTE_SECONDS}s note, then its release`;
}

export interface AuditionOptions {
  volume?: number;
  host?: AudioHost;
  /** Checked between render slices: false abandons the audition. */
  isCurrent?: () => boolean;
}

/** The player for one note of one instrument (not yet playing), or null when there is nothing to play. */
export async function auditionNote(
  tune: SidTune,
  instrument: SidInstrument,
  note: string,
  rowSeconds: number,
  options: AuditionOptions = {},
): Promise<AudioPreviewPlayer | null> {
  const request = auditionRequest(tune, instrument, note, rowSeconds);
  if (!request) return null;
  const job = new SidRenderJob(request);
  if (!(await runInSlices(job, options.isCurrent ?? (() => true)))) return null;
  return new AudioPreviewPlayer(job.wav(), job.seconds, options.volume ?? DEFAULT_PREVIEW_VOLUME, options.host);
}
