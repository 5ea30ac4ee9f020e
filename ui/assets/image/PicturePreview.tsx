// A picture as the machine shows it after an import, drawn at an integer scale with the
// import's report framed over it: for workshops whose own canvas shows one cell at a time.
import { useEffect, useRef } from 'react';
import type { FitReport, RgbaImage } from './fit';
import { FitReportLine, FitReportMarks } from './FitReportMarks';

export function PicturePreview({ picture, report, title, onDismiss }: { picture: RgbaImage; report: FitReport; title: string; onDismiss(): void }) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  // Up to about 640 screen pixels across, at most 8 and at least 1 a picture pixel.
  const scale = Math.max(1, Math.min(8, Math.floor(640 / picture.width)));
  useEffect(() => {
    const context = canvasRef.current?.getContext('2d');
    if (!context) return;
    const image = context.createImageData(picture.width, picture.height);
    image.data.set(picture.data as ArrayLike<number>);
    context.putImageData(image, 0, 0);
  }, [picture]);
  return (
    <div className="picture-preview" data-testid="picture-preview">
      <strong>{title}</strong>
      <div style={{ position: 'relative', width: picture.width * scale, height: picture.height * scale }}>
        <canvas
          ref={canvasRef}
          width={picture.width}
          height={picture.height}
          aria-label={title}
          style={{ width: picture.width * scale, height: picture.height * scale, imageRendering: 'pixelated', display: 'block' }}
        />
        <FitReportMarks report={report} scale={scale} />
      </div>
      <FitReportLine report={report} onDismiss={onDismiss} />
      {!report.problems.length && !report.notes.length && (
        <button type="button" className="button" onClick={onDismiss}>
          Hide picture
        </button>
      )}
    </div>
  );
}
