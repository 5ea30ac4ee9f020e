// The Play and Stop pair of a workshop's frame preview.
export function PlaybackButtons({ playing, onPlay, onStop }: { playing: boolean; onPlay: () => void; onStop: () => void }) {
  return (
    <div className="workshop-tools">
      <button type="button" className="button" disabled={playing} onClick={onPlay}>
        ▶ Play
      </button>
      <button type="button" className="button" disabled={!playing} onClick={onStop}>
        ■ Stop
      </button>
    </div>
  );
}
