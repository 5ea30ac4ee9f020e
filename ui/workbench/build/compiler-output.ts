// Turns what the compiler prints into diagnostics, and maps the files they name back to
// the project's own files (a check compiles a temporary copy of the source).
import { isSourceFile } from '../shell/file-classes';

export type Severity = 'error' | 'warning';

export interface Diagnostic {
  lineNumber: number;
  startColumn: number;
  endColumn: number;
  message: string;
  severity: Severity;
  filePath?: string;
  fileName: string;
  // The open document an editor check found it in (an unsaved document has no path).
  documentId?: string;
}

// A diagnostic as read from one line, before its file is resolved.
export interface RawDiagnostic {
  file: string;
  lineNumber: number;
  startColumn: number;
  message: string;
  severity: Severity;
}

const POST_NOTE = /\s*\(post \d+:\d+\)/;
// The file part is the shortest text before a "line:column:" pair.
const COLON_FORM = /^(.*?):(\d+):(\d+):\s*(.*)$/;
const COMMA_FORM = /^(.*?):(\d+),(\d+)(?:\[\d+,\d+\])?:\s*(.*)$/;
const SEVERITY_WORD = /^(warning|error|note|hint)\s*:\s*/i;
const NAMED_LINE = /^([^:]*):\s+(.*)$/;

// A prefix such as "error: " before the path is dropped: the last non-empty piece counts.
function filePart(text: string): string {
  const pieces = text.split(': ').map((piece) => piece.trim()).filter((piece) => piece !== '');
  return pieces[pieces.length - 1] ?? '';
}

function severityAndMessage(text: string): { severity: Severity; message: string } {
  const word = SEVERITY_WORD.exec(text);
  const message = (word ? text.slice(word[0].length) : text).trim();
  const severity: Severity = word && word[1].toLowerCase() === 'warning' ? 'warning' : 'error';
  return { severity, message };
}

export function parseCompilerLine(rawLine: string): RawDiagnostic | null {
  const line = rawLine.replace(POST_NOTE, '');
  const located = COLON_FORM.exec(line) ?? COMMA_FORM.exec(line);
  if (located) {
    const { severity, message } = severityAndMessage(located[4]);
    if (message === '') return null;
    return { file: filePart(located[1]), lineNumber: Number(located[2]), startColumn: Number(located[3]), message, severity };
  }
  const named = NAMED_LINE.exec(line);
  if (named && isSourceFile(named[1].trim())) {
    const { severity, message } = severityAndMessage(named[2]);
    if (message === '') return null;
    return { file: named[1].trim(), lineNumber: 1, startColumn: 1, message, severity };
  }
  return null;
}

export function parseCompilerOutput(text: string): RawDiagnostic[] {
  const found: RawDiagnostic[] = [];
  for (const line of text.split(/\r?\n/)) {
    const diagnostic = parseCompilerLine(line);
    if (diagnostic) found.push(diagnostic);
  }
  return found;
}

const CHECK_COPY_PREFIX = '.glimbystudio-check-';

function isAbsolutePath(path: string): boolean {
  return path.startsWith('/') || path.startsWith('\\\\') || /^[A-Za-z]:[\\/]/.test(path);
}

function lastSegment(path: string): string {
  const parts = path.split(/[\\/]/).filter((part) => part !== '');
  return parts[parts.length - 1] ?? path;
}

function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? '' : path.slice(0, cut);
}

// The check gives the compiler a copy of the source in a mirror of its folder
// ({folder}/.glimbystudio-check-{pid}/{stem}.cbs, beside links to everything else), or a
// fallback copy {folder}/.glimbystudio-check-{stem}-{pid}.cbs. Only the copy of the checked
// source is the source; any other file the compiler names through the mirror (an include)
// is the project file the mirror links to, found by dropping the check folder's segment.
function mirroredSourceName(sourcePath: string): string {
  const name = lastSegment(sourcePath);
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  return `${stem || 'source'}.cbs`.toLowerCase();
}

function throughMirror(file: string, sourcePath: string): string | 'source' | null {
  const segments = file.split(/[\\/]/);
  const at = segments.findIndex((segment) => segment.startsWith(CHECK_COPY_PREFIX));
  if (at < 0) return null;
  const rest = segments.slice(at + 1);
  if (rest.length === 0 || (rest.length === 1 && rest[0].toLowerCase() === mirroredSourceName(sourcePath))) return 'source';
  const separator = file.includes('/') ? '/' : '\\';
  return [...segments.slice(0, at), ...rest].join(separator);
}

// `sourcePath` is the file the check or build ran on; `temporaryPath` the check's copy of it.
export function resolveDiagnosticFile(file: string, sourcePath: string, temporaryPath?: string | null): { filePath: string; fileName: string } {
  const mirrored = throughMirror(file, sourcePath);
  let filePath: string;
  if (file === '' || (temporaryPath && file === temporaryPath) || mirrored === 'source') {
    filePath = sourcePath;
  } else if (isAbsolutePath(mirrored ?? file)) {
    filePath = mirrored ?? file;
  } else {
    const separator = sourcePath.includes('\\') ? '\\' : '/';
    const folder = folderOf(sourcePath);
    const relative = (mirrored ?? file).replace(/[\\/]/g, separator);
    filePath = folder === '' ? relative : folder + separator + relative;
  }
  return { filePath, fileName: lastSegment(filePath) || lastSegment(sourcePath) };
}

export const REJECTED_MESSAGE = 'The compiler rejected this source. See Output for the complete compiler message.';

// The diagnostics of one check answer, files resolved. A failed check that names no
// location still shows one error, so the user knows where to look.
export function checkDiagnostics(
  answer: { success: boolean; stdout: string; stderr: string; temporarySourcePath?: string | null },
  sourcePath: string,
): Diagnostic[] {
  const raw = parseCompilerOutput(`${answer.stdout ?? ''}\n${answer.stderr ?? ''}`);
  if (!answer.success && raw.length === 0) {
    raw.push({ file: '', lineNumber: 1, startColumn: 1, message: REJECTED_MESSAGE, severity: 'error' });
  }
  return raw.map((diagnostic) => ({
    lineNumber: diagnostic.lineNumber,
    startColumn: diagnostic.startColumn,
    endColumn: diagnostic.startColumn + 1,
    message: diagnostic.message,
    severity: diagnostic.severity,
    ...resolveDiagnosticFile(diagnostic.file, sourcePath, answer.temporarySourcePath),
  }));
}
