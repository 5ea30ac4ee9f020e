// The selected step's amplitude and pitch over its own length, beside its fields.
import { useMemo } from 'react';
import { stepCurves } from './sfx-curves';
import type { SfxStep, SoundProject } from './sfx-model';

const HEIGHT = 56;

export function StepDrawings({ sound, step }: { sound: Pick<SoundProject, 'apiTarget' | 'sid' | 'amiga'>; step: SfxStep }) {
  const curves = useMemo(() => stepCurves(sound, step), [sound, step]);
  // One unit per millisecond, stretched to the drawing's width.
  const width = curves.spanMs;
  const amplitude = curves.amplitude.map((level, ms) => `${ms},${(HEIGHT - level * (HEIGHT - 4)).toFixed(1)}`).join(' ');
  const pitches = curves.pitchHz.filter((hz): hz is number => hz !== null && hz > 0);
  // Pitch on a log scale spanning the step's own range, at least an octave, so a flat tone sits mid-height.
  const low = Math.min(...pitches);
  const high = Math.max(...pitches, low * 2);
  const mid = Math.sqrt(low * high);
  const span = Math.log2(high / low) || 1;
  const y = (hz: number) => HEIGHT / 2 - (Math.log2(hz / mid) / span) * (HEIGHT - 8);
  const pitch = curves.pitchHz.flatMap((hz, ms) => (hz === null || hz <= 0 ? [] : [`${ms},${y(hz).toFixed(1)}`])).join(' ');
  const first = pitches[0];
  const last = pitches[pitches.length - 1];
  return (
    <div className="sound-drawings" data-testid="step-drawings">
      <figure>
        <figcaption>Amplitude</figcaption>
        <svg viewBox={`0 0 ${width} ${HEIGHT}`} preserveAspectRatio="none" role="img" aria-label={`Amplitude of the step over 0 to ${width} ms`}>
          <polyline points={amplitude} />
        </svg>
        <div className="sound-drawing-axis">
          <span>0 ms</span>
          <span>{width} ms</span>
        </div>
      </figure>
      <figure>
        <figcaption>{pitches.length > 0 ? `Pitch ${Math.round(first)} → ${Math.round(last)} Hz` : 'Pitch'}</figcaption>
        <svg viewBox={`0 0 ${width} ${HEIGHT}`} preserveAspectRatio="none" role="img" aria-label={`Pitch of the step over 0 to ${width} ms`}>
          {pitch && <polyline points={pitch} />}
        </svg>
        <div className="sound-drawing-axis">
          <span>0 ms</span>
          <span>{width} ms</span>
        </div>
      </figure>
    </div>
  );
}
