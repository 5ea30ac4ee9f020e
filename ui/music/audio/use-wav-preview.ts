// A workshop's one preview at a time: a rendered WAV played through the shared preview
// player, stopped when another starts or the workshop goes away, with a callback at its end.
import { useCallback, useEffect, useRef, useState } from 'react';
import { AudioPreviewPlayer, audioPreviewAvailable, warmUpPreviewAudio } from './audio-player';

export interface WavPreview {
  /** A label of what plays (a sound, "song", an instrument), or null. */
  playing: string | null;
  play(label: string, wav: Uint8Array, seconds: number, volume?: number): Promise<void>;
  stop(): void;
  /** Seconds into what plays, or null when nothing plays. */
  position(): number | null;
  available: boolean;
}

export function useWavPreview(): WavPreview {
  const player = useRef<AudioPreviewPlayer | null>(null);
  const [playing, setPlaying] = useState<string | null>(null);
  const stop = useCallback(() => {
    player.current?.stop();
    player.current = null;
    setPlaying(null);
  }, []);
  const play = useCallback(
    async (label: string, wav: Uint8Array, seconds: number, volume = 1) => {
      stop();
      const next = new AudioPreviewPlayer(wav, seconds, volume);
      player.current = next;
      next.onEnded(() => {
        if (player.current !== next) return;
        next.stop();
        player.current = null;
        setPlaying(null);
      });
      setPlaying(label);
      try {
        await next.play();
      } catch (error) {
        if (player.current === next) stop();
        throw error;
      }
    },
    [stop],
  );
  useEffect(() => {
    void warmUpPreviewAudio();
    return stop;
  }, [stop]);
  const position = useCallback(() => player.current?.currentTime ?? null, []);
  return { playing, play, stop, position, available: audioPreviewAvailable() };
}
