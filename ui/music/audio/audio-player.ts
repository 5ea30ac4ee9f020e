// The preview player every music workshop shares: a rendered WAV file played by an audio
// element from an object URL, with seek, loop, pause, volume and an end notification.
// Stopping drops the source and revokes the URL, so the file's memory goes with it.
// The page's players share one audio element: the web view builds a media pipeline for a
// new element on the window's thread (measured at 60-190 ms each, about a second the first
// time), while a new source on an element it has already built is ready in a few ms.
// The web view plays a WAV blob through its media backend; the window allows autoplay and
// blob: media, so play() after an asynchronous render is not refused.
import { createWav } from './wav';

/** What the player needs from the page; tests pass their own. */
export interface AudioHost {
  createAudio(): HTMLAudioElement;
  createObjectURL(blob: Blob): string;
  revokeObjectURL(url: string): void;
}

let pageAudio: HTMLAudioElement | null = null;

const pageHost: AudioHost = {
  createAudio: () => (pageAudio ??= new Audio()),
  createObjectURL: (blob) => URL.createObjectURL(blob),
  revokeObjectURL: (url) => URL.revokeObjectURL(url),
};

/** Frames of silence the warm-up loads: 10 ms, enough for the media backend to build its pipeline. */
const WARM_UP_FRAMES = 441;
/** How long the warm-up waits for the window to be idle before it goes ahead anyway. */
const WARM_UP_IDLE_TIMEOUT_MS = 1500;

const WARM_UP_GIVE_UP_MS = 10_000;

const warmUps = new WeakMap<AudioHost, Promise<void>>();

/**
 * Builds the media pipeline of the shared element ahead of the first preview: once per page,
 * when the window is next idle, it loads 10 ms of silence (never played) and drops it again.
 * The web view's first source on a page costs a few hundred milliseconds on the window's
 * thread (its media backend starts, plugins load); the workshops call this when they open,
 * so that cost is paid while the user looks at the new view instead of on the first Play.
 * A player that takes the element before the silence has loaded simply replaces it.
 */
export function warmUpPreviewAudio(host: AudioHost = pageHost, whenIdle: (run: () => void) => void = runWhenIdle): Promise<void> {
  if (!audioPreviewAvailable()) return Promise.resolve();
  const started = warmUps.get(host);
  if (started) return started;
  const warmUp = new Promise<void>((resolve) => {
    whenIdle(() => {
      const audio = host.createAudio();
      // Another preview already owns the element: its source has built the pipeline.
      if (audio.src) return resolve();
      const url = host.createObjectURL(new Blob([createWav(WARM_UP_FRAMES, 44100) as BlobPart], { type: 'audio/wav' }));
      const finish = () => {
        clearTimeout(giveUp);
        done.abort();
        if (audio.src === url) {
          audio.removeAttribute('src');
          audio.load();
        }
        host.revokeObjectURL(url);
        resolve();
      };
      const done = new AbortController();
      for (const event of ['canplay', 'error', 'emptied']) audio.addEventListener(event, finish, { once: true, signal: done.signal });
      // A backend that never answers must not keep the silence on the element.
      const giveUp = setTimeout(finish, WARM_UP_GIVE_UP_MS);
      audio.preload = 'auto';
      audio.src = url;
    });
  });
  warmUps.set(host, warmUp);
  return warmUp;
}

function runWhenIdle(run: () => void): void {
  const idle = (globalThis as { requestIdleCallback?: (run: () => void, options: { timeout: number }) => void }).requestIdleCallback;
  if (idle) idle(run, { timeout: WARM_UP_IDLE_TIMEOUT_MS });
  else setTimeout(run, 200);
}

/** Whether this runtime can play a rendered preview at all. */
export function audioPreviewAvailable(): boolean {
  return typeof Audio !== 'undefined' && typeof Blob !== 'undefined' && typeof URL !== 'undefined' && typeof URL.createObjectURL === 'function';
}

/** Seeks stop this far before the end, so a seek never lands on `ended`. */
const SEEK_END_MARGIN = 0.05;
const HAVE_METADATA = 1;

export class AudioPreviewPlayer {
  readonly audio: HTMLAudioElement;
  readonly url: string;
  private stopped = false;
  // Ends this player's listeners, so a later player on the same element never hears them.
  private readonly listening = new AbortController();

  constructor(
    wav: Uint8Array,
    /** The rendered length in seconds. */
    readonly seconds: number,
    volume: number,
    private readonly host: AudioHost = pageHost,
  ) {
    this.url = host.createObjectURL(new Blob([wav as BlobPart], { type: 'audio/wav' }));
    this.audio = host.createAudio();
    this.audio.preload = 'auto';
    this.audio.src = this.url;
    this.setVolume(volume);
  }

  get isStopped(): boolean {
    return this.stopped;
  }

  get currentTime(): number {
    return this.audio.currentTime;
  }

  get paused(): boolean {
    return this.audio.paused;
  }

  set loop(loop: boolean) {
    this.audio.loop = loop;
  }

  get loop(): boolean {
    return this.audio.loop;
  }

  play(): Promise<void> {
    return this.audio.play();
  }

  pause(): void {
    this.audio.pause();
  }

  /** Moves to a time clamped to 0..length - 0.05 s, once the element knows its duration. */
  seek(seconds: number): void {
    const time = Math.min(Math.max(0, seconds), Math.max(0, this.seconds - SEEK_END_MARGIN));
    if (this.audio.readyState >= HAVE_METADATA) {
      this.audio.currentTime = time;
      return;
    }
    this.audio.addEventListener(
      'loadedmetadata',
      () => {
        if (!this.stopped) this.audio.currentTime = time;
      },
      { once: true, signal: this.listening.signal },
    );
  }

  setVolume(volume: number): void {
    this.audio.volume = Math.min(1, Math.max(0, Number.isFinite(volume) ? volume : 0));
  }

  /** Calls back once when playback reaches the end (never while looping). */
  onEnded(listener: () => void): void {
    this.audio.addEventListener('ended', listener, { once: true, signal: this.listening.signal });
  }

  /**
   * Pauses, drops the source and revokes the URL. The player cannot play again. An element
   * that already plays a newer player's source is left to that player.
   */
  stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.listening.abort();
    if (this.audio.src === this.url) {
      this.audio.pause();
      this.audio.removeAttribute('src');
      this.audio.load();
    }
    this.host.revokeObjectURL(this.url);
  }
}
