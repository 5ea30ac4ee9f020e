// The SID Music Workshop's preview: song, pattern and instrument audition. It renders in
// slices with a progress line, plays through one audio element at a time, follows the
// playhead every 80 ms, and pauses, resumes, re-renders for a muted voice and stops.
// A generation counter rises with every stop; a render that finds it changed is dropped.
import { rowSeconds as tuneRowSeconds } from '../sid/sid-timing';
import type { SidInstrument, SidTune } from '../sid/sid-tune';
import { AudioPreviewPlayer, audioPreviewAvailable, type AudioHost } from './audio-player';
import { AUDITION_STOP_MS, auditionMessage, auditionRequest, DEFAULT_PREVIEW_VOLUME } from './audition';
import {
  AUDIO_UNAVAILABLE,
  cutSongMessage,
  LONG_PREVIEW_EXPLANATION,
  LONG_PREVIEW_TITLE,
  NOTHING_TO_PLAY,
  planSongPreview,
  playheadRow,
  previewLoops,
  renderProgressText,
} from './preview-plan';
import { askConfirm } from '../../common/ask-dialog';
import { runInSlices } from './render-slices';
import { SidRenderJob, type SidRenderRequest } from './sid-render-job';
import { patternTimeline, songTimeline, type SidTimeline } from './sid-timeline';

export const PLAYHEAD_INTERVAL_MS = 80;

export type PreviewState = 'stopped' | 'rendering' | 'song-playing' | 'song-paused' | 'pattern-playing' | 'audition';
export type PreviewLogKind = 'info' | 'success' | 'error';

export interface PreviewPlayhead {
  patternId: number;
  rowIndex: number;
}

export interface SidPreviewSnapshot {
  state: PreviewState;
  /** The progress line while rendering, else empty. */
  progress: string;
  playhead: PreviewPlayhead | null;
  /** The pattern a pattern preview plays. */
  patternId: number | null;
}

export interface SidPreviewHooks {
  log(kind: PreviewLogKind, text: string): void;
  /** The long-song question; without it the page's confirm dialog asks. */
  confirmLongPreview?(title: string, message: string): Promise<boolean> | boolean;
  audioHost?: AudioHost;
}

type PlayKind = { kind: 'song' } | { kind: 'pattern'; patternId: number };

const STOPPED: SidPreviewSnapshot = { state: 'stopped', progress: '', playhead: null, patternId: null };

