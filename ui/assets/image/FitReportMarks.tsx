// What did not fit, drawn over the workshop's canvas: a red frame round each area of the
// picture that broke the machine's limits (its sentence as the tooltip), and the summary.
import type { FitReport } from './fit';
import { reportSummary } from './fit';
import './fit-report.css';

/** The frames, for a canvas drawing `scale` screen pixels per picture pixel. */
export function FitReportMarks({ report, scale }: { report: FitReport | null; scale: number }) {
  if (!report || report.problems.length === 0) return null;
  return (
    <div className="fit-report-marks" data-testid="fit-report-marks">
      {report.problems.map((problem, index) => (
        <div
          key={index}
          className="fit-report-mark"
          title={problem.message}
          style={{ left: problem.x * scale, top: problem.y * scale, width: problem.width * scale, height: problem.height * scale }}
        />
      ))}
    </div>
  );
}

/** The summary line under the canvas, with a button to put the report away. */
export function FitReportLine({ report, onDismiss }: { report: FitReport | null; onDismiss(): void }) {
  const summary = report && reportSummary(report);
  if (!summary) return null;
  return (
    <p className="fit-report-line" role="status" data-testid="fit-report">
      <span>{`Picture import: ${summary}.`}</span>
      {report.problems[0] && <span className="muted">{` First: ${report.problems[0].message}`}</span>}
      <button type="button" className="button" onClick={onDismiss}>
        Hide report
      </button>
    </p>
  );
}
