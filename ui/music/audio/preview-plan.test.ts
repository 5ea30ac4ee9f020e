import { describe, expect, it } from 'vitest';
import { createDefaultTune, emptyRows } from '../sid/sid-tune';
import { bufferMegabytes, cutSongMessage, planSongPreview, playheadRow, previewLoops, renderProgressText } from './preview-plan';
import { songTimeline } from './sid-timeline';

describe('long songs', () => {
  it('asks before a seven-minute song, then plays its first 120 s without looping', () => {
    const plan = planSongPreview(7 * 60);
    expect(plan).toEqual({
      ask: true,
      seconds: 120,
      cut: true,
      message: 'This song is 7.0 minutes long - about 212 MB of preview buffers. It can play the first 2 minutes.',
    });
    expect(previewLoops(true, true, plan.cut)).toBe(false);
    expect(cutSongMessage(7 * 60)).toBe('Playing the first 2 minutes of 7.0 - the rest of the song is not rendered.');
  });

  it('renders a song within 64 MB of buffers whole, and loops it when the tune loops', () => {
    // 64 MB holds 5592405 samples a voice: 126.8 s.
    expect(bufferMegabytes(126.8)).toBeLessThan(64);
    expect(planSongPreview(126.8)).toEqual({ ask: false, seconds: 126.8, cut: false, message: null });
    expect(planSongPreview(126.9)).toMatchObject({ ask: true, seconds: 120, cut: true });
    expect(previewLoops(true, true, false)).toBe(true);
    expect(previewLoops(false, true, false)).toBe(false);
    expect(previewLoops(true, false, false)).toBe(false);
  });
});

describe('progress text', () => {
  it.each([
    [0.4, 10, 'Rendering SID preview… 40% This may take a moment.'],
    [0.999, 59.9, 'Rendering SID preview… 99% This may take a moment.'],
    [0.5, 60, 'Rendering SID preview… 50% 1 min This may take a moment.'],
    [0.25, 120, 'Rendering SID preview… 25% 2 min · ~61 MB audio buffers This may take a moment.'],
    [1, 61, 'Rendering SID preview… 100% 2 min This may take a moment.'],
  ])('at %f of %f s', (progress, seconds, text) => {
    expect(renderProgressText(progress, seconds)).toBe(text);
  });
});

describe('playhead', () => {
  it('maps the element\'s time to a row, wrapping while looping', () => {
    const tune = createDefaultTune();
    tune.patterns[0].rows = emptyRows(4);
    const timeline = songTimeline(tune);
    expect(playheadRow(timeline, 0.25, 0.48, false)?.rowIndex).toBe(2);
    expect(playheadRow(timeline, 0.5, 0.48, false)).toBeNull();
    expect(playheadRow(timeline, 0.5, 0.48, true)?.rowIndex).toBe(0);
  });
});
