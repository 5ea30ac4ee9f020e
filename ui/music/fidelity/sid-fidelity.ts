// The SID fidelity measure: a GoatTracker song imported twice (its .sng and the same song
// packed to .sid by GoatTracker), each rendered per voice by the synthesiser, and held frame by
// frame against sidplayfp playing the .sid one voice at a time. Node only: it runs sidplayfp.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { createVoiceRenderer } from '../audio/sid-render';
import { songTimeline } from '../audio/sid-timeline';
import { rowSeconds } from '../sid/sid-timing';
import type { SidTune } from '../sid/sid-tune';
import { convertGoatTrackerToSidTune } from '../import/goattracker-to-sid';
import { importSidFile } from '../import/sid-import';
import { decimate, FRAME_SECONDS, pitchAgreement, pitchTrack, readMonoWav } from './pitch-track';

const RENDER_RATE = 44100;
/** The synthesiser may start a few frames before or after the real player's first call. */
const MAX_LAG_FRAMES = 20;

export interface VoiceFigures {
  voiced: number;
  sng: number;
  sid: number;
}

export interface SongFigures {
  song: string;
  voices: VoiceFigures[];
  /** Row length in seconds of each import. */
  sngRowSeconds: number;
  sidRowSeconds: number;
  /** The frame offsets that lined each import up with the reference. */
  sngLag: number;
  sidLag: number;
  sngWarnings: string[];
  sidWarnings: string[];
  /** Seconds the synthesiser took for the .sng import's render. */
  renderSeconds: number;
}

const run = promisify(execFile);

/** sidplayfp's render of each voice alone (the other two muted, the filter off: a filtered voice can lose its fundamental to the pitch tracker), as pitch tracks. */
export async function referenceTracks(sidPath: string, seconds: number, frames: number): Promise<Float64Array[]> {
  const folder = mkdtempSync(join(tmpdir(), 'sid-fidelity-'));
  try {
    return await Promise.all(
      [1, 2, 3].map(async (voice) => {
        const wav = join(folder, `voice${voice}.wav`);
        const muted = [1, 2, 3].filter((other) => other !== voice).map((other) => `-u${other}`);
        await run('sidplayfp', ['-q', '-nf', `-t${seconds}`, `-f${RENDER_RATE}`, ...muted, `-w${wav}`, sidPath]);
        const { rate, samples } = readMonoWav(readFileSync(wav));
        return pitchTrack(decimate(samples, rate), frames);
      }),
    );
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/** The synthesiser's voices of a tune, each as a pitch track, and how long the render took. */
export function tuneTracks(tune: SidTune, seconds: number, frames: number): { tracks: Float64Array[]; renderSeconds: number } {
  const renderer = createVoiceRenderer(tune, songTimeline(tune), RENDER_RATE, { seconds });
  const voices = [0, 1, 2].map(() => new Float32Array(renderer.frames));
  const started = performance.now();
  renderer.renderInto(voices, 0, renderer.frames);
  const renderSeconds = (performance.now() - started) / 1000;
  return { tracks: voices.map((voice) => pitchTrack(decimate(voice, RENDER_RATE), frames)), renderSeconds };
}

/** Each voice's agreement at the lag that suits the three voices best together. */
function bestLag(reference: Float64Array[], tracks: Float64Array[]): { lag: number; shares: number[] } {
  let best = { lag: 0, shares: [0, 0, 0], total: -1 };
  for (let lag = -MAX_LAG_FRAMES; lag <= MAX_LAG_FRAMES; lag++) {
    const agreements = reference.map((voice, v) => pitchAgreement(voice, tracks[v], lag));
    const total = agreements.reduce((sum, a) => sum + a.share * a.voiced, 0);
    if (total > best.total) best = { lag, shares: agreements.map((a) => a.share), total };
  }
  return best;
}

/** The figures of one song: `name`.sng and `name`.sid in `folder`, the first `seconds` of each. */
export async function measureSong(folder: string, name: string, seconds: number): Promise<SongFigures> {
  const frames = Math.floor(seconds / FRAME_SECONDS) - 2;
  const sidPath = join(folder, `${name}.sid`);
  const referencePromise = referenceTracks(sidPath, seconds, frames);
  const sng = convertGoatTrackerToSidTune(readFileSync(join(folder, `${name}.sng`)), `${name}.sng`);
  const sid = importSidFile(readFileSync(sidPath));
  const sngRender = tuneTracks(sng.tune, seconds, frames);
  const sidRender = tuneTracks(sid.tune, seconds, frames);
  const reference = await referencePromise;
  const sngFit = bestLag(reference, sngRender.tracks);
  const sidFit = bestLag(reference, sidRender.tracks);
  return {
    song: name,
    voices: reference.map((voice, v) => ({ voiced: pitchAgreement(voice, voice).voiced, sng: sngFit.shares[v], sid: sidFit.shares[v] })),
    sngRowSeconds: rowSeconds(sng.tune),
    sidRowSeconds: rowSeconds(sid.tune),
    sngLag: sngFit.lag,
    sidLag: sidFit.lag,
    sngWarnings: sng.warnings,
    sidWarnings: sid.warnings,
    renderSeconds: sngRender.renderSeconds,
  };
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length === 0 ? 0 : sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** How far a voice's level has fallen 40 ms after each gate-off, as a share of that note's peak. */
const RELEASE_PROBE_SECONDS = 0.04;

/**
 * The synthesiser's release: for each note of `voice` whose gate closes and that no new note
 * interrupts within 40 ms, its envelope level 40 ms after the gate-off over the highest level
 * it reached while open. Read every millisecond from the renderer's own envelope.
 */
export function synthReleaseShares(tune: SidTune, voice: number, seconds: number): number[] {
  const rate = RENDER_RATE;
  const renderer = createVoiceRenderer(tune, songTimeline(tune), rate, { seconds });
  const step = Math.round(rate / 1000);
  const scratch = [0, 1, 2].map(() => new Float32Array(step));
  const shares: number[] = [];
  let peak = 0;
  let wasOpen = false;
  let closedAt = -1;
  let noteStart = -1;
  for (let at = 0; at + step <= renderer.frames; at += step) {
    renderer.renderInto(scratch, at, at + step);
    const state = renderer.snapshot(voice);
    const t = (at + step) / rate;
    if (state.noteStart !== noteStart) {
      noteStart = state.noteStart;
      closedAt = -1;
      peak = 0;
    }
    if (state.gateOpen) peak = Math.max(peak, state.level);
    if (wasOpen && !state.gateOpen) closedAt = t;
    if (closedAt >= 0 && t - closedAt >= RELEASE_PROBE_SECONDS && peak > 0) {
      shares.push(state.level / peak);
      closedAt = -1;
    }
    wasOpen = state.gateOpen;
  }
  return shares;
}
