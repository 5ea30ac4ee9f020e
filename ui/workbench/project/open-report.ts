// What opening a project tells the user: the success line, then what went wrong with the
// listing or the sources. Pure.
import { plural } from '../documents/document-model';
import type { OutputKind } from '../shell/output-log';

export interface ReportLine {
  kind: OutputKind;
  text: string;
}

export function openReport(name: string, listError: string | null, sourceCount: number, failures: readonly string[]): ReportLine[] {
  const lines: ReportLine[] = [{ kind: 'success', text: `Opened project ${name}` }];
  if (listError !== null) {
    lines.push({ kind: 'error', text: `Could not list the files in ${name}: ${listError}` });
  } else if (sourceCount === 0) {
    lines.push({ kind: 'info', text: `${name} has no source files in it yet.` });
  } else if (failures.length === sourceCount) {
    lines.push({
      kind: 'error',
      text: `None of the ${sourceCount} source file${plural(sourceCount)} in ${name} could be read, so the editor has nothing to show.`,
    });
  } else if (failures.length > 0) {
    const shown = failures.slice(0, 3).join('; ');
    const more = failures.length > 3 ? ` (and ${failures.length - 3} more)` : '';
    lines.push({ kind: 'error', text: `Could not read ${failures.length} source file${plural(failures.length)}: ${shown}${more}` });
  }
  return lines;
}
