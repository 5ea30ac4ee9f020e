// The Play/Stop animation preview of a frame-based workshop as React state: the frame shown
// (kept inside the current frame count), whether it plays, and reset() for a newly loaded
// asset. frameCount is read on each tick, so the preview follows frames added or removed
// while it plays.
import { useEffect, useState } from 'react';
import { PREVIEW_FRAME_INTERVAL_MS, PreviewPlayer, clampPreviewFrame, nextPreviewFrame } from './preview-player';

export interface FramePreview {
  /** The frame to show, inside 0..frameCount - 1. */
  frame: number;
  playing: boolean;
  play(): void;
  stop(): void;
  /** Stops and goes back to the first frame. */
  reset(): void;
}

export function useFramePreview(frameCount: () => number, intervalMs = PREVIEW_FRAME_INTERVAL_MS): FramePreview {
  const [frame, setFrame] = useState(0);
  const [playing, setPlaying] = useState(false);
  const [player] = useState(() => new PreviewPlayer(() => setFrame((index) => nextPreviewFrame(index, frameCount())), intervalMs));
  useEffect(() => () => player.stop(), [player]);
  const stop = () => {
    player.stop();
    setPlaying(false);
  };
  return {
    frame: clampPreviewFrame(frame, frameCount()),
    playing,
    play: () => {
      player.play();
      setPlaying(true);
    },
    stop,
    reset: () => {
      stop();
      setFrame(0);
    },
  };
}