export class SidPreview {
  volume = DEFAULT_PREVIEW_VOLUME;
  private generation = 0;
  private player: AudioPreviewPlayer | null = null;
  private timeline: SidTimeline | null = null;
  private playing: PlayKind | null = null;
  private looping = false;
  private playheadTimer: ReturnType<typeof setInterval> | null = null;
  private auditionTimer: ReturnType<typeof setTimeout> | null = null;
  private snapshot: SidPreviewSnapshot = STOPPED;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly hooks: SidPreviewHooks) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): SidPreviewSnapshot => this.snapshot;

  /** The audio element's time, or 0 when nothing plays. */
  get currentTime(): number {
    return this.player?.currentTime ?? 0;
  }

  /** The current player, for the page that wants to follow it. */
  get currentPlayer(): AudioPreviewPlayer | null {
    return this.player;
  }

  /** Renders and plays the whole song, from a time when resuming. False when nothing plays. */
  async playSong(tune: SidTune, fromSeconds = 0): Promise<boolean> {
    this.stop();
    const timeline = songTimeline(tune);
    if (!this.canPlay(timeline)) return false;
    const generation = this.generation;
    const plan = planSongPreview(timeline.totalSeconds);
    if (plan.ask) {
      this.hooks.log('info', plan.message!);
      const confirmed = await this.confirm(`${LONG_PREVIEW_EXPLANATION}\n\n${plan.message}`);
      if (!confirmed || generation !== this.generation) return false;
    }
    const played = await this.renderAndPlay(
      { tune, timeline, seconds: plan.seconds },
      generation,
      { kind: 'song' },
      previewLoops(true, tune.loop, plan.cut),
      fromSeconds,
    );
    if (played && plan.cut) this.hooks.log('info', cutSongMessage(timeline.totalSeconds));
    return played;
  }

  /** Renders and plays one pattern in full, enabled or not. */
  async playPattern(tune: SidTune, patternId: number, fromSeconds = 0): Promise<boolean> {
    this.stop();
    const timeline = patternTimeline(tune, patternId);
    if (!timeline || !this.canPlay(timeline)) return false;
    return this.renderAndPlay({ tune, timeline }, this.generation, { kind: 'pattern', patternId }, false, fromSeconds);
  }

  /** Plays one note of an instrument, stopped after 2.3 s. A cell without a readable note auditions nothing. */
  async audition(tune: SidTune, instrument: SidInstrument, note: string): Promise<boolean> {
    this.stop();
    const request = auditionRequest(tune, instrument, note, tuneRowSeconds(tune));
    if (!request) return false;
    if (!audioPreviewAvailable()) {
      this.hooks.log('error', AUDIO_UNAVAILABLE);
      return false;
    }
    const generation = this.generation;
    this.setSnapshot({ ...STOPPED, state: 'rendering' });
    const job = new SidRenderJob(request);
    if (!(await runInSlices(job, () => generation === this.generation))) return false;
    const player = new AudioPreviewPlayer(job.wav(), job.seconds, this.volume, this.hooks.audioHost);
    this.player = player;
    this.hooks.log('info', auditionMessage(instrument, note));
    if (!(await this.start(player, generation))) return false;
    this.setSnapshot({ ...STOPPED, state: 'audition' });
    this.auditionTimer = setTimeout(() => {
      if (generation === this.generation) this.stop();
    }, AUDITION_STOP_MS);
    return true;
  }

  pause(): void {
    if (!this.player || this.snapshot.state !== 'song-playing') return;
    try {
      this.player.pause();
      this.setSnapshot({ ...this.snapshot, state: 'song-paused' });
      this.hooks.log('info', 'Song preview paused');
    } catch {
      this.hooks.log('error', 'Song preview could not be paused');
    }
  }

  async resume(): Promise<void> {
    if (!this.player || this.snapshot.state !== 'song-paused') return;
    try {
      await this.player.play();
      this.setSnapshot({ ...this.snapshot, state: 'song-playing' });
      this.hooks.log('info', 'Song preview resumed');
    } catch (error) {
      this.hooks.log('error', `Song preview could not resume — ${errorText(error)}`);
    }
  }

  /** Moves the playing preview to a time. */
  seek(seconds: number): void {
    this.player?.seek(seconds);
  }

  setVolume(volume: number): void {
    this.volume = volume;
    this.player?.setVolume(volume);
  }

  /**
   * Mutes or enables a voice (the tune given already has the new setting): a song or
   * pattern that plays is rendered again and carries on from where it was.
   */
  async voiceToggled(tune: SidTune, voice: number, enabled: boolean): Promise<void> {
    this.hooks.log('info', `${enabled ? 'Enabled' : 'Muted'} voice ${voice + 1} for preview`);
    const playing = this.playing;
    const state = this.snapshot.state;
    if (!playing || !this.player || (state !== 'song-playing' && state !== 'pattern-playing')) return;
    const time = this.player.currentTime;
    if (playing.kind === 'song') await this.playSong(tune, time);
    else await this.playPattern(tune, playing.patternId, time);
  }

  /** Stops whatever plays or renders; a render under way is abandoned. */
  stop(): void {
    this.generation += 1;
    if (this.playheadTimer !== null) clearInterval(this.playheadTimer);
    if (this.auditionTimer !== null) clearTimeout(this.auditionTimer);
    this.playheadTimer = null;
    this.auditionTimer = null;
    this.player?.stop();
    this.player = null;
    this.timeline = null;
    this.playing = null;
    if (this.snapshot !== STOPPED) this.setSnapshot(STOPPED);
  }

  private canPlay(timeline: SidTimeline): boolean {
    if (!audioPreviewAvailable()) {
      this.hooks.log('error', AUDIO_UNAVAILABLE);
      return false;
    }
    if (timeline.rows.length === 0) {
      this.hooks.log('error', NOTHING_TO_PLAY);
      return false;
    }
    return true;
  }

  private async confirm(message: string): Promise<boolean> {
    if (this.hooks.confirmLongPreview) return this.hooks.confirmLongPreview(LONG_PREVIEW_TITLE, message);
    return askConfirm(message, 'Play', LONG_PREVIEW_TITLE);
  }

  private async renderAndPlay(request: SidRenderRequest, generation: number, kind: PlayKind, loop: boolean, fromSeconds: number): Promise<boolean> {
    const job = new SidRenderJob(request);
    const patternId = kind.kind === 'pattern' ? kind.patternId : null;
    const progress = (share: number) => this.setSnapshot({ ...STOPPED, state: 'rendering', progress: renderProgressText(share, job.seconds), patternId });
    progress(0);
    if (!(await runInSlices(job, () => generation === this.generation, progress))) return false;
    const player = new AudioPreviewPlayer(job.wav(), job.seconds, this.volume, this.hooks.audioHost);
    player.loop = loop;
    this.player = player;
    this.timeline = request.timeline;
    this.playing = kind;
    this.looping = loop;
    if (fromSeconds > 0) player.seek(fromSeconds);
    if (!(await this.start(player, generation))) return false;
    this.setSnapshot({ ...STOPPED, state: kind.kind === 'song' ? 'song-playing' : 'pattern-playing', patternId });
    player.onEnded(() => {
      if (generation === this.generation) this.stop();
    });
    this.playheadTimer = setInterval(() => this.followPlayhead(), PLAYHEAD_INTERVAL_MS);
    this.followPlayhead();
    return true;
  }

  private async start(player: AudioPreviewPlayer, generation: number): Promise<boolean> {
    try {
      await player.play();
    } catch (error) {
      if (generation === this.generation) {
        this.hooks.log('error', `Audio preview could not start — ${errorText(error)}`);
        this.stop();
      }
      return false;
    }
    return generation === this.generation;
  }

  private followPlayhead(): void {
    if (!this.player || !this.timeline) return;
    const row = playheadRow(this.timeline, this.player.currentTime, this.player.seconds, this.looping);
    const playhead = row ? { patternId: row.patternId, rowIndex: row.rowIndex } : null;
    const current = this.snapshot.playhead;
    if (current?.patternId === playhead?.patternId && current?.rowIndex === playhead?.rowIndex) return;
    this.setSnapshot({ ...this.snapshot, playhead });
  }

  private setSnapshot(snapshot: SidPreviewSnapshot): void {
    this.snapshot = snapshot;
    for (const listener of this.listeners) listener();
  }
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
