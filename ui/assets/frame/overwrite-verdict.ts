// Whether an include export may write over the file already at its path. Only generated
// output of the same kind (and machine) is replaced, and then only after the user agrees;
// hand-written source and other generated output are never touched.
import { INCLUDE_KIND_LABELS, readIncludeHeader, type IncludeKind } from './include-header';

export type OverwriteVerdict = 'new' | 'safe' | 'mismatch' | 'target-mismatch' | 'unmarked';

export interface OverwriteCheck {
  verdict: OverwriteVerdict;
  allowed: boolean;
  /** The question for `safe`, the refusal for the others; empty for `new`. */
  message: string;
}

export interface OverwriteRequest {
  /** The text at the path now, or null when no readable file is there. */
  existingText: string | null;
  /** `src/{name}`, as the messages show it. */
  path: string;
  kind: IncludeKind;
  /** Compared only when both it and the file's target are non-empty. */
  expectedTarget?: string;
  /** The machine named in the target-mismatch message, when the export passes one. */
  messageTarget?: string;
}

export function overwriteVerdict(request: OverwriteRequest): OverwriteCheck {
  const { existingText, path, kind } = request;
  const label = INCLUDE_KIND_LABELS[kind];
  if (existingText === null) return { verdict: 'new', allowed: true, message: '' };
  const header = readIncludeHeader(existingText);
  if (header === null) {
    return {
      verdict: 'unmarked',
      allowed: false,
      message: `${path} is not generated output - it looks like hand-written source. Refusing to overwrite it. Choose a different name.`,
    };
  }
  if (header.kind !== kind) {
    return {
      verdict: 'mismatch',
      allowed: false,
      message: `${path} is a generated ${label} include's file, but it holds other generated output. Choose a different name.`,
    };
  }
  const expected = request.expectedTarget ?? '';
  if (expected !== '' && header.target !== '' && expected !== header.target) {
    const clause = request.messageTarget ? `, and this export is for ${request.messageTarget}` : '';
    return {
      verdict: 'target-mismatch',
      allowed: false,
      message: `${path} is a generated ${label} include for a different machine${clause}. Choose a different name.`,
    };
  }
  return { verdict: 'safe', allowed: true, message: `Replace the generated ${label} include ${path}?` };
}
