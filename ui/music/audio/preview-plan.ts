// How much of a SID preview to render and what to tell the user on the way: the long-song
// question, the 120-second cut, the progress line and the playhead's row. Pure.
import { PREVIEW_SAMPLE_RATE } from './sid-render';
import type { SidTimeline, TimelineRow } from './sid-timeline';

/** Above this many megabytes of voice buffers the workshop asks before rendering the whole song. */
export const LONG_PREVIEW_MEGABYTES = 64;
/** What a long song is cut to when the user goes ahead. */
export const LONG_PREVIEW_LIMIT_SECONDS = 120;
const PROGRESS_DURATION_SECONDS = 60;
const PROGRESS_BUFFER_MEGABYTES = 32;

export const LONG_PREVIEW_TITLE = 'This preview is long';
export const LONG_PREVIEW_EXPLANATION =
  'The preview renders every voice before it plays: 44,100 samples a second, 3 voices, 4 bytes a sample - 529 KB for each second of music.';

export const AUDIO_UNAVAILABLE = 'Audio preview is unavailable in this runtime';
export const NOTHING_TO_PLAY = 'Add an enabled pattern with rows before playing';

/** Megabytes of the three voices' sample buffers for `seconds` of audio. */
export function bufferMegabytes(seconds: number): number {
  return (Math.ceil(seconds * PREVIEW_SAMPLE_RATE) * 3 * 4) / 1048576;
}

export interface SongPreviewPlan {
  /** The whole song is long enough to ask first. */
  ask: boolean;
  /** Seconds to render when the user goes ahead (or without a question). */
  seconds: number;
  cut: boolean;
  /** The log line that goes with the question. */
  message: string | null;
}

const minutesText = (seconds: number) => (seconds / 60).toFixed(1);

export function planSongPreview(totalSeconds: number): SongPreviewPlan {
  const megabytes = bufferMegabytes(totalSeconds);
  if (megabytes <= LONG_PREVIEW_MEGABYTES) return { ask: false, seconds: totalSeconds, cut: false, message: null };
  const cut = totalSeconds > LONG_PREVIEW_LIMIT_SECONDS;
  return {
    ask: true,
    seconds: Math.min(totalSeconds, LONG_PREVIEW_LIMIT_SECONDS),
    cut,
    message: `This song is ${minutesText(totalSeconds)} minutes long - about ${Math.round(megabytes)} MB of preview buffers. It can play the first ${LONG_PREVIEW_LIMIT_SECONDS / 60} minutes.`,
  };
}

/** The line shown while a cut song plays. */
export function cutSongMessage(totalSeconds: number): string {
  return `Playing the first ${LONG_PREVIEW_LIMIT_SECONDS / 60} minutes of ${minutesText(totalSeconds)} - the rest of the song is not rendered.`;
}

/** "Rendering SID preview… 40% 3 min · ~36 MB audio buffers This may take a moment." */
export function renderProgressText(progress: number, seconds: number): string {
  const percent = Math.floor(Math.min(1, Math.max(0, progress)) * 100);
  const duration = seconds >= PROGRESS_DURATION_SECONDS ? ` ${Math.ceil(seconds / 60)} min` : '';
  const megabytes = bufferMegabytes(seconds);
  const buffers = megabytes >= PROGRESS_BUFFER_MEGABYTES ? ` · ~${Math.round(megabytes)} MB audio buffers` : '';
  return `Rendering SID preview… ${percent}%${duration}${buffers} This may take a moment.`;
}

/** Whether a finished preview loops: the whole song, with the tune's loop on, and nothing cut. */
export function previewLoops(wholeSong: boolean, tuneLoops: boolean, cut: boolean): boolean {
  return wholeSong && tuneLoops && !cut;
}

/** The row the audio element's time falls on (wrapped when looping), or null past the end. */
export function playheadRow(timeline: SidTimeline, time: number, lengthSeconds: number, looping: boolean): TimelineRow | null {
  if (timeline.rows.length === 0 || !(time >= 0)) return null;
  const at = looping && lengthSeconds > 0 ? time % lengthSeconds : time;
  const index = Math.floor(at / timeline.rowSeconds);
  return index < timeline.rows.length ? timeline.rows[index] : null;
}
