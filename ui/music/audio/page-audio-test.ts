// A handle on the SID preview for end-to-end tests: they render and play a tune in the real
// window, then follow, seek and pause the audio element from the page. Installed only while
// WebDriver controls the page (navigator.webdriver), so users never get it.
import { createDefaultTune, defaultInstrument, emptyRows, type SidTune } from '../sid/sid-tune';
import { readSidTune } from '../sid/sid-tune-format';
import { warmUpPreviewAudio } from './audio-player';
import { SidPreview } from './sid-preview';

export interface AudioTestStatus {
  state: string;
  time: number;
  duration: number;
  paused: boolean;
  ended: number;
  logs: string[];
  /** The longest the window went without running a 4 ms timer while the last play() rendered. */
  longestRenderGapMs: number;
}

/** About three seconds of all three voices, without looping. */
function testTune(): SidTune {
  const tune = createDefaultTune();
  tune.name = 'Page test';
  tune.loop = false;
  tune.filter = { mode: 'lowpass', cutoff: 1000, resonance: 6 };
  tune.instruments = [
    { ...defaultInstrument(0), waveform: 'pulse', pulseModDepth: 500, filter: true },
    { ...defaultInstrument(1), waveform: 'sawtooth', sync: true },
    { ...defaultInstrument(2), waveform: 'noise', gateTicks: 2 },
  ];
  tune.patterns[0].rows = emptyRows(25);
  tune.patterns[0].rows.forEach((row, index) => {
    if (index % 4 === 0) row[0] = { note: 'C-3', instrument: 1, effect: '' };
    if (index % 8 === 0) row[1] = { note: 'G-4', instrument: 2, effect: 'V24' };
    if (index % 2 === 0) row[2] = { note: 'C-6', instrument: 3, effect: '' };
  });
  return tune;
}

export function installAudioTestHook(): void {
  if (typeof navigator === 'undefined' || !navigator.webdriver) return;
  const logs: string[] = [];
  const preview = new SidPreview({ log: (kind, text) => logs.push(`${kind}: ${text}`) });
  let ended = 0;
  let longestRenderGapMs = 0;
  let endWatch: AbortController | null = null;
  const hook = {
    /** What a music workshop does when it opens: builds the media pipeline while the window is idle. */
    warmUp(): Promise<void> {
      return warmUpPreviewAudio();
    },
    /** Renders (asynchronously, in slices) and plays a tune: the given file text or a built-in test tune. */
    async play(tuneText?: string): Promise<boolean> {
      ended = 0;
      longestRenderGapMs = 0;
      let last = performance.now();
      const watch = setInterval(() => {
        const now = performance.now();
        longestRenderGapMs = Math.max(longestRenderGapMs, now - last);
        last = now;
      }, 4);
      // The watch covers the render only, not the media element's start.
      const unsubscribe = preview.subscribe(() => {
        if (preview.getSnapshot().state !== 'rendering') clearInterval(watch);
      });
      const played = await preview.playSong(tuneText ? readSidTune(tuneText) : testTune()).finally(() => {
        clearInterval(watch);
        unsubscribe();
      });
      // Counted on the element itself: the player's own end listener stops it and drops the
      // player's listeners during that same event. The page's players share the element, so
      // the count of an earlier play() is dropped first.
      endWatch?.abort();
      endWatch = new AbortController();
      preview.currentPlayer?.audio.addEventListener(
        'ended',
        () => {
          ended += 1;
        },
        { signal: endWatch.signal },
      );
      return played;
    },
    status(): AudioTestStatus {
      const player = preview.currentPlayer;
      return {
        state: preview.getSnapshot().state,
        time: player?.currentTime ?? 0,
        duration: player?.audio.duration ?? 0,
        paused: player?.paused ?? true,
        ended,
        logs: [...logs],
        longestRenderGapMs,
      };
    },
    seek(seconds: number): void {
      preview.seek(seconds);
    },
    pause(): void {
      preview.pause();
    },
    resume(): Promise<void> {
      return preview.resume();
    },
    stop(): void {
      preview.stop();
    },
  };
  (window as unknown as { glimbyAudioTest: typeof hook }).glimbyAudioTest = hook;
}
